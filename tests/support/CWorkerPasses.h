#pragma once

class CShellListCtrl;
class CShellTreeCtrl;

// Lets a control's workers look at their queues after a poke (the fake
// clock may have moved) and delivers what they posted, so that a check that
// nothing happened follows all they were going to do. False when they did
// not get round to it in time.
class CWorkerPasses
{
public:
    static bool Settle(CShellListCtrl &list);
    // The same with the list's clock moved far beyond any settle time for
    // the pass, so whatever the real clock had pending fires now.
    static bool SettleAll(CShellListCtrl &list);
    static bool Settle(CShellTreeCtrl &tree);
};
