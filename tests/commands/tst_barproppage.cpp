/*
 * Checks that the controls of CBarPropPage act on the running frame as soon as they are used, with
 * no update button in between. The page is made without a frame argument, yet its controls change
 * the search bar, the frame settings, the favorites pane and the folder tree of m_frame. So the
 * frame has to exist before a page is made, and values the page should show at first have to be
 * set before that as well.
 */
#include "app/CMainFrame.h"
#include "bars/CSearchDlgBar.h"
#include "commands/CBarPropPage.h"
#include "favorites/CFavoriteView.h"
#include "panes/CFolderTreeView.h"
#include "platform/CProfile.h"
#include "platform/CSettingsLocation.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

class TestBarPropPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void historyButtons();
    void loadDefaultFlagAppliesAtOnce();
    void places_data();
    void places();

private:
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
};

void TestBarPropPage::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    // The frame gets a bare pointer to the factory, which stays owned here, so cleanup destroys
    // the frame before the factory.
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
}

void TestBarPropPage::cleanup()
{
    m_frame.reset();
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

// Stores the search history as the default list, then clears the history. The stored list is read
// back from the ini file and not from the bar, so the test covers the write itself.
void TestBarPropPage::historyButtons()
{
    CSearchDlgBar *bar = m_frame->SearchBar();
    bar->ComboBox()->addItems({QStringLiteral("*.txt"), QStringLiteral("abc")});
    CBarPropPage page;
    // Counted after the page is made; comparing it at the end proves that neither button shows a
    // message.
    const qsizetype shown = m_messages->Texts().size();
    page.StoreDefaultButton()->click();
    const QString ini = CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
    QStringList stored;
    QVERIFY(CProfile::ReadList(
        QStringLiteral("Search Bar"), QStringLiteral("DefaultFilter"), ini, stored));
    QCOMPARE(stored, (QStringList{QStringLiteral("*.txt"), QStringLiteral("abc")}));
    page.ClearHistoryButton()->click();
    QVERIFY(bar->History().isEmpty());
    QCOMPARE(m_messages->Texts().size(), shown);
}

void TestBarPropPage::loadDefaultFlagAppliesAtOnce()
{
    // Set before the page is made, because the check box takes its first state from the bar.
    m_frame->SearchBar()->SetUseDefaultHistory(false);
    CBarPropPage page;
    QVERIFY(!page.LoadDefaultHistory()->isChecked());
    page.LoadDefaultHistory()->click();
    QVERIFY(m_frame->SearchBar()->UsesDefaultHistory());
    // The second click shows that the flag can be switched off again and is not just set once.
    page.LoadDefaultHistory()->click();
    QVERIFY(!m_frame->SearchBar()->UsesDefaultHistory());
}

// The row's number is at once the index in both combo boxes, the stored setting and the position
// the panes report.
void TestBarPropPage::places_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("driveText");
    QTest::addColumn<QString>("launcherText");
    QTest::newRow("hidden") << 0 << "フォルダーウィンドウに表示しない"
                            << "お気に入りウィンドウに表示しない";
    QTest::newRow("top") << 1 << "フォルダーウィンドウの上に表示"
                         << "お気に入りウィンドウの上に表示";
    QTest::newRow("bottom") << 2 << "フォルダーウィンドウの下表示"
                            << "お気に入りウィンドウの下表示";
    QTest::newRow("left") << 3 << "フォルダーウィンドウの左に表示"
                          << "お気に入りウィンドウの左に表示";
    QTest::newRow("right") << 4 << "フォルダーウィンドウの右に表示"
                           << "お気に入りウィンドウの右に表示";
}

void TestBarPropPage::places()
{
    QFETCH(int, place);
    QFETCH(QString, driveText);
    QFETCH(QString, launcherText);
    // Start from another place, so each choice is a change.
    m_frame->FrameSettings().m_folderDriveBar = (place + 1) % 5;
    // The remainder keeps the start value within 0 to 4: place 4 starts from 0, and place 0 starts
    // from 1.
    m_frame->FrameSettings().m_favoriteLauncherBar = (place + 1) % 5;
    // Made after the settings are changed, so its boxes must first show the start place and not
    // the one under test.
    CBarPropPage page;
    QCOMPARE(page.DriveBarPlace()->itemText(place), driveText);
    QCOMPARE(page.LauncherBarPlace()->itemText(place), launcherText);
    QCOMPARE(page.DriveBarPlace()->currentIndex(), (place + 1) % 5);
    page.DriveBarPlace()->setCurrentIndex(place);
    // QComboBox sends activated for a choice by the user but not for setCurrentIndex, so the test
    // sends it itself.
    Q_EMIT page.DriveBarPlace()->activated(place);
    page.LauncherBarPlace()->setCurrentIndex(place);
    Q_EMIT page.LauncherBarPlace()->activated(place);
    QCOMPARE(m_frame->FrameSettings().m_folderDriveBar, place);
    QCOMPARE(m_frame->FrameSettings().m_favoriteLauncherBar, place);
    // The settings alone would not prove that the change reached the window, so the live panes are
    // asked too.
    auto *favorites = qobject_cast<CFavoriteView *>(m_frame->Pane(CFavoriteView::Id));
    QVERIFY(favorites);
    QCOMPARE(favorites->LauncherPosition(), place);
    QVERIFY(m_frame->FolderTree());
    QCOMPARE(m_frame->FolderTree()->GetDriveBarPosition(), place);
}

QTEST_MAIN(TestBarPropPage)
#include "tst_barproppage.moc"
