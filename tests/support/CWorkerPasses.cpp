/*
 * Pokes a control's workers, waits until they have passed the mark taken at that poke, and then
 * delivers the events still queued.
 */
#include "CWorkerPasses.h"

#include "krview/list/CListClock.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListWorkers.h"
#include "shellkit/CShellTreeCtrl.h"

#include <QCoreApplication>
#include <QTest>

namespace {
bool Deliver(bool passed)
{
    // The workers' last events may still be queued when the wait ends; they are delivered after a
    // time-out as well.
    QCoreApplication::sendPostedEvents();
    return passed;
}
} // namespace

bool CWorkerPasses::Settle(CShellListCtrl &list)
{
    const CShellListWorkers::PokeMark mark = list.Workers()->PokeForTest();
    return Deliver(QTest::qWaitFor([&] { return list.Workers()->HavePassedForTest(mark); }));
}

bool CWorkerPasses::SettleAll(CShellListCtrl &list)
{
    using namespace std::chrono;
    // The fake time is the steady clock plus ten seconds: 5000 ms becomes 15000 ms. It stays set
    // until the pass is over and is cleared whatever the result.
    CListClock::SetFakeForTest(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()) + 10s);
    const bool passed = Settle(list);
    CListClock::ClearFakeForTest();
    return passed;
}

bool CWorkerPasses::Settle(CShellTreeCtrl &tree)
{
    const CShellTreeCtrl::PokeMark mark = tree.PokeWorkersForTest();
    return Deliver(QTest::qWaitFor([&] { return tree.WorkersPassedForTest(mark); }));
}
