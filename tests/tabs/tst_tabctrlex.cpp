// The folder tab strip: labels, colours, wheel, mouse, close button, drag-over
// switching and the "FolderTab:" commands.
#include "panes/CEditDlg.h"
#include "platform/CColorTabBar.h"
#include "platform/CPopupMenu.h"
#include "tabs/CTabSettings.h"
#include "tabs/CViewCloseButton.h"
#include "tabs/CViewTabCtrl.h"

#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Expected for both the text of a marked tab and the background of a locked one, so the colour
// checks compare against this exact value.
const QColor kRed(255, 0, 0);

// Joins the labels from left to right with single spaces, so one string shows both which tabs
// remain and their order. An empty strip gives an empty string. A label with a space in it would
// blur the result, so callers keep to one-letter labels.
QString labels(const CTabCtrlEx &strip)
{
    QStringList list;
    for (int i = 0; i < strip.GetTabsNum(); ++i)
        list.append(strip.GetTabLabel(i));
    return list.join(u' ');
}

// Gives the label rather than the index, because the index of the active tab shifts when a tab to
// its left closes. It is also called on an emptied strip, where the CloseAll row expects an empty
// string.
QString activeLabel(const CTabCtrlEx &strip)
{
    return strip.GetTabLabel(strip.GetActiveTab());
}

// Delivers the event synchronously to the widget, without moving the real pointer. As in Qt,
// button is the one that changed and buttons are those held afterwards: a move passes NoButton
// plus the held ones, and the release of the only button passes NoButton for buttons.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, keys);
    QApplication::sendEvent(target, &event);
}

// Fills only the angle delta and leaves the pixel delta null, so the strip has to work from
// eighths of a degree, where an ordinary notch is 120. Positive y is a turn away from the user.
void sendWheel(QWidget *target, const QPoint &angle, Qt::KeyboardModifiers keys)
{
    const QPoint pos(5, 5);
    QWheelEvent event(QPointF(pos), QPointF(target->mapToGlobal(pos)), QPoint(), angle,
        Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// deleteLater() takes effect only when control returns to an event loop, which a running test
// function does not do by itself. The null receiver means that pending deletions of all objects
// are carried out now.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Each test builds its own strip with Strip() and drives it through events or commands, then reads
// back labels, active tab, colours or signals. No state is meant to pass from one test or data row
// to the next; cleanup() sees to that.
class TestTabCtrlEx : public QObject
{
    Q_OBJECT

    std::unique_ptr<CViewTabCtrl> m_strip;
    // The pointers turn null when their widgets are destroyed, which lets commands() count the
    // surviving windows without owning them.
    QList<QPointer<QWidget>> m_windows;

    // A shown strip with tabs labelled by the letters of names; active last.
    CViewTabCtrl &Strip(const QString &names = QStringLiteral("abcd"))
    {
        // Replaces any earlier strip, so references from a previous call dangle after this line.
        m_strip = std::make_unique<CViewTabCtrl>();
        // The height leaves a view area below the tab row: locationCommandMovesTheRow() expects
        // the row to move past y 100, and the pointer test needs a spot well away from the bar.
        m_strip->resize(640, 240);
        m_windows.clear();
        for (QChar c : names) {
            // Created without a parent and handed to the strip. The list keeps only a guarded
            // pointer, so the fixture never deletes the windows itself.
            auto *window = new QWidget;
            m_windows.append(window);
            m_strip->InsertTab(window, QString(c));
        }
        m_strip->show();
        // With the default names this makes d, index 3, active. Tests that need another start must
        // set it themselves.
        m_strip->SetActiveTab(m_strip->GetTabsNum() - 1);
        return *m_strip;
    }
    // Reads the layout at the moment of the call, in the bar's coordinates. Call it again after a
    // label, width or tab count changes, and only once Strip() has run.
    QPoint TabCentre(int index) const { return m_strip->TabBar()->tabRect(index).center(); }

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, also when a check has failed
    // and returned early.
    void cleanup()
    {
        // The hooks capture local variables of the test by reference, so they have to go before
        // another test can trigger a menu or dialog.
        CPopupMenu::SetHook({});
        CEditDlg::SetHook({});
        // The strip goes first, so that deletions it posts while being destroyed are flushed by
        // the next line instead of leaking into the following test.
        m_strip.reset();
        flushDeletes();
    }

    // Runs four labels at two widths, eight rows in all. Width 0 means no fixed width; 30 is
    // narrow enough that the shown text may not fit, yet the label must read back the same.
    void labelsReadBackPlain_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        for (int width : {0, 30}) {
            const QByteArray w = QByteArray::number(width);
            QTest::newRow("plain " + w) << width << "abc"
                                        << "abc";
            QTest::newRow("trailing spaces " + w) << width << "abc  "
                                                  << "abc";
            QTest::newRow("ampersand " + w) << width << "A&B"
                                            << "A&B";
            // Both ampersands are literal and only the trailing space goes: the label reads back
            // as A&&B while the bar's own text holds A&&&&B.
            QTest::newRow("double ampersand " + w) << width << "A&&B "
                                                   << "A&&B";
        }
    }
    void labelsReadBackPlain()
    {
        QFETCH(int, width);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        CViewTabCtrl &strip = Strip(QStringLiteral("x"));
        // Here the width is in force before the label is set. The opposite order is covered by
        // fixedWidthTakesEffectOnReapply().
        strip.SetFixedTabWidth(width);
        strip.SetTabLabel(0, label);
        QCOMPARE(strip.GetTabLabel(0), expected);
        // The bar's text keeps '&' from becoming a mnemonic.
        QCOMPARE(strip.TabBar()->tabText(0), QString(expected).replace("&", "&&"));
        // Without a fixed width the result depends on the font, so there is no exact number to
        // compare.
        if (width > 0)
            QCOMPARE(strip.TabBar()->tabRect(0).width(), width);
    }

    // Sets the label first and the width afterwards, then checks that reapplying the labels brings
    // existing tabs to the new width, and back again.
    void fixedWidthTakesEffectOnReapply()
    {
        CViewTabCtrl &strip = Strip(QStringLiteral("ab"));
        strip.SetTabLabel(0, QStringLiteral("a rather long folder name"));
        strip.SetFixedTabWidth(30);
        strip.ReapplyLabels();
        QCOMPARE(strip.TabBar()->tabRect(0).width(), 30);
        QCOMPARE(strip.TabBar()->tabRect(1).width(), 30);
        // Zero switches the fixed width off. The full label must have survived the narrow state,
        // or the tab could not grow again.
        strip.SetFixedTabWidth(0);
        strip.ReapplyLabels();
        // The natural width varies with the font, so the check only asks for more than twice the
        // fixed 30.
        QVERIFY(strip.TabBar()->tabRect(0).width() > 60);
        QCOMPARE(strip.GetTabLabel(0), QStringLiteral("a rather long folder name"));
    }

    // The tabs are a to d at 0 to 3, and start is the active one before the turn. Without keys the
    // wheel moves the activation, Shift moves the active tab itself, and Ctrl closes its
    // neighbour; at either end there is no wrap-around.
    void wheel_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("active");
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        const QPoint up(0, 120), down(0, -120);
        QTest::newRow("up: left") << none << up << 2 << "a b c d"
                                  << "b";
        QTest::newRow("down: right") << none << down << 2 << "a b c d"
                                     << "d";
        QTest::newRow("up at first") << none << up << 0 << "a b c d"
                                     << "a";
        QTest::newRow("down at last") << none << down << 3 << "a b c d"
                                      << "d";
        // One event can carry several steps: 240 is two notches of 120, so the activation goes
        // from 2 to 0, which is a.
        QTest::newRow("two notches at once") << none << QPoint(0, 240) << 2 << "a b c d"
                                             << "a";
        QTest::newRow("zero delta") << none << QPoint(0, 0) << 2 << "a b c d"
                                    << "c";
        // The active tab moves, not the activation: c trades places with b and is still active,
        // now at index 1.
        QTest::newRow("shift up swaps left") << shift << up << 2 << "a c b d"
                                             << "c";
        QTest::newRow("shift down swaps right") << shift << down << 2 << "a b d c"
                                                << "c";
        QTest::newRow("shift up at first") << shift << up << 0 << "a b c d"
                                           << "a";
        QTest::newRow("shift down at last") << shift << down << 3 << "a b c d"
                                            << "d";
        // The neighbour b closes, not the active tab. c drops from index 2 to 1 but must remain
        // the active one.
        QTest::newRow("ctrl up closes left") << ctrl << up << 2 << "a c d"
                                             << "c";
        QTest::newRow("ctrl down closes right") << ctrl << down << 2 << "a b c"
                                                << "c";
        QTest::newRow("ctrl up at first") << ctrl << up << 0 << "a b c d"
                                          << "a";
        QTest::newRow("ctrl down at last") << ctrl << down << 3 << "a b c d"
                                           << "d";
        // The two keys together are neither a swap nor a close, so nothing may change.
        QTest::newRow("ctrl+shift up") << (ctrl | shift) << up << 2 << "a b c d"
                                       << "c";
        QTest::newRow("ctrl+shift down") << (ctrl | shift) << down << 2 << "a b c d"
                                         << "c";
        // Only the x angle is set. A sideways tilt has to act like the vertical wheel, with
        // positive x going left.
        QTest::newRow("tilt left") << none << QPoint(120, 0) << 2 << "a b c d"
                                   << "b";
        QTest::newRow("tilt right") << none << QPoint(-120, 0) << 2 << "a b c d"
                                    << "d";
    }
    void wheel()
    {
        QFETCH(int, keys);
        QFETCH(QPoint, angle);
        QFETCH(int, start);
        CViewTabCtrl &strip = Strip();
        // Strip() leaves d active, so the row's start has to be set before the wheel turns.
        strip.SetActiveTab(start);
        sendWheel(strip.TabBar(), angle, Qt::KeyboardModifiers(keys));
        // QTEST compares the value with the named column of the current row, which is why these
        // columns are not fetched above.
        QTEST(labels(strip), "labels");
        QTEST(activeLabel(strip), "active");
    }

    void wheelStepsOncePerNotch()
    {
        CViewTabCtrl &strip = Strip();
        strip.SetActiveTab(3);
        // A fine-grained wheel: four events of 40 make one step and a rest.
        for (int i = 0; i < 4; ++i)
            sendWheel(strip.TabBar(), QPoint(0, 40), Qt::NoModifier);
        // The running sums are 40, 80 and 120, so the third event steps from d to c and the fourth
        // leaves 40 over, too little for another step.
        QCOMPARE(activeLabel(strip), QStringLiteral("c"));
        // Turning back starts afresh instead of spending the rest.
        sendWheel(strip.TabBar(), QPoint(0, -80), Qt::NoModifier);
        QCOMPARE(activeLabel(strip), QStringLiteral("c"));
    }

    // The index names the tab the command works on, while d is active at the start of each row.
    // The result is 1 for a known command on a valid tab, even if there is nothing to do, and 0
    // when the command or index is refused.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("active");
        QTest::newRow("Close") << "FolderTab:Close" << 0 << 1 << "b c d"
                               << "d";
        // c and the active d are closed, and the activation lands on b, the tab the command was
        // given.
        QTest::newRow("CloseRight") << "FolderTab:CloseRight" << 1 << 1 << "a b"
                                    << "b";
        QTest::newRow("CloseRight at last") << "FolderTab:CloseRight" << 3 << 1 << "a b c d"
                                            << "d";
        // d was active and survives, yet c ends up active: the command activates the tab it was
        // given.
        QTest::newRow("CloseLeft") << "FolderTab:CloseLeft" << 2 << 1 << "c d"
                                   << "c";
        // Nothing is closed, but the activation still moves from d to a.
        QTest::newRow("CloseLeft at first") << "FolderTab:CloseLeft" << 0 << 1 << "a b c d"
                                            << "a";
        QTest::newRow("CloseOther") << "FolderTab:CloseOther" << 2 << 1 << "c"
                                    << "c";
        QTest::newRow("CloseAll") << "FolderTab:CloseAll" << 1 << 1 << ""
                                  << "";
        // The neighbour is counted from the command's tab, 1, and not from the active tab 3, so c
        // becomes active.
        QTest::newRow("ActivateRight") << "FolderTab:ActivateRight" << 1 << 1 << "a b c d"
                                       << "c";
        QTest::newRow("ActivateRight at last") << "FolderTab:ActivateRight" << 3 << 1 << "a b c d"
                                               << "d";
        QTest::newRow("ActivateLeft at first") << "FolderTab:ActivateLeft" << 0 << 1 << "a b c d"
                                               << "d";
        QTest::newRow("unknown") << "FolderTab:Nothing" << 1 << 0 << "a b c d"
                                 << "d";
        // The part before the colon has to match too; a Close meant for another context is
        // refused.
        QTest::newRow("other context") << "GroupTab:Close" << 1 << 0 << "a b c d"
                                       << "d";
        // -1 and 4 lie just outside the valid range 0 to 3. Both must return 0 and leave the strip
        // untouched.
        QTest::newRow("index -1") << "FolderTab:Close" << -1 << 0 << "a b c d"
                                  << "d";
        QTest::newRow("index past the end") << "FolderTab:Close" << 4 << 0 << "a b c d"
                                            << "d";
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(int, index);
        CViewTabCtrl &strip = Strip();
        // The command runs inside this check, so the label, active tab and window checks have to
        // come after it.
        QTEST(strip.ExecuteCommand(index, command), "result");
        QTEST(labels(strip), "labels");
        QTEST(activeLabel(strip), "active");
        // Closed tabs' windows are destroyed, the others kept.
        flushDeletes();
        // Counts windows whose guarded pointer is still set. After CloseRight on 1 two must be
        // left for two tabs; a leaked window or one destroyed too early makes the numbers differ.
        int alive = 0;
        for (const QPointer<QWidget> &window : std::as_const(m_windows))
            alive += window ? 1 : 0;
        QCOMPARE(alive, strip.GetTabsNum());
    }

    // Closing several tabs may report other active tabs on the way, so the test allows those but
    // wants -1 exactly once and as the last value. A listener can then take -1 as final.
    void emptiedStripReportsNoActiveTabOnce()
    {
        CViewTabCtrl &strip = Strip(QStringLiteral("ab"));
        QSignalSpy changed(&strip, &CTabCtrlEx::ActiveTabChanged);
        strip.ExecuteCommand(0, QStringLiteral("FolderTab:CloseAll"));
        QList<int> seen;
        for (const QList<QVariant> &args : std::as_const(changed))
            seen.append(args.at(0).toInt());
        QCOMPARE(seen.count(-1), 1);
        QCOMPARE(seen.last(), -1);
        QVERIFY(strip.TabBar()->isHidden());
    }

    // The shape changes at once, but the bar's position follows from a layout pass that may need
    // the event loop. Hence the last check polls instead of comparing immediately.
    void locationCommandMovesTheRow()
    {
        CViewTabCtrl &strip = Strip(QStringLiteral("ab"));
        QVERIFY(strip.IsLocationTop());
        QCOMPARE(strip.ExecuteCommand(QStringLiteral("FolderTab:Location")), 1);
        QVERIFY(!strip.IsLocationTop());
        QCOMPARE(strip.TabBar()->shape(), QTabBar::RoundedSouth);
        QTRY_VERIFY(strip.TabBar()->y() > 100);
    }

    // Separates two ways of keeping the old name: confirming an empty text and cancelling. The
    // first row also shows that non-ASCII text and an ampersand come back unchanged.
    void nameCommand_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::newRow("new name") << true << "写真 & 動画"
                                  << "写真 & 動画";
        QTest::newRow("empty keeps") << true << ""
                                     << "b";
        QTest::newRow("cancel keeps") << false << "x"
                                      << "b";
    }
    void nameCommand()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, typed);
        CViewTabCtrl &strip = Strip();
        QString offered;
        // Answers in place of the dialog, so the test does not wait for a user. An empty optional
        // stands for cancel, which differs from an optional holding an empty string.
        CEditDlg::SetHook([&](const QString &, const QString &current) -> std::optional<QString> {
            offered = current;
            return confirmed ? std::optional<QString>(typed) : std::nullopt;
        });
        QCOMPARE(strip.ExecuteCommand(1, QStringLiteral("FolderTab:Name")), 1);
        // The dialog must start from the label of tab 1, the command's target, although d is
        // active.
        QCOMPARE(offered, QStringLiteral("b"));
        QTEST(strip.GetTabLabel(1), "label");
    }

    // The menu has one entry per tab in strip order, so the chosen entry's position is the tab to
    // activate. The command's own index, 3, has no say in that.
    void changeMenuListsLabelsAndActivates()
    {
        CViewTabCtrl &strip = Strip();
        // The label loses its trailing spaces, and the menu doubles the ampersand so it is not
        // taken as a mnemonic: the entry reads B&&B.
        strip.SetTabLabel(1, QStringLiteral("B&B   "));
        QStringList shown;
        CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
            for (QAction *action : menu.actions())
                shown.append(action->text());
            // Returning an action counts as the user picking it, here the entry for tab 1.
            return menu.actions().at(1);
        });
        strip.SetActiveTab(0);
        QCOMPARE(strip.ExecuteCommand(3, QStringLiteral("FolderTab:Change")), 1);
        QCOMPARE(shown, (QStringList{"a", "B&&B", "c", "d"}));
        QCOMPARE(strip.GetActiveTab(), 1);
    }

    // The hook records the entries and then picks the first, so one right click checks the menu's
    // contents, its order and that the choice acts on the clicked tab.
    void contextMenuOnRightRelease()
    {
        CViewTabCtrl &strip = Strip();
        QStringList top;
        QStringList several;
        CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
            for (QAction *action : menu.actions()) {
                // Separators have no useful text, so a dash marks their place in the expected
                // list.
                top.append(action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->menu()) {
                    for (QAction *sub : action->menu()->actions())
                        several.append(sub->text());
                }
            }
            return menu.actions().at(0); // "タブを閉じる(&C)"
        });
        QWidget *bar = strip.TabBar();
        sendMouse(bar, QEvent::MouseButtonPress, TabCentre(1), Qt::RightButton, Qt::RightButton);
        QVERIFY(top.isEmpty()); // nothing on the press
        sendMouse(bar, QEvent::MouseButtonRelease, TabCentre(1), Qt::RightButton, Qt::NoButton);
        QCOMPARE(top,
            (QStringList{"タブを閉じる(&C)", "複数のタブを閉じる(&M)", "名前の変更(&N)",
                "タブの変更", "タブの配置を変更", "-", "お気に入りに追加(&F)", "設定(&S)"}));
        QCOMPARE(several,
            (QStringList{"右側のタブを閉じる(&R)", "左側のタブを閉じる(&L)", "他のタブを閉じる(&O)",
                "全てのタブを閉じる(&A)"}));
        // b was under the pointer and is closed, while the active d stays.
        QCOMPARE(labels(strip), QStringLiteral("a c d"));
    }

    // The tab closes on the press alone; no release is sent. b goes although d is the active tab.
    void middleClickClosesTabUnderCursor()
    {
        CViewTabCtrl &strip = Strip();
        sendMouse(strip.TabBar(), QEvent::MouseButtonPress, TabCentre(1), Qt::MiddleButton,
            Qt::MiddleButton);
        QCOMPARE(labels(strip), QStringLiteral("a c d"));
    }

    // An Alt click toggles the mark: the first turns the text red, the second gives the inactive
    // colour back. Tab 0 must stay active throughout, or the text would show the active colour
    // instead.
    void altClickMarksWithoutActivating()
    {
        CViewTabCtrl &strip = Strip();
        strip.SetActiveTab(0);
        QWidget *bar = strip.TabBar();
        auto altClick = [&] {
            sendMouse(bar, QEvent::MouseButtonPress, TabCentre(2), Qt::LeftButton, Qt::LeftButton,
                Qt::AltModifier);
            sendMouse(bar, QEvent::MouseButtonRelease, TabCentre(2), Qt::LeftButton, Qt::NoButton,
                Qt::AltModifier);
        };
        altClick();
        QVERIFY(strip.IsTabMarked(2));
        QCOMPARE(strip.GetActiveTab(), 0);
        QCOMPARE(strip.TabBar()->TextColor(2), kRed);
        altClick();
        QVERIFY(!strip.IsTabMarked(2));
        QCOMPARE(strip.TabBar()->TextColor(2), strip.InactiveTextColor());
    }

    // The distance has to exceed 20 pixels: a move of exactly 20 gives no signal, 21 gives the
    // first TabMoving. The release then sends a single TabMove.
    void dragOutAfterTwentyPixels()
    {
        CViewTabCtrl &strip = Strip();
        QSignalSpy moving(&strip, &CTabCtrlEx::TabMoving);
        QSignalSpy moved(&strip, &CTabCtrlEx::TabMove);
        QWidget *bar = strip.TabBar();
        const QPoint start = TabCentre(0);
        sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(moving.count(), 0);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(0, 21), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(moving.count(), 1);
        const QPoint end = start + QPoint(5, 60);
        sendMouse(bar, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(moved.count(), 1);
        // The signal carries the release point in global coordinates, since the drag ends outside
        // the bar.
        QCOMPARE(moved.at(0).at(0).toPoint(), bar->mapToGlobal(end));
        // An override cursor applies to the whole application, so one left set by the drag would
        // outlast it.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // The move of 30 pixels is beyond the drag threshold, so only the Alt key held at the press
    // can be what keeps both signals silent.
    void altPressNeverDragsOut()
    {
        CViewTabCtrl &strip = Strip();
        QSignalSpy moving(&strip, &CTabCtrlEx::TabMoving);
        QSignalSpy moved(&strip, &CTabCtrlEx::TabMove);
        QWidget *bar = strip.TabBar();
        const QPoint start = TabCentre(1);
        sendMouse(
            bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(0, 30), Qt::NoButton, Qt::LeftButton,
            Qt::AltModifier);
        sendMouse(bar, QEvent::MouseButtonRelease, start + QPoint(0, 30), Qt::LeftButton,
            Qt::NoButton, Qt::AltModifier);
        QCOMPARE(moving.count(), 0);
        QCOMPARE(moved.count(), 0);
    }

    // Angles run clockwise from the right because y grows downwards. The length must be above 20:
    // (12, 16) is exactly 20 and gives None, while (15, 15) is about 21.2 and counts. Each
    // diagonal belongs to the direction before it, so 45 degrees is Right and 135 is Down.
    void flickDirection_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<int>("direction");
        QTest::newRow("20 right: none") << QPoint(20, 0) << int(CViewCloseButton::None);
        QTest::newRow("12,16 (20): none") << QPoint(12, 16) << int(CViewCloseButton::None);
        QTest::newRow("21 right") << QPoint(21, 0) << int(CViewCloseButton::Right);
        QTest::newRow("21 down") << QPoint(0, 21) << int(CViewCloseButton::Down);
        QTest::newRow("21 left") << QPoint(-21, 0) << int(CViewCloseButton::Left);
        QTest::newRow("21 up") << QPoint(0, -21) << int(CViewCloseButton::Up);
        QTest::newRow("45 degrees: right") << QPoint(15, 15) << int(CViewCloseButton::Right);
        QTest::newRow("135 degrees: down") << QPoint(-15, 15) << int(CViewCloseButton::Down);
        QTest::newRow("225 degrees: left") << QPoint(-15, -15) << int(CViewCloseButton::Left);
        QTest::newRow("315 degrees: up") << QPoint(15, -15) << int(CViewCloseButton::Up);
        // These two rows pin the diagonal from both sides: 29/30 is about 44 degrees and still
        // Right, 30/29 is about 46 and already Down.
        QTest::newRow("just below 45: right") << QPoint(30, 29) << int(CViewCloseButton::Right);
        QTest::newRow("just above 45: down") << QPoint(29, 30) << int(CViewCloseButton::Down);
    }
    void flickDirection()
    {
        QFETCH(QPoint, delta);
        const QPoint from(100, 100);
        QTEST(int(CViewCloseButton::FlickDirection(from, from + delta)), "direction");
    }

    // All gestures act on the hovered b, not on the active d: a tap closes it, right and left
    // close the tabs on that side, down closes the others and up closes all.
    void closeButtonGestures_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QString>("labels");
        QTest::newRow("tap closes the hovered tab") << QPoint(0, 0) << "a c d";
        // Twenty pixels are too short for a flick, and the release is off the button, so it is no
        // tap either.
        QTest::newRow("20 px ends outside: nothing") << QPoint(20, 0) << "a b c d";
        QTest::newRow("flick right") << QPoint(21, 0) << "a b";
        QTest::newRow("flick left") << QPoint(-21, 0) << "b c d";
        QTest::newRow("flick down") << QPoint(0, 21) << "b";
        QTest::newRow("flick up 30") << QPoint(0, -30) << "";
    }
    void closeButtonGestures()
    {
        QFETCH(QPoint, delta);
        CViewTabCtrl &strip = Strip();
        CViewCloseButton *button = strip.CloseButton();
        // Hovering tab 1 (not the active one) brings the button there.
        sendMouse(strip.TabBar(), QEvent::MouseMove, TabCentre(1), Qt::NoButton, Qt::NoButton);
        QVERIFY(button->isVisible());
        QCOMPARE(button->Tab(), 1);
        // A widget's geometry is given in its parent's coordinates, so it can be compared with
        // tabRect() because the button sits inside the bar.
        QVERIFY(strip.TabBar()->tabRect(1).contains(button->geometry()));
        // In the button's own coordinates, and inside it, so that a release at the same point
        // counts as a tap.
        const QPoint press(8, 8);
        sendMouse(button, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        sendMouse(button, QEvent::MouseMove, press + delta, Qt::NoButton, Qt::LeftButton);
        sendMouse(button, QEvent::MouseButtonRelease, press + delta, Qt::LeftButton, Qt::NoButton);
        QTEST(labels(strip), "labels");
        // Whatever the gesture did, the button must be hidden and its direction cleared, so that
        // nothing carries over to the next press.
        QVERIFY(!button->isVisible());
        QCOMPARE(button->PendingDirection(), CViewCloseButton::None);
    }

    // Each row changes the layout in one way: tab -1 leaves the labels alone, and width 0 leaves
    // the fixed width alone. In the neighbour row tab 1 keeps its size but is pushed to the right.
    void closeButtonFollowsTheTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("width");
        QTest::newRow("hovered label longer") << 1 << "a much longer folder name" << 0;
        QTest::newRow("hovered label shorter") << 1 << "b" << 0;
        QTest::newRow("left neighbour longer") << 0 << "a much longer folder name" << 0;
        QTest::newRow("fixed width") << -1 << "" << 60;
    }
    void closeButtonFollowsTheTab()
    {
        QFETCH(int, tab);
        QFETCH(QString, label);
        QFETCH(int, width);
        CViewTabCtrl &strip = Strip();
        // A label of middle length lets the rows make the hovered tab both longer and shorter.
        strip.SetTabLabel(1, QStringLiteral("a medium name"));
        CColorTabBar *bar = strip.TabBar();
        CViewCloseButton *button = strip.CloseButton();
        sendMouse(bar, QEvent::MouseMove, TabCentre(1), Qt::NoButton, Qt::NoButton);
        QVERIFY(button->isVisible());
        // Measured before the change, from the tab's right end, so the later comparison shows that
        // the button moved along with that end.
        const int gap = bar->tabRect(1).right() - button->geometry().right();
        if (tab >= 0)
            strip.SetTabLabel(tab, label);
        if (width > 0)
            strip.SetFixedTabWidth(width);
        // Still on tab 1, at the same place from its (new) end.
        QVERIFY(button->isVisible());
        QCOMPARE(button->Tab(), 1);
        QVERIFY(bar->tabRect(1).contains(button->geometry()));
        QCOMPARE(bar->tabRect(1).right() - button->geometry().right(), gap);
    }

    // Uses simulated pointer movement instead of sendMouse(), because the enter and leave handling
    // is what is being tested.
    void closeButtonGoesWhenThePointerLeaves()
    {
        CViewTabCtrl &strip = Strip();
        // Pointer movement needs a window that is really on screen, so the test waits for that
        // before moving anything.
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        CColorTabBar *bar = strip.TabBar();
        CViewCloseButton *button = strip.CloseButton();
        QTest::mouseMove(bar, TabCentre(1));
        QTRY_VERIFY(button->isVisible());
        // Onto the button itself: it stays for the click.
        QTest::mouseMove(button, QPoint(8, 8));
        // Going onto the button means leaving the bar's own surface, which must not hide the
        // button.
        QTRY_VERIFY(button->underMouse());
        QVERIFY(button->isVisible());
        QCOMPARE(button->Tab(), 1);
        // Down into the view, away from the bar.
        QTest::mouseMove(&strip, QPoint(strip.width() / 2, strip.height() - 10));
        QTRY_VERIFY(!button->isVisible());
        // Once hidden, the button must forget its tab; -1 stands for none.
        QCOMPARE(button->Tab(), -1);
    }

    // A right press during a left drag drops the whole gesture. Without that, the pending flick up
    // would close all four tabs.
    void closeButtonRightPressCancels()
    {
        CViewTabCtrl &strip = Strip();
        CViewCloseButton *button = strip.CloseButton();
        sendMouse(strip.TabBar(), QEvent::MouseMove, TabCentre(1), Qt::NoButton, Qt::NoButton);
        const QPoint press(8, 8);
        sendMouse(button, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        sendMouse(button, QEvent::MouseMove, press + QPoint(0, -30), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(button->PendingDirection(), CViewCloseButton::Up);
        sendMouse(button, QEvent::MouseButtonPress, press + QPoint(0, -30), Qt::RightButton,
            Qt::LeftButton | Qt::RightButton);
        // The left button comes up back at the press point while the right one is still held. The
        // cancelled gesture must not turn into a tap that closes b.
        sendMouse(button, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::RightButton);
        QCOMPARE(labels(strip), QStringLiteral("a b c d"));
    }

    // Walks one strip through the colour rules in order, so each step depends on the state before
    // it. The mark decides the text colour and the lock the background; otherwise both follow
    // whether the tab is active.
    void colours()
    {
        CViewTabCtrl &strip = Strip(QStringLiteral("abc"));
        CTabSettings settings;
        settings.m_tabUseDefaultColor = 0;
        strip.ApplySettings(settings);
        strip.SetActiveTab(0);
        CColorTabBar *bar = strip.TabBar();
        QCOMPARE(bar->TextColor(0), settings.m_activeTabTextColor);
        QCOMPARE(bar->BackgroundColor(0), settings.m_activeTabBkColor);
        QCOMPARE(bar->TextColor(1), settings.m_tabTextColor);
        QCOMPARE(bar->BackgroundColor(1), settings.m_tabBkColor);
        // A locked tab stays red whether active or not, marked or not.
        QCOMPARE(strip.ExecuteCommand(1, QStringLiteral("FolderTab:Lock")), 1);
        QCOMPARE(bar->BackgroundColor(1), kRed);
        strip.SetActiveTab(1);
        QCOMPARE(bar->BackgroundColor(1), kRed);
        // The lock changes only the background, so the text keeps the active colour until the tab
        // is marked.
        QCOMPARE(bar->TextColor(1), settings.m_activeTabTextColor);
        strip.SetTabMarked(1, true);
        QCOMPARE(bar->TextColor(1), kRed);
        QCOMPARE(bar->BackgroundColor(1), kRed);
        strip.ExecuteCommand(1, QStringLiteral("FolderTab:Lock"));
        // The same command unlocks the tab. Tab 1 is active by now, so it gets the active
        // background and not the plain one it started with.
        QCOMPARE(bar->BackgroundColor(1), settings.m_activeTabBkColor);
        // The style's own colours, except for the marker and the lock.
        settings.m_tabUseDefaultColor = 1;
        strip.ApplySettings(settings);
        // An invalid QColor means no colour of its own, which leaves the choice to the style.
        QVERIFY(!bar->TextColor(0).isValid());
        QVERIFY(!bar->BackgroundColor(0).isValid());
        // Tab 1 is still marked from above, and the mark wins over the style's colour.
        QCOMPARE(bar->TextColor(1), kRed);
        // The painted header shows the lock red.
        strip.SetTabMarked(1, false);
        strip.ExecuteCommand(2, QStringLiteral("FolderTab:Lock"));
        const QImage image = bar->grab().toImage();
        const QRect tab = bar->tabRect(2);
        // Samples near the tab's left edge at mid-height, to hit the background and not the label.
        QCOMPARE(QColor(image.pixel(tab.left() + 4, tab.center().y())), kRed);
    }

    // The command toggles, and each signal carries the tab and its new state: first true, then
    // false.
    void lockReportsToTheGroup()
    {
        CViewTabCtrl &strip = Strip();
        QSignalSpy lock(&strip, &CViewTabCtrl::TabLock);
        strip.ExecuteCommand(2, QStringLiteral("FolderTab:Lock"));
        strip.ExecuteCommand(2, QStringLiteral("FolderTab:Lock"));
        QCOMPARE(lock.count(), 2);
        QCOMPARE(lock.at(0), (QList<QVariant>{2, true}));
        QCOMPARE(lock.at(1), (QList<QVariant>{2, false}));
    }

    // The enter event counts as the first. Fourteen moves make 15, and tab 0 is still active.
    // Moving to tab 1 starts again at one, fourteen more make 15, and the next is the sixteenth
    // that switches.
    void dragOverSwitchesOnSixteenthEvent()
    {
        CViewTabCtrl &strip = Strip();
        strip.SetActiveTab(0);
        QWidget *bar = strip.TabBar();
        // Drag events keep only a pointer to the data, so it has to outlive the events that use
        // it.
        QMimeData data;
        data.setText(QStringLiteral("x"));
        auto over = [&](int tab, QEvent::Type type = QEvent::DragMove) {
            if (type == QEvent::DragEnter) {
                QDragEnterEvent event(
                    TabCentre(tab), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(bar, &event);
                // The enter must be accepted, or Qt would send the bar no further moves for this
                // drag.
                QVERIFY(event.isAccepted());
            } else {
                QDragMoveEvent event(
                    TabCentre(tab), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(bar, &event);
                QVERIFY(!event.isAccepted()); // never a drop target
            }
        };
        over(2, QEvent::DragEnter);
        // sendEvent() is synchronous and no event loop runs in between, so only these events are
        // counted and the total stays exact.
        for (int i = 2; i <= 15; ++i)
            over(2);
        QCOMPARE(strip.GetActiveTab(), 0);
        over(1); // another tab starts the count again
        for (int i = 2; i <= 15; ++i)
            over(1);
        QCOMPARE(strip.GetActiveTab(), 0);
        over(1);
        QCOMPARE(strip.GetActiveTab(), 1);
        // A drop does nothing.
        QDropEvent drop(TabCentre(3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(strip.GetTabsNum(), 4);
    }

    // Sends a single enter event and then lets the event loop run, so the switch can come only
    // from the timer. The 5000 ms are an upper limit; the check ends as soon as tab 3 is active.
    void restingPointerSwitchesToo()
    {
        CViewTabCtrl &strip = Strip();
        strip.SetActiveTab(0);
        QMimeData data;
        QDragEnterEvent enter(TabCentre(3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.TabBar(), &enter);
        // No further events: the timer's ticks stand in for X11's missing repeats.
        QTRY_COMPARE_WITH_TIMEOUT(strip.GetActiveTab(), 3, 5000);
        // Ends the drag for the bar while the data still exists.
        QDragLeaveEvent leave;
        QApplication::sendEvent(strip.TabBar(), &leave);
    }

    // Compares the whole list, so a renamed, added or reordered command fails here. FolderTab:Lock
    // is not in it, although the view strip carries that command out.
    void commandNamesInCatalogueOrder()
    {
        QCOMPARE(CTabCtrlEx::CommandNames(),
            (QStringList{"FolderTab:Name", "FolderTab:Close", "FolderTab:CloseRight",
                "FolderTab:CloseLeft", "FolderTab:CloseOther", "FolderTab:CloseAll",
                "FolderTab:Location", "FolderTab:Change", "FolderTab:ActivateRight",
                "FolderTab:ActivateLeft"}));
    }
};

// Provides main() with a QApplication, which the widgets need. The class is declared in a source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(TestTabCtrlEx)
#include "tst_tabctrlex.moc"
