/*
 * Checks CBasicPropPage, which shows the frame's basic settings and writes them back when its
 * update button is clicked. The page copies the values when it is made; edits stay in its controls
 * until the click, which stores them in FrameSettings and passes them on to the open group rows
 * and folder tab strips. The tests therefore set the frame first, make the page, edit, click, and
 * then look at both the settings and the live widgets. init opens several group tabs so that an
 * update that reached just one of them would fail.
 */
#include "app/CMainFrame.h"
#include "commands/CBasicPropPage.h"
#include "platform/CColorButton.h"
#include "platform/CGroupTabArea.h"
#include "platform/CGroupTabRow.h"
#include "platform/CProfile.h"
#include "platform/CPropertyGrid.h"
#include "platform/CSettingsLocation.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTabFolders.h"
#include "support/CTestProgramFolder.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestBasicPropPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showsTheFrameValues();
    void placementValue_data();
    void placementValue();
    void placementMovesEveryOpenRowAndStrip();
    void width_data();
    void width();
    void colorsReachOpenStrips();
    void autoColorIgnoresTheColors();
    void defaultPluginIsWrittenAtOnce();
    void withoutFrameSaysSoAndChangesNothing();

private:
    // Asks the frame anew on each call. The pointers are good only as long as the frame and its
    // groups live.
    QList<CViewTabCtrl *> Strips() const;

    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
    // Not rebuilt by init, so the test functions share it.
    CTabFolders m_dirs;
};

void TestBasicPropPage::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
    // Three group tabs over two rows, each with a folder tab.
    for (const char *name : {"a", "b", "c"})
        QCOMPARE(
            m_frame->OpenFolder(m_dirs.Item(QString::fromUtf8(name)), QString(), true, true), 1);
    // Puts the last group into a new row at index 1. With a single row, the loops over rows below
    // could not tell an update of the first row from an update of them all.
    CGroupTabArea *area = m_frame->Tabs()->Area();
    QVERIFY(area->MovePage(area->Pages().last(), area->InsertRow(1)));
    QCOMPARE(area->RowCount(), 2);
}

void TestBasicPropPage::cleanup()
{
    // Lets events that are already queued run while the frame they may be meant for still exists.
    QCoreApplication::processEvents();
    m_frame.reset();
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

QList<CViewTabCtrl *> TestBasicPropPage::Strips() const
{
    QList<CViewTabCtrl *> strips;
    for (CViewTabFrame *group : m_frame->Tabs()->Groups())
        strips.append(group->Strip());
    return strips;
}

void TestBasicPropPage::showsTheFrameValues()
{
    CFrameSettings &s = m_frame->FrameSettings();
    // These values are set before the page is made, since that is when it reads them.
    s.m_singleton = 0;
    s.m_groupTabTop = 0;
    s.m_tabWidth = 90;
    s.m_tabBkColor = QColor(1, 2, 3);
    CBasicPropPage page;
    QVERIFY(!page.Singleton()->isChecked());
    QCOMPARE(page.Placements()->PropertyCount(), 3);
    QCOMPARE(page.Placements()->PropertyName(1), QStringLiteral("グループタブ"));
    // A stored 0 is shown as the bottom text. The folder tab place was not touched, and its
    // default gives the top text.
    QCOMPARE(
        page.Placements()->PropertyText(CBasicPropPage::GroupTabPlace), QStringLiteral("下に表示"));
    QCOMPARE(page.Placements()->PropertyText(CBasicPropPage::TabPlace), QStringLiteral("上に表示"));
    QCOMPARE(page.Colors()->PropertyCount(), 6);
    QCOMPARE(
        page.Colors()->PropertyName(CBasicPropPage::TabBk), QStringLiteral("フォルダータブ　背景"));
    QCOMPARE(page.Colors()->PropertyColor(CBasicPropPage::TabBk), QColor(1, 2, 3));
    QCOMPARE(page.Colors()->ColorEditor(0)->OtherText(), QStringLiteral("その他"));
    QCOMPARE(page.TabWidth()->text(), QStringLiteral("90"));
    // A value the frame changes later is not shown until the page is made again.
    s.m_tabWidth = 20;
    QCOMPARE(page.TabWidth()->text(), QStringLiteral("90"));
}

// In these rows just the full bottom text gives 0. An empty text and the shortened "下" both fall
// back to 1, the top.
void TestBasicPropPage::placementValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("top") << "上に表示" << 1;
    QTest::newRow("bottom") << "下に表示" << 0;
    QTest::newRow("none chosen") << "" << 1;
    QTest::newRow("other") << "下" << 1;
}

void TestBasicPropPage::placementValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(CBasicPropPage::PlacementValue(text), value);
}

void TestBasicPropPage::placementMovesEveryOpenRowAndStrip()
{
    CBasicPropPage page;
    // Covers the three placements that the page lists: group tabs, folder tabs and docking
    // windows.
    for (int row = 0; row < 3; ++row)
        page.Placements()->OptionEditor(row)->setCurrentText(QStringLiteral("下に表示"));
    page.UpdateButton()->click();
    const CFrameSettings &s = m_frame->FrameSettings();
    QCOMPARE(s.m_groupTabTop, 0);
    QCOMPARE(s.m_tabTop, 0);
    QCOMPARE(s.m_dockingWindowTop, 0);
    CGroupTabArea *area = m_frame->Tabs()->Area();
    for (int r = 0; r < area->RowCount(); ++r)
        QVERIFY(!area->Row(r)->HeadersOnTop());
    // Checked before the loop, which would pass without testing anything if the list were empty.
    QCOMPARE(Strips().size(), 3);
    for (CViewTabCtrl *strip : Strips())
        QVERIFY(!strip->IsLocationTop());
    // South is Qt's name for tabs below the pages, so this is the visible side of
    // m_dockingWindowTop being 0.
    QCOMPARE(m_frame->tabPosition(Qt::LeftDockWidgetArea), QTabWidget::South);

    // Moves one placement back with the same page, to show that a second update works and that
    // both directions reach the rows.
    page.Placements()
        ->OptionEditor(CBasicPropPage::GroupTabPlace)
        ->setCurrentText(QStringLiteral("上に表示"));
    page.UpdateButton()->click();
    for (int r = 0; r < area->RowCount(); ++r)
        QVERIFY(area->Row(r)->HeadersOnTop());
}

void TestBasicPropPage::width_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("empty is automatic") << "" << 0;
    QTest::newRow("width") << "120" << 120;
    // The keys are typed one at a time, so the refused letter is dropped alone and the digits
    // before it stay: "12a" leaves 12.
    QTest::newRow("letters refused") << "12a" << 12;
    // Eleven digits are typed and the last two do not get in. Nine digits keep the number within a
    // 32-bit int, as 999999999 is below 2147483647.
    QTest::newRow("nine digits at most") << "12345678901" << 123456789;
}

void TestBasicPropPage::width()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    // No row stores 55, so a click that wrote nothing would fail in all of them.
    m_frame->FrameSettings().m_tabWidth = 55;
    CBasicPropPage page;
    page.TabWidth()->clear();
    // Typed as key presses because setText would go past a validator, and the refusal of letters
    // would not be tested.
    QTest::keyClicks(page.TabWidth(), typed);
    page.UpdateButton()->click();
    QCOMPARE(m_frame->FrameSettings().m_tabWidth, stored);
    for (CViewTabCtrl *strip : Strips())
        QCOMPARE(strip->GetFixedTabWidth(), stored);
}

void TestBasicPropPage::colorsReachOpenStrips()
{
    // Starts with the default colors in use, so the test has to switch them off before its own
    // colors can count.
    m_frame->FrameSettings().m_tabUseDefaultColor = 1;
    m_frame->FrameSettings().m_groupUseDefaultColor = 1;
    CBasicPropPage page;
    page.Colors()->ColorEditor(CBasicPropPage::TabBk)->SetColor(QColor(10, 20, 30));
    page.Colors()->ColorEditor(CBasicPropPage::ActiveTabText)->SetColor(QColor(40, 50, 60));
    page.Colors()->ColorEditor(CBasicPropPage::GroupTabBk)->SetColor(QColor(70, 80, 90));
    // Both boxes are cleared here because folder tabs and group tabs have separate switches; the
    // colors set above take effect through them.
    page.TabUseDefaultColor()->setChecked(false);
    page.GroupUseDefaultColor()->setChecked(false);
    page.UpdateButton()->click();
    QCOMPARE(m_frame->FrameSettings().m_tabBkColor, QColor(10, 20, 30));
    for (CViewTabCtrl *strip : Strips()) {
        QCOMPARE(strip->InactiveBkColor(), QColor(10, 20, 30));
        QCOMPARE(strip->ActiveTextColor(), QColor(40, 50, 60));
    }
    CGroupTabArea *area = m_frame->Tabs()->Area();
    for (int r = 0; r < area->RowCount(); ++r) {
        for (int i = 0; i < area->Row(r)->Count(); ++i)
            QCOMPARE(area->Row(r)->HeaderBackgroundColor(i), QColor(70, 80, 90));
    }

    // Back to the default colors: the strips then hold an invalid QColor, meaning no color of
    // their own, although the page still has the one chosen before.
    page.TabUseDefaultColor()->setChecked(true);
    page.UpdateButton()->click();
    for (CViewTabCtrl *strip : Strips())
        QVERIFY(!strip->InactiveBkColor().isValid());
}

void TestBasicPropPage::autoColorIgnoresTheColors()
{
    CBasicPropPage page;
    // Sets everything a custom group color needs, so that the automatic colors have something to
    // override.
    page.GroupUseDefaultColor()->setChecked(false);
    page.Colors()->ColorEditor(CBasicPropPage::GroupTabBk)->SetColor(QColor(70, 80, 90));
    page.AutoColor()->setChecked(true);
    page.UpdateButton()->click();
    QCOMPARE(m_frame->FrameSettings().m_groupAutoColor, 1);
    CGroupTabArea *area = m_frame->Tabs()->Area();
    QVERIFY(area->AutoColor());
    // The index starts again at 0 in each row, so the first header of every row has the same
    // automatic color.
    for (int r = 0; r < area->RowCount(); ++r) {
        for (int i = 0; i < area->Row(r)->Count(); ++i)
            QCOMPARE(area->Row(r)->HeaderBackgroundColor(i), CGroupTabArea::AutoColorAt(i));
    }
}

void TestBasicPropPage::defaultPluginIsWrittenAtOnce()
{
    // The setting is read from the ini file while the frame is still open, so a value that was
    // merely kept in memory until closing would fail.
    const QString ini = CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
    CBasicPropPage page;
    // The fake views come from no plug-in file; the names are the page's.
    page.DefaultPlugin()->addItems({QStringLiteral("A.krpi"), QStringLiteral("KRView.krpi")});
    page.DefaultPlugin()->setCurrentIndex(1);
    page.UpdateButton()->click();
    // The fallback is an empty string, so a missing entry cannot pass for the expected name.
    QCOMPARE(CProfile::ReadString(
                 QStringLiteral("Plugin"), QStringLiteral("DefaultPlugin"), QString(), ini),
        QStringLiteral("KRView.krpi"));
}

void TestBasicPropPage::withoutFrameSaysSoAndChangesNothing()
{
    // Made while the frame still exists, so the frame is lost between the making of the page and
    // the click.
    CBasicPropPage page;
    // The page keeps no frame of its own: once the frame is gone it says so.
    m_frame.reset();
    // Messages up to here are cut off below, so the click must add exactly this one message.
    const qsizetype shown = m_messages->Texts().size();
    page.UpdateButton()->click();
    QCOMPARE(
        m_messages->Texts().mid(shown), QStringList{QStringLiteral("MainFrame is not created")});
}

QTEST_MAIN(TestBasicPropPage)
#include "tst_basicproppage.moc"
