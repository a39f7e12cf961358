/*
 * Checks the settings sheet, a navigation list beside a stack of pages, both standing alone and
 * inside the main frame's property pane. The standalone tests build a sheet with their own pages
 * and drive the list and the active page in both directions. The others take the sheet the frame
 * made during Create() and check its width, its page titles and how a command brings its pane to
 * the front. Each test gets a new frame from init().
 */
#include "app/CMainFrame.h"
#include "commands/CPropSheet.h"
#include "panes/CPropertyView.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

class TestPropSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listWidth();
    void framePages();
    void listSwitchesPages();
    void toolsMenuShowsThePane();

private:
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
};

void TestPropSheet::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
}

void TestPropSheet::cleanup()
{
    // The frame holds a raw pointer to the factory, so it goes first; the rest follow in reverse
    // order of creation.
    m_frame.reset();
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

void TestPropSheet::listWidth()
{
    CPropSheet sheet;
    // 100 is the width a sheet has by itself; the frame's own sheet is expected to be wider, at
    // 150.
    QCOMPARE(sheet.NavigationList()->width(), 100);
    QCOMPARE(m_frame->SettingsSheet()->NavigationList()->width(), 150);
    // The sheet sits two levels below the dock pane: its direct parent is a widget in between, and
    // that widget's parent is the pane.
    QCOMPARE(
        m_frame->SettingsSheet()->parentWidget()->parentWidget(), m_frame->Pane(CPropertyView::Id));
}

void TestPropSheet::framePages()
{
    const CPropSheet *sheet = m_frame->SettingsSheet();
    QStringList titles;
    for (int i = 0; i < sheet->NavigationList()->count(); ++i)
        titles.append(sheet->NavigationList()->item(i)->text());
    // The order matters as well as the texts, since a row number is also the page number.
    QCOMPARE(titles,
        (QStringList{QStringLiteral("基本設定"), QStringLiteral("ショートカットキー"),
            QStringLiteral("ツールバー"), QStringLiteral("マウスジェスチャ"),
            QStringLiteral("各種バー")}));
    // Each page's window title must equal the list text at the same index, which ties the two
    // sequences together.
    for (int i = 0; i < sheet->PageCount(); ++i)
        QCOMPARE(sheet->Page(i)->windowTitle(), titles[i]);
}

void TestPropSheet::listSwitchesPages()
{
    CPropSheet sheet;
    sheet.AddPage(new QLabel(QStringLiteral("one")), QStringLiteral("1"));
    sheet.AddPage(new QLabel(QStringLiteral("two")), QStringLiteral("2"));
    // The first page added is active without being selected, and adding a second one does not
    // change that.
    QCOMPARE(sheet.ActivePage(), 0);
    // Selecting a row switches the page; the call to SetActivePage() below goes the other way,
    // from code.
    sheet.NavigationList()->setCurrentRow(1);
    QCOMPARE(sheet.ActivePage(), 1);
    sheet.SetActivePage(0);
    QCOMPARE(sheet.ActivePage(), 0);
}

void TestPropSheet::toolsMenuShowsThePane()
{
    // A child widget counts as visible only when its window is shown, so the isVisible() checks
    // below need the frame on screen first.
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QDockWidget *pane = m_frame->Pane(CPropertyView::Id);
    // Closed first, so that the command has to bring the pane back and not merely find it open.
    pane->close();
    QVERIFY(!m_frame->SettingsSheet()->isVisible());
    m_frame->OnCommand(40402);
    // Showing and laying out docks can finish in later events, so these checks retry while the
    // event loop runs.
    QTRY_VERIFY(m_frame->SettingsSheet()->isVisible());
    // In front of the folder pane it shares the tab group with, and wide
    // enough for the pages.
    QTRY_VERIFY(m_frame->Pane(221)->visibleRegion().isEmpty());
    QTRY_VERIFY2(pane->width() >= m_frame->SettingsSheet()->sizeHint().width(),
        qPrintable(QStringLiteral("%1 %2")
                       .arg(pane->width())
                       .arg(m_frame->SettingsSheet()->sizeHint().width())));
}

QTEST_MAIN(TestPropSheet)
#include "tst_propsheet.moc"
