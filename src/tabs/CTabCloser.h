#pragma once

#include <functional>

// "Close right, left, others, all" for group tabs and folder tabs alike, and
// the texts of the "close several" sub-menu both tab menus and the main menu
// show.
class CTabCloser
{
public:
    // What the loops need of a strip of tabs.
    struct Strip
    {
        std::function<int()> count;
        // The index of the tab the command was given on; -1 once it is gone.
        std::function<int()> kept;
        std::function<void(int index)> close;
    };

    // Each loop ends at the first step that closes nothing (a tab that
    // stays, a strip that went away), so none can spin.
    static void CloseRightOf(const Strip &strip);
    static void CloseLeftOf(const Strip &strip);
    static void CloseAll(const Strip &strip);

    static constexpr const char *SeveralCaption = "複数のタブを閉じる(&M)";
    static constexpr const char *RightCaption = "右側のタブを閉じる(&R)";
    static constexpr const char *LeftCaption = "左側のタブを閉じる(&L)";
    static constexpr const char *OtherCaption = "他のタブを閉じる(&O)";
};
