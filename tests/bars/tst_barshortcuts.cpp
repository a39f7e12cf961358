/*
 * Drives a real main frame over a fake view factory and checks how shortcut keys and one frame
 * command move the focus between the active view and the address and search bars. Every test
 * starts from the state init leaves: a single open folder "a", with the focus in its view. Key
 * clicks sent to the view pass through the application's event filter to the frame's shortcut
 * stage, while one test calls that stage's Filter directly to read its answer. Tool bars go by
 * number here, 230 for the address bar and 231 for the search bar.
 */
#include "app/CFrameCommands.h"
#include "app/CKestruneApp.h"
#include "app/CMainFrame.h"
#include "bars/CAddressDlgBar.h"
#include "bars/CAddressEdit.h"
#include "bars/CBarShortcuts.h"
#include "bars/CSearchDlgBar.h"
#include "bars/CSearchEdit.h"
#include "commands/CKeyCommand.h"
#include "shellkit/CAutoCompleteComboBox.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTabFolders.h"
#include "support/CTestProgramFolder.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"

#include <QApplication>
#include <QToolBar>
#include <QtTest>

class TestBarShortcuts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init and cleanup around each test function and each data row, so no row sees
    // the focus or bars of the one before.
    void init();
    void cleanup();
    void titleFillsTheAddressBar();
    void keysPutTheFocusInTheBars_data();
    void keysPutTheFocusInTheBars();
    void escapeReturnsToTheView_data();
    void escapeReturnsToTheView();
    void escapeElsewhereIsLeftAlone();
    void userBindingTakesTheKey();
    void findCommandShowsTheSearchBar();

private:
    CTabFolders m_folders;
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
    QWidget *m_view = nullptr;
};

void TestBarShortcuts::init()
{
    QVERIFY(m_folders.IsValid());
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    // The frame gets a raw pointer to the factory, so the factory must exist first and be
    // destroyed last.
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
    m_frame->show();
    // Qt reports a focus widget only while a window is active, so the focus checks need this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    QCOMPARE(m_frame->OpenFolder(m_folders.Item("a"), QString(), true, true), 1);
    m_view = m_frame->Tabs()->ActiveView();
    QVERIFY(m_view);
    m_view->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_view);
}

void TestBarShortcuts::cleanup()
{
    m_frame.reset();
    // Objects left to deleteLater are destroyed here, while the factory still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

void TestBarShortcuts::titleFillsTheAddressBar()
{
    CAddressDlgBar *bar = m_frame->AddressBar();
    const QString a = m_folders.FilePath("a");
    QCOMPARE(bar->Edit()->text(), a);
    QCOMPARE(m_frame->OpenFolder(m_folders.Item("b"), QString(), true, false), 1);
    QCOMPARE(bar->Edit()->text(), m_folders.FilePath("b"));
    m_frame->Tabs()->ActiveStrip()->SetActiveTab(0);
    QCOMPARE(bar->Edit()->text(), a);
    // The field showed a, b and then a again, yet the list holds two entries: going back to a
    // folder adds no duplicate.
    QCOMPARE(bar->ComboBox()->count(), 2);
}

void TestBarShortcuts::keysPutTheFocusInTheBars_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("band");
    QTest::newRow("Ctrl+L") << int(Qt::Key_L) << Qt::KeyboardModifiers(Qt::ControlModifier) << 230;
    QTest::newRow("Alt+D") << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::AltModifier) << 230;
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier) << 231;
}

void TestBarShortcuts::keysPutTheFocusInTheBars()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, band);
    // The cast gives both branches of the conditional one common pointer type.
    QLineEdit *edit = band == 230 ? static_cast<QLineEdit *>(m_frame->AddressBar()->Edit())
                                  : m_frame->SearchBar()->Edit();
    // The address field already holds the path of "a"; the search field needs some text for the
    // selection check below.
    if (band == 231)
        edit->setText("abc");
    QVERIFY(!m_frame->ToolBar(band)->isVisible());
    QTest::keyClick(m_view, Qt::Key(key), modifiers);
    QVERIFY(m_frame->ToolBar(band)->isVisible());
    // The combo box takes the focus for its field.
    QTRY_COMPARE(QApplication::focusWidget(), edit->parentWidget());
    // With an empty field the next comparison would hold without anything being selected.
    QVERIFY(!edit->text().isEmpty());
    QCOMPARE(edit->selectedText(), edit->text());
}

void TestBarShortcuts::escapeReturnsToTheView_data()
{
    QTest::addColumn<int>("band");
    QTest::newRow("address") << 230;
    QTest::newRow("search") << 231;
}

void TestBarShortcuts::escapeReturnsToTheView()
{
    QFETCH(int, band);
    QTest::keyClick(m_view, band == 230 ? Qt::Key_L : Qt::Key_F, Qt::ControlModifier);
    QWidget *edit = QApplication::focusWidget();
    // If the focus had never left the view, the last check would pass without testing Escape.
    QVERIFY(edit != m_view);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), m_view);
}

void TestBarShortcuts::escapeElsewhereIsLeftAlone()
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(!m_frame->BarShortcuts()->Filter(m_view, &escape));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(!m_frame->BarShortcuts()->Filter(m_view, &other));
    QKeyEvent ctrlL(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier);
    // Filter returns true when it takes the key. The same event is refused below when it comes
    // from a widget outside the frame.
    QVERIFY(m_frame->BarShortcuts()->Filter(m_view, &ctrlL));
    // Another window's keys are its own.
    QWidget elsewhere;
    QVERIFY(!m_frame->BarShortcuts()->Filter(&elsewhere, &ctrlL));
}

void TestBarShortcuts::userBindingTakesTheKey()
{
    CKeyCommandManager &store = m_frame->Commands().KeyCommands();
    CKeyCommand *binding = store.AddKeyCommand(store.FindOrAddKeyArray("Ctrl+L"), "mine");
    binding->Commands().append("View:Refresh");
    QTest::keyClick(m_view, Qt::Key_L, Qt::ControlModifier);
    // The user's binding wins over the built-in shortcut: the focus stays put and the address bar
    // stays hidden.
    QCOMPARE(QApplication::focusWidget(), m_view);
    QVERIFY(!m_frame->ToolBar(230)->isVisible());
    // Keys the user did not bind still act.
    QTest::keyClick(m_view, Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->AddressBar()->ComboBox());
}

void TestBarShortcuts::findCommandShowsTheSearchBar()
{
    // Reaches the search bar by command number, with no key involved.
    m_frame->OnCommand(40401);
    QVERIFY(m_frame->ToolBar(231)->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), m_frame->SearchBar()->ComboBox());
}

// The real application object: its event filter runs the frame's stages.
int main(int argc, char **argv)
{
    // QTEST_MAIN would make a plain QApplication, without this event filter. The application is
    // declared before the test so that it outlives it.
    CKestruneApp app(argc, argv);
    TestBarShortcuts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_barshortcuts.moc"
