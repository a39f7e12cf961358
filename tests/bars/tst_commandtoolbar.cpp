/*
 * Checks how the tool commands in a manager become buttons on the command bar, and what triggering
 * a button sends out. Tests change the manager, call FillCommandToolBar to bring the bar up to
 * date, then look at the bar's actions and buttons. Commands that reach a view show up in the fake
 * factory's log, and error texts in the message recorder. One test loads the commands from a
 * settings file instead, and one uses a bar that belongs to no frame.
 */
#include "app/CMainFrame.h"
#include "bars/CCommandToolBar.h"
#include "bars/CCommandToolButton.h"
#include "commands/CToolCommandManager.h"
#include "support/CFakeViewFactory.h"
#include "support/CIconFixtures.h"
#include "support/CMessageRecorder.h"
#include "support/CTabFolders.h"
#include "support/CTestProgramFolder.h"

#include <QFile>
#include <QToolButton>
#include <QtTest>

class TestCommandToolBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fillCountsSeparators();
    void clickRunsTheWholeList();
    void icons_data();
    void icons();
    void loadedAndFilledWithTheSettings();
    void clickWithoutFrame();

private:
    QString WriteIcon(const QString &name, const QByteArray &bytes) const;

    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
    CTabFolders m_dirs;
};

void TestCommandToolBar::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
    // Gives every command the same answer, 1, whatever its text.
    m_factory->Log().answer = [](const QString &) { return 1; };
}

void TestCommandToolBar::cleanup()
{
    // The frame holds a raw pointer to the factory, so it goes first, and its deferred deletions
    // run before the factory is freed.
    m_frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

// Writes the bytes into the program folder and returns the full path, or an empty string if the
// file can't be opened or is written short. The file closes when the function returns, so the icon
// loader finds all the bytes.
QString TestCommandToolBar::WriteIcon(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_program->Path() + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestCommandToolBar::fillCountsSeparators()
{
    CToolCommandManager &manager = m_frame->ToolCommands();
    manager.Add(CToolCommand("A&B", {"View:Copy"}, {}, {}));
    manager.Add(CToolCommand::Separator());
    manager.Add(CToolCommand("", {"View:Paste"}, {}, {}));
    m_frame->FillCommandToolBar();
    CCommandToolBar *bar = m_frame->CommandToolBar();
    QCOMPARE(bar->objectName(), QStringLiteral("59405"));
    QCOMPARE(bar->actions().size(), 3);
    QVERIFY(bar->actions()[1]->isSeparator());
    const QList<CCommandToolButton *> buttons = bar->Buttons();
    QCOMPARE(buttons.size(), 2);
    // Ids follow the position in the manager, counting from 39001, and a separator uses one up:
    // positions 0, 1 and 2 give 39001, a gap at 39002, and 39003.
    QCOMPARE(buttons[0]->CommandId(), 39001);
    QCOMPARE(buttons[1]->CommandId(), 39003);
    // "&" stays visible; the tip is the name, none for an empty name.
    QCOMPARE(buttons[0]->iconText(), QStringLiteral("A&&B"));
    // The tip is held as markup, so the ampersand is escaped there.
    QVERIFY(buttons[0]->toolTip().contains(QStringLiteral("A&amp;B")));
    QVERIFY(buttons[1]->toolTip().isEmpty());
    // A second fill replaces, it does not add.
    manager.RemoveAt(0);
    m_frame->FillCommandToolBar();
    QCOMPARE(bar->actions().size(), 2);
    // With the first command gone the separator is at position 0, so the remaining button moves
    // from 39003 to 39002.
    QCOMPARE(bar->Buttons()[0]->CommandId(), 39002);
}

void TestCommandToolBar::clickRunsTheWholeList()
{
    // An open folder provides the view that receives the commands.
    QCOMPARE(m_frame->OpenFolder(m_dirs.Item("a"), QString(), true, true), 1);
    m_frame->ToolCommands().Add(CToolCommand("Two", {"View:Copy", "View:Paste"}, {}, {}));
    m_frame->FillCommandToolBar();
    m_frame->CommandToolBar()->Buttons()[0]->trigger();
    // One trigger sends both commands, in list order.
    QCOMPARE(m_factory->Log().Of("command"), (QStringList{"v1 View:Copy", "v1 View:Paste"}));
}

void TestCommandToolBar::icons_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("index");
    QTest::addColumn<int>("side"); // 0: no icon
    const QByteArray ico = CIconFixtures::IcoWithCorruptSecond();
    QTest::newRow("index 2") << ico << "2" << 16;
    QTest::newRow("text index is 0") << ico << "abc" << 16;
    QTest::newRow("empty index is 0") << ico << "" << 16;
    // A corrupt entry gives no icon at all; no other entry of the file is used in its place.
    QTest::newRow("corrupt entry") << ico << "1" << 0;
    QTest::newRow("unreadable file") << QByteArray("not an icon") << "0" << 0;
}

void TestCommandToolBar::icons()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, index);
    QFETCH(int, side);
    const QString path = WriteIcon("i.ico", file);
    QVERIFY(!path.isEmpty());
    m_frame->ToolCommands().Add(CToolCommand("Name", {"View:Copy"}, path, index));
    m_frame->FillCommandToolBar();
    CCommandToolBar *bar = m_frame->CommandToolBar();
    CCommandToolButton *button = bar->Buttons()[0];
    // The button is an action; the style and the shown text belong to the tool button the bar
    // creates for it.
    auto *widget = qobject_cast<QToolButton *>(bar->widgetForAction(button));
    QVERIFY(widget);
    QCOMPARE(button->icon().isNull(), side == 0);
    if (side != 0) {
        // value(0) gives an invalid size for an empty list, so a missing size fails the comparison
        // instead of reading out of range.
        QCOMPARE(button->icon().availableSizes().value(0), QSize(side, side));
        QCOMPARE(widget->toolButtonStyle(), Qt::ToolButtonIconOnly);
    } else {
        // Without an image the button still shows its name.
        QCOMPARE(widget->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QCOMPARE(widget->text(), QStringLiteral("Name"));
    }
}

void TestCommandToolBar::loadedAndFilledWithTheSettings()
{
    // The settings must be on disk before the frame that reads them is created, so the one from
    // init is dropped first.
    m_frame.reset();
    QFile f(m_program->SettingsFolder() + "Kestrune.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[ToolBar]\nName_0=|\nCommand_0=|\nName_1=Go\nCommand_1=View:Up\n");
    f.close();
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
    m_frame->ApplySettings();
    QCOMPARE(m_frame->ToolCommands().GetSize(), 2);
    // Entry 0, written as "|", loads as a separator and takes 39001, which leaves 39002 for "Go".
    QCOMPARE(m_frame->CommandToolBar()->Buttons().value(0)->CommandId(), 39002);
}

void TestCommandToolBar::clickWithoutFrame()
{
    // Only messages added after this point are compared.
    const qsizetype shown = m_messages->Texts().size();
    // A bar that no frame made.
    CToolCommandManager manager;
    manager.Add(CToolCommand("A", {"View:Copy"}, {}, {}));
    CCommandToolBar bar;
    bar.FillCommandToolBar(manager);
    // The frame from init still exists, but this bar isn't its own: the click must report the
    // missing frame and send no command.
    bar.Buttons()[0]->trigger();
    QCOMPARE(m_factory->Log().Of("command"), QStringList());
    QCOMPARE(m_messages->Texts().mid(shown), QStringList{"MainFrame is not created"});
}

QTEST_MAIN(TestCommandToolBar)
#include "tst_commandtoolbar.moc"
