// The restore of the last run, the closed-tab history and the exit sequence,
// on a real main frame whose views are fakes.
#include "app/CLastRun.h"
#include "app/CMainFrame.h"
#include "app/CMainMenu.h"
#include "app/CWindowLayout.h"
#include "bars/CMFCStatusBarEx.h"
#include "platform/CApplicationLook.h"
#include "platform/CIniFile.h"
#include "platform/CKeyState.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTabArrangement.h"
#include "support/CTabFolders.h"
#include "support/CTestProgramFolder.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

namespace {
// The expected message for a path that can't be opened, spelled out here so that a change of
// wording in the program makes the test fail.
QString notOpened(const QString &path)
{
    return QString::fromUtf8(
        "[%1]を開くことができませんでした。\n\n存在しないパスの可能性があります。")
        .arg(path);
}
} // namespace

// Each test gets a fresh program folder, message recorder, view factory and frame. NewFrame()
// replaces just the frame and the recorder, so a second frame finds the files and settings the
// first one left, which is how a restart is played. Arrangements are compared as text: "x:[c]
// *g:[a],b" is a group x showing c and the active group g showing a, with b behind it.
class TestLastRun : public QObject
{
    Q_OBJECT

    CTabFolders m_dir;
    // The order matters if a test object is destroyed with these still set: members go in reverse,
    // so the frame goes before the factory it was given as a bare pointer.
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;

    // Looked up at each call, because NewFrame() replaces the frame and a kept pointer would
    // dangle.
    CFrameTabs *Tabs() const { return m_frame->Tabs(); }
    CLastRun &LastRun() const { return m_frame->LastRun(); }
    QString Arrangement() const { return CTabArrangement::Of(Tabs()); }
    QString Path(const QString &name) const { return m_dir.FilePath(name); }
    CMainFrame &NewFrame()
    {
        // The old frame is destroyed before the new one is built; plain assignment would have both
        // alive for a moment. Deletions it put off with deleteLater() are then carried out, since
        // no event loop runs here to do it.
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_frame = std::make_unique<CMainFrame>(m_factory.get());
        // QVERIFY can't be used here: it returns without a value, and this method must return a
        // reference.
        if (!m_frame->Create())
            qFatal("frame creation failed");
        m_frame->show();
        // Only what the frame shows from here on counts (no plug-in here).
        m_messages.reset();
        // After the reset() above, so the old recorder's destructor has finished before the new
        // constructor runs. Answers set on the old recorder are gone, so a test must set them
        // after NewFrame().
        m_messages = std::make_unique<CMessageRecorder>();
        return *m_frame;
    }
    void WriteRestoreFile(const QByteArray &text)
    {
        // Opening a file for writing doesn't create its folder. The file is closed when the local
        // QFile goes out of scope, so a caller can restore from it at once.
        QDir().mkpath(m_program->SettingsFolder());
        QFile file(CLastRun::RestoreFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // "[GroupTab01]\nGroupTabName=g\nTab01=<dir>/a\n..." from "g:a,b h:c"; a
    // name after "=" is written as it stands.
    QByteArray RestoreText(const QString &arrangement) const
    {
        QByteArray text;
        int g = 0;
        // Empty text gives no section at all, and so an empty file.
        for (const QString &group : arrangement.split(u' ', Qt::SkipEmptyParts)) {
            // Empty parts are kept here: ":b" gives an empty name and the tab b, and "h:" a group
            // without tabs. A group without a colon would have no parts[1].
            const QStringList parts = group.split(u':');
            text += QStringLiteral("[GroupTab%1]\nGroupTabName=%2\n")
                        .arg(++g, 2, 10, QLatin1Char('0'))
                        .arg(parts[0])
                        .toUtf8();
            // Tab numbers start again in each group: "g:a,b h:c" gives Tab01 and Tab02 under
            // GroupTab01, then Tab01 under GroupTab02.
            int t = 0;
            for (const QString &name : parts[1].split(u',', Qt::SkipEmptyParts)) {
                const QString path = name.startsWith(u'=') ? name.mid(1) : Path(name);
                // The path is put in last, so a percent sign in it can't be taken for a
                // placeholder.
                text += QStringLiteral("Tab%1=%2\n")
                            .arg(++t, 2, 10, QLatin1Char('0'))
                            .arg(path)
                            .toUtf8();
            }
        }
        return text;
    }
    static QStringList LayoutKeys() { return CWindowLayout::SavedKeys(); }

private Q_SLOTS:
    // m_dir isn't renewed between tests, so a folder that one test adds and doesn't remove is
    // still there for the next.
    void initTestCase() { QVERIFY(m_dir.IsValid()); }

    void init()
    {
        // Stored settings outlive both the frame and the test, so they are cleared before the
        // first frame can read them.
        QSettings(QStringLiteral("Pallwick"), QStringLiteral("Kestrune")).clear();
        m_program = std::make_unique<CTestProgramFolder>();
        m_messages = std::make_unique<CMessageRecorder>();
        m_factory = std::make_unique<CFakeViewFactory>();
        NewFrame();
    }

    void cleanup()
    {
        // Hooks go first: the write hook of a test may refer to its local variables, which no
        // longer exist at this point.
        CKeyState::SetHook({});
        CIniFile::SetWriteHook({});
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checked after the pending deletions and before the factory goes, as the log belongs to
        // the factory. A view still alive here was leaked by the frame.
        QCOMPARE(m_factory->Log().Alive(), 0);
        m_factory.reset();
        m_messages.reset();
        m_program.reset();
    }

    void writerTakesTheOpenTabs()
    {
        CTabArrangement::Setup(Tabs(), m_dir, QStringLiteral("g:a,b h:"));
        // A tab whose window is no view is neither written nor counted.
        CViewTabFrame *third = CTabArrangement::AddGroup(Tabs(), m_dir, "", {"a"});
        third->Strip()->InsertTab(new QWidget, QStringLiteral("no view"), 0);
        CTabArrangement::AddGroup(Tabs(), m_dir, "i", {"c"});
        // The list still holds the empty group h, and the group with the foreign widget lists just
        // its one view.
        QCOMPARE(LastRun().CurrentGroups(),
            (QList<CRestoreFile::Group>{
                {"g", {Path("a"), Path("b")}}, {"h", {}}, {"", {Path("a")}}, {"i", {Path("c")}}}));
        m_frame->close();
        // The file leaves h out and gives it no number, so the sections run from 01 to 03. The
        // replacement adds the blank line that stands before each section except the first.
        QCOMPARE(QString::fromUtf8(m_program->ReadSettingsFile("KR_RESTORE.ini")),
            QString::fromUtf8(RestoreText(QStringLiteral("g:a,b :a i:c")))
                .replace(QStringLiteral("\n[GroupTab0"), QStringLiteral("\n\n[GroupTab0")));
    }

    void restoreOpensEachGroupAsANewGroupTab_data()
    {
        // "file" is the short form that RestoreText() expands, and "messages" counts the paths
        // that could not be opened.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<int>("messages");
        // The open group tab stays; the restored ones come after it, their
        // tabs unactivated (the strip shows its first one).
        QTest::newRow("two groups") << "g:a,b h:c"
                                    << "x:[c] g:[a],b *h:[c]" << 0;
        QTest::newRow("unnamed group") << "g:a :b i:c"
                                       << "x:[c] g:[a] :[b] *i:[c]" << 0;
        QTest::newRow("path naming nothing") << "g:a,missing,b"
                                             << "x:[c] *g:[a],b" << 1;
        // A group whose paths all fail leaves no empty group tab behind, yet each of its paths is
        // reported: two messages for h.
        QTest::newRow("every path fails") << "g:a h:missing,gone i:b"
                                          << "x:[c] g:[a] *i:[b]" << 2;
        QTest::newRow("file instead of a folder") << "g:f.txt,a"
                                                  << "x:[c] *g:[a]" << 1;
        QTest::newRow("relative text") << "g:=rel/a,a"
                                       << "x:[c] *g:[a]" << 1;
        // With nothing to restore, the open group stays the active one; in the other rows the last
        // restored group takes over.
        QTest::newRow("empty file") << ""
                                    << "*x:[c]" << 0;
    }
    void restoreOpensEachGroupAsANewGroupTab()
    {
        QFETCH(QString, file);
        QFETCH(QString, arrangement);
        QFETCH(int, messages);
        CTabArrangement::Setup(Tabs(), m_dir, QStringLiteral("x:c"));
        WriteRestoreFile(RestoreText(file));
        QSignalSpy finished(&LastRun(), &CLastRun::RestoreFinished);
        m_frame->MainMenu()->Action(41021)->trigger();
        // None of these folders waits for a mount, so the restore has ended by the time trigger()
        // returns.
        QCOMPARE(finished.size(), 1);
        // Carries out pending deletions, so that the arrangement is read from what remains.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Arrangement(), arrangement);
        QCOMPARE(m_messages->Texts().size(), messages);
        if (messages)
            QVERIFY(m_messages->Texts()[0].startsWith(u'['));
        // Drawing is on again everywhere.
        for (CViewTabFrame *group : Tabs()->Groups())
            QVERIFY(group->updatesEnabled());
    }

    void messageNamesThePath()
    {
        WriteRestoreFile(RestoreText(QStringLiteral("g:missing,a")));
        LastRun().Restore(false);
        QCOMPARE(m_messages->Texts(), QStringList{notOpened(Path("missing"))});
    }

    // Restored groups are not merged with open ones of the same name, and folders already open are
    // opened again. The mark of the active group is removed, as it doesn't matter here.
    void restoringTwiceAddsTheTabsTwice()
    {
        WriteRestoreFile(RestoreText(QStringLiteral("g:a,b")));
        LastRun().Restore(false);
        LastRun().Restore(false);
        QCOMPARE(Arrangement().remove(u'*'), QStringLiteral("g:[a],b g:[a],b"));
    }

    void restoreClosingTheCurrentTabs()
    {
        CTabArrangement::Setup(Tabs(), m_dir, QStringLiteral("x:c y:a"));
        WriteRestoreFile(RestoreText(QStringLiteral("g:a,b h:c")));
        m_frame->MainMenu()->Action(41024)->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Arrangement(), QStringLiteral("g:[a],b *h:[c]"));
        // The views of the closed group tabs are gone.
        QCOMPARE(m_factory->Log().Of(QStringLiteral("destroy")).size(), 2);
    }

    void restoreComesBackAfterTheNextStart()
    {
        // Names a user may give folders: commas, Japanese, a long path.
        QString longName;
        // Eight names of 249 letters with a slash each make 2000 characters, 1999 without the last
        // slash. The folder in front brings the path over 2000, while each single name stays under
        // the usual limit of 255 bytes.
        for (int i = 0; i < 8; ++i)
            longName += QString(249, QChar(u'a' + i)) + u'/';
        longName.chop(1);
        for (const QString &name : {QStringLiteral("x,y"), QString::fromUtf8("写真"), longName})
            QVERIFY(QDir().mkpath(Path(name)));
        QVERIFY(Path(longName).size() > 2000);
        CTabArrangement::AddGroup(Tabs(), m_dir, "g", {"a", "x,y"});
        CTabArrangement::AddGroup(
            Tabs(), m_dir, QString::fromUtf8("日本"), {QString::fromUtf8("写真"), longName});
        // Before the exit each group shows the tab added last; after the restore it shows its
        // first. "x,y" is one folder here, not two tabs.
        QCOMPARE(Arrangement(),
            QString::fromUtf8("g:a,[x,y] *日本:写真,[%1]").arg(longName.section(u'/', -1)));
        m_frame->close();
        NewFrame();
        LastRun().Restore(true);
        QCOMPARE(Arrangement(),
            QString::fromUtf8("g:[a],x,y *日本:[写真],%1").arg(longName.section(u'/', -1)));
        // The label holds only the last part of the path, so the whole folder is compared as well.
        QCOMPARE(Tabs()->Groups().last()->Strip()->GetView(1)->GetFolder(), m_dir.Item(longName));
        QVERIFY(m_messages->Texts().isEmpty());
    }

    void remoteLocationIsMountedFirst_data()
    {
        QTest::addColumn<bool>("mounted");
        QTest::addColumn<QString>("arrangement");
        // A failed mount drops b without a message, and c is still opened.
        QTest::newRow("mounted") << true << "*g:[a],b,c";
        QTest::newRow("mount failed") << false << "*g:[a],c";
    }
    void remoteLocationIsMountedFirst()
    {
        QFETCH(bool, mounted);
        QFETCH(QString, arrangement);
        // "remote-b" stands for a server folder that shows as b once mounted.
        CTabRestorer::Locations locations = CTabRestorer::SystemLocations(m_frame.get());
        // The old function is copied out before the member is replaced, so that the new one can
        // pass other paths on to it.
        const auto parse = locations.parse;
        locations.parse = [this, parse](const QString &path) {
            return path == Path("remote-b") ? std::optional(m_dir.Item("b")) : parse(path);
        };
        locations.needsMount = [this](const CItemIdList &item) { return item == m_dir.Item("b"); };
        std::function<void(bool)> answer;
        // Keeps the callback instead of calling it, so the test decides when and how the server
        // answers.
        locations.mount = [&answer](const CItemIdList &, std::function<void(bool)> done) {
            answer = std::move(done);
        };
        LastRun().SetLocations(locations);
        WriteRestoreFile(RestoreText(QStringLiteral("g:a,remote-b,c")));
        QSignalSpy finished(&LastRun(), &CLastRun::RestoreFinished);
        LastRun().Restore(false);
        // The window goes on while the server answers.
        QVERIFY(answer);
        QCOMPARE(finished.size(), 0);
        // c needs no mount but has to wait for b, which keeps the tabs in the order of the file.
        QCOMPARE(Arrangement(), QStringLiteral("*g:[a]"));
        QVERIFY(Tabs()->ActiveGroup()->updatesEnabled());
        QVERIFY(LastRun().IsRestoring());
        answer(mounted);
        // wait() counts only a signal that comes during the wait, so the restore has to go on from
        // the event loop and not inside answer().
        QVERIFY(finished.wait());
        QCOMPARE(Arrangement(), arrangement);
        QVERIFY(m_messages->Texts().isEmpty());
        QVERIFY(!LastRun().IsRestoring());
    }

    void groupOrFrameClosedWhileMounting()
    {
        CTabRestorer::Locations locations = CTabRestorer::SystemLocations(m_frame.get());
        // Here b is an ordinary folder that merely claims to need a mount, so parsing stays as it
        // is.
        locations.needsMount = [this](const CItemIdList &item) { return item == m_dir.Item("b"); };
        QList<std::function<void(bool)>> answers;
        locations.mount = [&answers](const CItemIdList &, std::function<void(bool)> done) {
            answers.append(std::move(done));
        };
        LastRun().SetLocations(locations);
        WriteRestoreFile(RestoreText(QStringLiteral("g:a,b,c h:c")));
        LastRun().Restore(false);
        QCOMPARE(answers.size(), 1);
        // The user closes the group tab meanwhile: the rest of it is dropped.
        Tabs()->CloseGroup(Tabs()->ActiveGroup());
        // The answer arrives for a group that is gone: b and c are given up, but the next group h
        // is still restored.
        answers[0](true);
        QTRY_VERIFY(!LastRun().IsRestoring());
        QCOMPARE(Arrangement(), QStringLiteral("*h:[c]"));

        // The frame goes while a mount is awaited.
        LastRun().Restore(false);
        QCOMPARE(answers.size(), 2);
        m_frame.reset();
        // Calls back into a restore whose frame no longer exists. Events are processed afterwards,
        // so that anything the late answer queued would run within this test.
        answers[1](true);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void closingDuringARestoreMessageAsksNothingMore()
    {
        CTabArrangement::Setup(Tabs(), m_dir, QStringLiteral("x:c"));
        WriteRestoreFile(RestoreText(QStringLiteral("g:missing,gone,a h:b")));
        int shown = 0;
        // Takes the place of the recorder's handling, because the frame must be closed from inside
        // the message box.
        CMessageBox::SetHook([&](const CMessageBox::Request &) {
            // A logout while the first message is open.
            if (++shown == 1)
                m_frame->CloseFromSignal();
            return QMessageBox::Ok;
        });
        LastRun().Restore(false);
        // The restore stops at the first message: "gone" is not reported, and neither a nor h is
        // opened.
        QCOMPARE(shown, 1);
        QVERIFY(!LastRun().IsRestoring());
        // The exit has replaced the file under the running restore. It now holds the tabs that
        // were open, with no trace of the half-restored group g.
        QCOMPARE(CRestoreFile::Read(CLastRun::RestoreFilePath()),
            (QList<CRestoreFile::Group>{{"x", {Path("c")}}}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Arrangement(), QStringLiteral("*x:[c]"));
    }

    void historyKeepsEachFolderOnce()
    {
        CClosedTabHistory &history = LastRun().History();
        for (const char *name : {"a", "b", "a", "c", "a"})
            history.Record(m_dir.Item(QString::fromLatin1(name)));
        // Oldest first. Recording a folder again moves it to the end: a, then a b, then b a, then
        // b a c, and at last b c a.
        QCOMPARE(history.Entries(), (QStringList{Path("b"), Path("c"), Path("a")}));
    }

    void historyForgetsGoneFolders()
    {
        const QString gone = Path("gone");
        QVERIFY(QDir().mkpath(gone));
        CClosedTabHistory &history = LastRun().History();
        history.Record(*CShellNamespace::PathToItem(gone));
        history.Record(m_dir.Item("a"));
        QCOMPARE(history.Entries(), (QStringList{gone, Path("a")}));
        QVERIFY(QDir(gone).removeRecursively());
        // Removing the folder changes nothing by itself; the next Record() is what drops the
        // entry.
        history.Record(m_dir.Item("b"));
        QCOMPARE(history.Entries(), (QStringList{Path("a"), Path("b")}));
    }

    void historyMenuListsTheNewestHundred()
    {
        CClosedTabHistory &history = LastRun().History();
        // The folders have to exist while the menu is built, since entries for gone folders are
        // left out.
        QTemporaryDir many;
        for (int i = 0; i < 120; ++i) {
            const QString path = many.filePath(QStringLiteral("R&D %1").arg(i));
            QVERIFY(QDir().mkpath(path));
            history.Record(path);
        }
        CMainMenu *menu = m_frame->MainMenu();
        QMenu *closed = menu->Menu(QString::fromUtf8("最近閉じたタブ(&T)"));
        // Opening the menu is what fills the list, so the signal is sent by hand without showing
        // anything.
        Q_EMIT menu->Menu(QString::fromUtf8("ファイル(&F)"))->aboutToShow();
        QVERIFY(closed->isEnabled());
        const QList<QAction *> items = menu->DynamicActions(40500, 40599);
        // 120 folders were recorded but there are only 100 ids, 40500 to 40599. The first item is
        // folder 119 and the last is 119 - 99 = 20.
        QCOMPARE(items.size(), 100);
        QCOMPARE(items.first()->data().toInt(), 40500);
        QCOMPARE(items.last()->data().toInt(), 40599);
        QCOMPARE(closed->actions().size(), 100);
        // Newest first, "&" shown as it is.
        QCOMPARE(items.first()->text(),
            QStringLiteral("R&&D 119  -  [ %1 ]").arg(many.filePath("R&&D 119")));
        QCOMPARE(items.last()->text(),
            QStringLiteral("R&&D 20  -  [ %1 ]").arg(many.filePath("R&&D 20")));
        // The placeholder text must not remain among real entries.
        for (QAction *item : closed->actions())
            QVERIFY(!item->text().contains(QString::fromUtf8("ダミー")));
    }

    void historyMenuSkipsGoneFoldersWithoutAnId()
    {
        CClosedTabHistory &history = LastRun().History();
        const QString gone = Path("gone2");
        QVERIFY(QDir().mkpath(gone));
        history.Record(m_dir.Item("a"));
        history.Record(gone);
        history.Record(m_dir.Item("b"));
        QVERIFY(QDir(gone).removeRecursively());
        // Nothing is recorded after the removal, so it is the building of the menu that has to
        // notice the gone folder.
        const QList<CMainMenu::Entry> entries = history.MenuEntries();
        QCOMPARE(entries.size(), 2);
        // Newest first, b has 40500 and a follows with 40501. The gone folder uses up no id, so
        // 40502 stands for nothing.
        QCOMPARE(entries[1].id, 40501);
        QCOMPARE(history.PathFor(40501), Path("a"));
        QCOMPARE(history.PathFor(40502), QString());
    }

    void reopeningFollowsTheModifierKeys_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<QString>("arrangement");
        // A plain click opens the folder in the active group and shows it, Shift gives it a group
        // tab of its own, and Shift with Ctrl adds it to the active group without showing it.
        QTest::newRow("plain click") << 0 << "*x:c,[b]";
        QTest::newRow("shift") << int(Qt::ShiftModifier) << "x:[c] *b:[b]";
        QTest::newRow("shift ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier) << "*x:[c],b";
    }
    void reopeningFollowsTheModifierKeys()
    {
        QFETCH(int, keys);
        QFETCH(QString, arrangement);
        CTabArrangement::Setup(Tabs(), m_dir, QStringLiteral("x:c"));
        LastRun().History().Record(m_dir.Item("b"));
        // Recorded after b, so a gets 40500 and b gets 40501, the id triggered below.
        LastRun().History().Record(m_dir.Item("a"));
        Q_EMIT m_frame->MainMenu()->Menu(QString::fromUtf8("ファイル(&F)"))->aboutToShow();
        // The keys are captured by value, because the hook stays set until cleanup(), when this
        // function's variables are gone.
        CKeyState::SetHook([keys] { return Qt::KeyboardModifiers(keys); });
        m_frame->MainMenu()->DynamicActions(40501, 40501).value(0)->trigger();
        QCOMPARE(Arrangement(), arrangement);
        // The entry stays.
        QCOMPARE(LastRun().History().Entries().size(), 2);
        // An id the last menu did not give opens nothing.
        m_frame->OnCommand(40599);
        QCOMPARE(Arrangement(), arrangement);
    }

    void saveLayoutSwitch()
    {
        CMainMenu *menu = m_frame->MainMenu();
        QAction *item = menu->Action(41027);
        QWidget *button = m_frame->StatusBar()->Pane(7);
        const QString turnOff = QString::fromUtf8("終了時にウィンドウの位置を保存しない");
        const QString turnOn = QString::fromUtf8("終了時にウィンドウの位置を保存する");
        QVERIFY(item->isEnabled());
        QVERIFY(menu->Action(41021)->isEnabled());
        QVERIFY(menu->Action(41024)->isEnabled());
        QVERIFY(item->isChecked());
        // The tooltip names what a click would do, so it is the opposite of the current state.
        QCOMPARE(button->toolTip(), turnOff);
        QSignalSpy changed(&LastRun(), &CLastRun::SaveLayoutChanged);
        item->trigger();
        QVERIFY(!LastRun().SavesLayout());
        Q_EMIT menu->Menu(QString::fromUtf8("ファイル(&F)"))->aboutToShow();
        QVERIFY(!item->isChecked());
        QCOMPARE(button->toolTip(), turnOn);
        // The status-bar button does what the menu item does.
        m_frame->OnCommand(109);
        QVERIFY(LastRun().SavesLayout());
        // The check mark is right although the menu wasn't opened again after the button's
        // command.
        QVERIFY(item->isChecked());
        QCOMPARE(button->toolTip(), turnOff);
        QCOMPARE(changed.size(), 2);
        // Each start begins with the switch on.
        LastRun().ToggleSaveLayout();
        NewFrame();
        // The switch was off when the old frame went, so this shows that its state is not carried
        // over.
        QVERIFY(LastRun().SavesLayout());
        QCOMPARE(m_frame->StatusBar()->Pane(7)->toolTip(), turnOff);
    }

    void statusBarButtonsRestore()
    {
        CTabArrangement::Setup(Tabs(), m_dir, QStringLiteral("x:c"));
        WriteRestoreFile(RestoreText(QStringLiteral("g:a")));
        m_frame->OnCommand(106);
        QCOMPARE(Arrangement(), QStringLiteral("x:[c] *g:[a]"));
        // Reads the same file a second time: a restore doesn't use it up. 106 kept the open
        // groups, while 107 closes both x and the g restored before.
        m_frame->OnCommand(107);
        QCOMPARE(Arrangement(), QStringLiteral("*g:[a]"));
    }

    void exitSequence_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("layoutKept");
        QTest::newRow("switch on") << true << int(QMessageBox::Yes) << false << true;
        QTest::newRow("off, Yes") << false << int(QMessageBox::Yes) << true << false;
        // No doesn't cancel the exit. The frame still closes, but the layout is kept as if the
        // switch were on.
        QTest::newRow("off, No") << false << int(QMessageBox::No) << true << true;
    }
    void exitSequence()
    {
        QFETCH(bool, switchOn);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, layoutKept);
        // Stored beforehand to show that clearing the layout leaves this setting alone.
        CApplicationLook::WriteStored(216);
        // An earlier run's layout.
        m_frame->close();
        NewFrame();
        // Without a layout from an earlier run, the row that expects it to be cleared would prove
        // nothing.
        QVERIFY(!LayoutKeys().isEmpty());
        CTabArrangement::Setup(Tabs(), m_dir, QStringLiteral("g:a"));
        if (!switchOn)
            LastRun().ToggleSaveLayout();
        m_messages->Answer(QMessageBox::StandardButton(answer));
        QVERIFY(m_frame->close());
        QCOMPARE(
            m_messages->Texts(), asked ? QStringList{CLastRun::ExitQuestionText()} : QStringList());
        QCOMPARE(!LayoutKeys().isEmpty(), layoutKept);
        QCOMPARE(CApplicationLook::ReadStored(), 216);
        // The tabs are written in every row; the switch concerns only the layout.
        QCOMPARE(CRestoreFile::Read(CLastRun::RestoreFilePath()),
            (QList<CRestoreFile::Group>{{"g", {Path("a")}}}));
    }

    // exitSequence() compares with ExitQuestionText() itself and wouldn't notice a changed
    // wording, so the text is spelled out here.
    void exitQuestionText()
    {
        QCOMPARE(CLastRun::ExitQuestionText(),
            QString::fromUtf8(
                "ウィンドウの位置などの情報を保存しない設定になっています。\n以前の保存"
                "情報もクリアされます。\n\n保存せず終了してよろしいですか？"));
    }

    void terminationDuringTheQuestionAnswersNo()
    {
        CTabArrangement::Setup(Tabs(), m_dir, QStringLiteral("g:a"));
        LastRun().ToggleSaveLayout();
        int restoreWrites = 0;
        // Counts writes of the restore file and returns true so that each write goes ahead.
        CIniFile::SetWriteHook([&](const QString &target) {
            restoreWrites += target.endsWith(QStringLiteral("KR_RESTORE.ini"));
            return true;
        });
        int asked = 0;
        CMessageBox::SetHook([&](const CMessageBox::Request &) {
            ++asked;
            // The signal arrives while the question is open; the click after
            // it does not count.
            m_frame->CloseFromSignal();
            return QMessageBox::Yes;
        });
        m_frame->close();
        // The close from the signal runs inside the question of the first close. It must not ask
        // again, and the two together must write the tabs only once.
        QCOMPARE(asked, 1);
        QCOMPARE(restoreWrites, 1);
        // Yes would have left no layout, so its presence shows that the late click was ignored.
        QVERIFY(!LayoutKeys().isEmpty());
        QVERIFY(QFile::exists(CLastRun::RestoreFilePath()));
    }

    // With nobody there to answer, the exit goes the way of No: layout and tabs are both saved
    // despite the switch.
    void terminationDoesNotAsk()
    {
        LastRun().ToggleSaveLayout();
        m_frame->CloseFromSignal();
        QVERIFY(m_messages->Texts().isEmpty());
        QVERIFY(!LayoutKeys().isEmpty());
        QVERIFY(QFile::exists(CLastRun::RestoreFilePath()));
    }

    void failedRestoreFileIsReported()
    {
        // Returning false makes the write fail, for this one file only.
        CIniFile::SetWriteHook(
            [](const QString &target) { return !target.endsWith("KR_RESTORE.ini"); });
        m_frame->close();
        QCOMPARE(m_messages->Texts(),
            QStringList{QString::fromUtf8("前回終了時のタブを保存できませんでした。\n")
                + CLastRun::RestoreFilePath()});
    }

    void layoutComesBackAtTheNextStart()
    {
        m_frame->resize(900, 600);
        m_frame->ToolBar(230)->show();
        const bool treeHidden = m_frame->Pane(221)->isHidden();
        // Turned to the opposite of its starting state, so a frame that merely comes up with its
        // defaults can't pass.
        m_frame->Pane(221)->setHidden(!treeHidden);
        m_frame->close();
        NewFrame();
        QCOMPARE(m_frame->size(), QSize(900, 600));
        // isVisible() is true only inside a shown window, which NewFrame() sees to. Tool bar 231
        // was not touched and shows that not every bar is switched on.
        QVERIFY(m_frame->ToolBar(230)->isVisible());
        QVERIFY(!m_frame->ToolBar(231)->isVisible());
        QCOMPARE(m_frame->Pane(221)->isHidden(), !treeHidden);
    }

    // Relies on init() having cleared the stored settings before the frame was created.
    void firstStartKeepsTheDefaultSize() { QCOMPARE(m_frame->size(), QSize(1024, 700)); }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestLastRun)
#include "tst_lastrun.moc"
