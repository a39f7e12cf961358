/*
 * Checks the panes of CMFCStatusBarEx: their texts, tips, order and visibility, and the command a
 * click on them posts. Except in the last test the bar stands alone, and a signal spy or the panes
 * themselves show the result. The last test builds a whole frame and emits PaneCommand by hand, to
 * check the frame's answer apart from the mouse handling.
 */
#include "app/CMainFrame.h"
#include "bars/CMFCStatusBarEx.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QtTest>

class TestStatusBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clock();
    void paneLayout();
    void clicksPostTheirCommand_data();
    void clicksPostTheirCommand();
    void menuTipReplacesOnlyPaneZero();
    void saveLayoutTip();
    void programFolderButtonOpensANewGroup();
};

void TestStatusBar::clock()
{
    // Month, day, hour, minute and second are all below ten, so a missing leading zero would show.
    const QDateTime time(QDate(2024, 3, 6), QTime(9, 5, 7));
    QCOMPARE(
        CMFCStatusBarEx::ClockText(time), QStringLiteral("March 06,2024 (Wednesday)  09:05:07 "));
    QCOMPARE(CMFCStatusBarEx::ClockTip(time, QLocale(QLocale::Japanese)),
        QStringLiteral("  2024/03/06 (水)  \n  09:05:07  "));

    // The pane keeps English names whatever the user's language.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese));
    // Made, and given its clock, while Japanese is the default, so the English text cannot come
    // from the default locale.
    CMFCStatusBarEx bar;
    bar.SetClockForTest([time] { return time; });
    // The default locale belongs to the whole process. It is put back before the checks, because a
    // failing check leaves the function at once.
    QLocale::setDefault(before);
    auto *pane = qobject_cast<QLabel *>(bar.Pane(3));
    QCOMPARE(pane->text(), QStringLiteral("March 06,2024 (Wednesday)  09:05:07 "));
    QVERIFY(pane->toolTip().contains(QStringLiteral("(水)")));
}

void TestStatusBar::paneLayout()
{
    CMFCStatusBarEx bar;
    // Ids by pane index. They are not in numeric order: the last pane has 105, and pane 0 has 0,
    // as it has no command.
    const QList<int> ids = {0, 102, 103, 104, 106, 107, 108, 109, 105};
    const QList<int> alignments = {0, 2, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < CMFCStatusBarEx::PaneCount; ++i) {
        QCOMPARE(CMFCStatusBarEx::CommandIdOf(i), ids[i]);
        QCOMPARE(bar.PaneAlignment(i), alignments[i]);
    }
    QVERIFY(bar.TextPane(2));
    QVERIFY(!bar.TextPane(3));
    // Markup from a view is shown as it is.
    QCOMPARE(bar.TextPane(0)->textFormat(), Qt::PlainText);
    QCOMPARE(qobject_cast<QToolButton *>(bar.Pane(4))->toolTip(),
        QStringLiteral("前回終了時のタブを復元"));
    QCOMPARE(qobject_cast<QLabel *>(bar.Pane(8))->text(), QStringLiteral("Powered by Pallwick"));
}

void TestStatusBar::clicksPostTheirCommand_data()
{
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("id"); // -1: no command
    QTest::newRow("view text 0") << 0 << -1;
    QTest::newRow("view text 1") << 1 << 102;
    QTest::newRow("clock") << 3 << 104;
    QTest::newRow("restore") << 4 << 106;
    QTest::newRow("restore closing") << 5 << 107;
    QTest::newRow("program folder") << 6 << 108;
    QTest::newRow("save layout") << 7 << 109;
    QTest::newRow("maker") << 8 << 105;
}

void TestStatusBar::clicksPostTheirCommand()
{
    QFETCH(int, pane);
    QFETCH(int, id);
    CMFCStatusBarEx bar;
    // The clicks below aim at the centre of a pane, so the bar needs a size and a layout first.
    bar.resize(1200, 30);
    bar.show();
    QSignalSpy commands(&bar, &CMFCStatusBarEx::PaneCommand);
    QWidget *widget = bar.Pane(pane);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    // Both mouse buttons are used but one command is expected, so one of the two clicks must post
    // nothing.
    QTest::mouseClick(widget, Qt::RightButton, {}, widget->rect().center());
    if (id < 0) {
        QCOMPARE(commands.size(), 0);
    } else {
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0][0].toInt(), id);
    }
}

// QStatusBar hides its normal widgets while a temporary message is shown and leaves permanent ones
// alone, which is the difference checked here. The bar must be shown, since isVisible is false for
// a child of a hidden window.
void TestStatusBar::menuTipReplacesOnlyPaneZero()
{
    CMFCStatusBarEx bar;
    bar.resize(1200, 30);
    bar.show();
    bar.showMessage(QStringLiteral("tip"));
    QVERIFY(!bar.Pane(0)->isVisible());
    for (int i = 1; i < CMFCStatusBarEx::PaneCount; ++i)
        QVERIFY2(bar.Pane(i)->isVisible(), qPrintable(QString::number(i)));
    bar.clearMessage();
    QVERIFY(bar.Pane(0)->isVisible());
}

// The tip names what a click would do, the opposite of the current state: true offers not to save
// the position, false offers to save it.
void TestStatusBar::saveLayoutTip()
{
    CMFCStatusBarEx bar;
    QCOMPARE(bar.Pane(7)->toolTip(), QStringLiteral("終了時にウィンドウの位置を保存しない"));
    bar.SetSaveLayoutTip(false);
    QCOMPARE(bar.Pane(7)->toolTip(), QStringLiteral("終了時にウィンドウの位置を保存する"));
    bar.SetSaveLayoutTip(true);
    QCOMPARE(bar.Pane(7)->toolTip(), QStringLiteral("終了時にウィンドウの位置を保存しない"));
}

void TestStatusBar::programFolderButtonOpensANewGroup()
{
    CTestProgramFolder program;
    CMessageRecorder messages;
    CMainFrame frame;
    QList<CMainFrame::OpenFolderCall> opened;
    connect(&frame, &CMainFrame::OpenFolderRequested, this,
        [&](const CMainFrame::OpenFolderCall &call) { opened.append(call); });
    QVERIFY(frame.Create());
    QCOMPARE(frame.statusBar(), frame.StatusBar());
    // Taken after Create, so messages from the start of the frame do not count.
    const qsizetype shown = messages.Texts().size();
    // The frame must ignore these ids quietly: no folder opened and no message shown.
    for (int id : {102, 103, 104})
        Q_EMIT frame.StatusBar()->PaneCommand(id);
    QVERIFY(opened.isEmpty());
    QCOMPARE(messages.Texts().size(), shown);
    Q_EMIT frame.StatusBar()->PaneCommand(108);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].activate);
    QVERIFY(opened[0].newGroup);
}

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
