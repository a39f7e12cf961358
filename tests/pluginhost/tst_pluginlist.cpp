/*
 * Runs the plug-in list against real shared libraries copied into temporary folders. The fixtures
 * write their calls to a log file named by an environment variable, and the tests compare that log
 * with the expected order of loading, view creation and unloading. MakeFolder() prepares a folder,
 * ScanPlugins() loads it and TakeLog() reads and empties the log, so each check sees only what
 * happened since the last one. The final test repeats the cycle through the main frame.
 */
#include "app/CMainFrame.h"
#include "platform/CPopupMenu.h"
#include "pluginhost/CPluginList.h"
#include "pluginhost/CViewPlugin.h"
#include "shellkit/CPluginView.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

// Files of a program folder: name -> fixture variant ("good", "init0", ...),
// "random" for bytes that are no library, "folder" for a directory.
using FolderSpec = QList<QPair<QString, QString>>;
// Makes the type known to Qt's meta-type system, which test columns and QFETCH rely on.
Q_DECLARE_METATYPE(FolderSpec)

class TestPluginList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void scan_data();
    void scan();
    void idsEndWithTheFrameRange();
    void defaultPlugin_data();
    void defaultPlugin();
    void createView();
    void chooser();
    void unloadAfterViews();
    void frameScansAndUnloads();

private:
    void MakeFolder(const QString &folder, const FolderSpec &spec);
    QStringList TakeLog();

    // Holds the logs, apart from the scanned folders, so a log never appears among the files of a
    // scan.
    QTemporaryDir m_temp;
    QString m_log;
};

void TestPluginList::init()
{
    m_log = m_temp.filePath(QStringLiteral("log-%1").arg(QTest::currentTestFunction()));
    // The name holds the test function but not the data row, so rows share one path and each has
    // to start without the previous row's lines.
    QFile::remove(m_log);
    // Must be set before a scan, since the fixtures already log their InitializeDLL call while
    // they are loaded.
    qputenv("KR_FIXTURE_LOG", QFile::encodeName(m_log));
}

void TestPluginList::cleanup()
{
    // The chooser hook captures locals of its test, so it must not outlive that test, even after a
    // failed check.
    CPopupMenu::SetHook({});
}

void TestPluginList::MakeFolder(const QString &folder, const FolderSpec &spec)
{
    QVERIFY(QDir().mkpath(folder));
    for (const auto &[name, variant] : spec) {
        const QString path = folder + u'/' + name;
        if (variant == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (variant == "random") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray bytes;
            // A fixed formula gives the same bytes in each run: the first is 13, the second (7919
            // + 13) & 0xFF = 252.
            for (int i = 0; i < 4096; ++i)
                bytes.append(char((i * 7919 + 13) & 0xFF));
            file.write(bytes);
        } else {
            // One library serves under many names. The log lines start with the copy's file name,
            // so equal variants can be told apart.
            QVERIFY2(QFile::copy(QStringLiteral(KR_FIXTURE_DIR "/") + variant + ".so", path),
                qPrintable(variant));
        }
    }
}

QStringList TestPluginList::TakeLog()
{
    QFile file(m_log);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Removing the file makes the next call start from nothing. If no plug-in has logged since,
    // the file is missing and the list is empty.
    file.remove();
    return lines;
}

void TestPluginList::scan_data()
{
    QTest::addColumn<FolderSpec>("spec");
    QTest::addColumn<QStringList>("loaded"); // names in load order, ids from 32800
    QTest::addColumn<QStringList>("log");

    // b is asked once and refuses, so it gets neither GetCommandStrings nor TerminationDLL. It
    // uses up no id either: c follows a with 32801.
    QTest::newRow("refusing InitializeDLL between two good ones")
        << FolderSpec{{"a.krpi", "good"}, {"b.krpi", "init0"}, {"c.krpi", "good"}}
        << QStringList{"a.krpi", "c.krpi"}
        << QStringList{"a.krpi InitializeDLL", "a.krpi GetCommandStrings", "b.krpi InitializeDLL",
               "c.krpi InitializeDLL", "c.krpi GetCommandStrings"};
    QTest::newRow("no CreateView: skipped after its TerminationDLL")
        << FolderSpec{{"a.krpi", "nocreate"}, {"b.krpi", "good"}} << QStringList{"b.krpi"}
        << QStringList{"a.krpi InitializeDLL", "a.krpi TerminationDLL views=0",
               "b.krpi InitializeDLL", "b.krpi GetCommandStrings"};
    QTest::newRow("no TerminationDLL still loads")
        << FolderSpec{{"a.krpi", "noterm"}} << QStringList{"a.krpi"}
        << QStringList{"a.krpi InitializeDLL", "a.krpi GetCommandStrings"};
    // The directory d.krpi has a matching name but cannot be loaded, while f.krpi.bak and g.so are
    // good libraries with the wrong ending. Only e may leave lines in the log.
    QTest::newRow("files that are no plug-in")
        << FolderSpec{{"a.krpi", "random"}, {"b.krpi", "noexports"}, {"c.krpi", "unresolved"},
               {"d.krpi", "folder"}, {"e.krpi", "good"}, {"f.krpi.bak", "good"}, {"g.so", "good"}}
        << QStringList{"e.krpi"} << QStringList{"e.krpi InitializeDLL", "e.krpi GetCommandStrings"};
    // Capitals come before small letters, so A.KRPI precedes a.krpi. The row needs a file system
    // that keeps the two names apart.
    QTest::newRow("name order by code unit, extension in any case")
        << FolderSpec{{"b.krpi", "good"}, {"a.krpi", "good"}, {"A.KRPI", "good"}}
        << QStringList{"A.KRPI", "a.krpi", "b.krpi"}
        << QStringList{"A.KRPI InitializeDLL", "A.KRPI GetCommandStrings", "a.krpi InitializeDLL",
               "a.krpi GetCommandStrings", "b.krpi InitializeDLL", "b.krpi GetCommandStrings"};
    QTest::newRow("nothing to load")
        << FolderSpec{{"a.krpi", "init0"}} << QStringList{} << QStringList{"a.krpi InitializeDLL"};
}

void TestPluginList::scan()
{
    QFETCH(FolderSpec, spec);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, log);
    QTemporaryDir folder;
    MakeFolder(folder.path(), spec);

    CPluginList plugins;
    // The scan reports success when at least one plug-in was loaded, even if others were refused.
    // The settings file named here does not exist.
    QCOMPARE(plugins.ScanPlugins(folder.path(), folder.filePath("none.ini")), !loaded.isEmpty());
    QCOMPARE(TakeLog(), log);
    QStringList names;
    plugins.PluginNames(names);
    QCOMPARE(names, loaded);
    for (int i = 0; i < plugins.Count(); ++i) {
        // Ids follow the position in the list without gaps, so the second plug-in has 32801, and
        // looking up that id must lead back to it.
        QCOMPARE(plugins.At(i)->CommandId(), CPluginList::kFirstCommandId + unsigned(i));
        QCOMPARE(plugins.At(i)->CommandNames(), (QStringList{"Fixture:One", "Fixture:Two"}));
        QCOMPARE(plugins.FindByCommandId(plugins.At(i)->CommandId()), plugins.At(i));
    }
    QCOMPARE(plugins.AllCommandNames().size(), 2 * loaded.size());

    plugins.UnloadAll();
    QStringList terminated;
    for (const QString &name : loaded) {
        // A "noterm" plug-in is loaded but has nothing to call at the end, so it adds no expected
        // line.
        if (spec.contains({name, "good"}))
            terminated.append(name + " TerminationDLL views=0");
    }
    QCOMPARE(TakeLog(), terminated);
    QCOMPARE(plugins.Count(), 0);
}

void TestPluginList::idsEndWithTheFrameRange()
{
    // The frame routes 32800 to 32899 only: a plug-in beyond would get an id
    // whose menu item does nothing.
    QTemporaryDir folder;
    FolderSpec spec;
    // The loop runs up to and including the limit, which makes one file too many. Three digits
    // keep name order equal to number order, so p100 is the one left out.
    for (int i = 0; i <= CPluginList::kMaxPlugins; ++i)
        spec.append({QString::asprintf("p%03d.krpi", i), "noterm"});
    MakeFolder(folder.path(), spec);
    CPluginList plugins;
    QVERIFY(plugins.ScanPlugins(folder.path(), folder.filePath("none.ini")));
    QCOMPARE(plugins.Count(), CPluginList::kMaxPlugins);
    // The limit is 100 plug-ins: 32800 + 99 = 32899.
    QCOMPARE(plugins.At(CPluginList::kMaxPlugins - 1)->CommandId(), 32899u);
    QCOMPARE(plugins.At(CPluginList::kMaxPlugins - 1)->Name(), QString("p099.krpi"));
    // The surplus plug-in must not even be initialised, as it could never be used or terminated.
    QVERIFY(!TakeLog().contains("p100.krpi InitializeDLL"));
}

void TestPluginList::defaultPlugin_data()
{
    QTest::addColumn<QByteArray>("ini");
    // The two results differ when no default is found: DefaultPlugin() is null, while
    // SelectPlugin(nullptr) falls back to the first in the list.
    QTest::addColumn<QString>("expectedDefault"); // empty: none
    QTest::addColumn<QString>("selected");

    // The list order is KRView.krpi, krview.KRPI, other.krpi. The setting matches the first two
    // when case is ignored, and the second is taken.
    QTest::newRow("two case variants: the later wins")
        << QByteArray("[Plugin]\nDefaultPlugin=krview.krpi\n") << "krview.KRPI"
        << "krview.KRPI";
    QTest::newRow("case of the setting ignored")
        << QByteArray("[Plugin]\nDefaultPlugin=OTHER.KRPI\n") << "other.krpi"
        << "other.krpi";
    QTest::newRow("empty: the first") << QByteArray("[Plugin]\nDefaultPlugin=\n") << ""
                                      << "KRView.krpi";
    QTest::newRow("unknown: the first") << QByteArray("[Plugin]\nDefaultPlugin=gone.krpi\n") << ""
                                        << "KRView.krpi";
    QTest::newRow("no file: the first") << QByteArray() << ""
                                        << "KRView.krpi";
}

void TestPluginList::defaultPlugin()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, expectedDefault);
    QFETCH(QString, selected);
    QTemporaryDir folder;
    MakeFolder(
        folder.path(), {{"other.krpi", "good"}, {"krview.KRPI", "good"}, {"KRView.krpi", "good"}});
    const QString settings = folder.filePath("Kestrune.ini");
    // The row without settings writes no file at all, which differs from a file with an empty
    // value.
    if (!ini.isEmpty()) {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }

    CPluginList plugins;
    QVERIFY(plugins.ScanPlugins(folder.path(), settings));
    QCOMPARE(
        plugins.DefaultPlugin() ? plugins.DefaultPlugin()->Name() : QString(), expectedDefault);
    QCOMPARE(plugins.SelectPlugin(nullptr)->Name(), selected);
    // A plug-in named by the caller goes before the default.
    QCOMPARE(plugins.SelectPlugin(plugins.At(2)), plugins.At(2));

    // The settings sheet changes the default while the program runs.
    plugins.ChooseDefaultPlugin("KRVIEW.KRPI");
    // The same rule as at start-up: of the two case variants the later one, at index 1, is chosen.
    QCOMPARE(plugins.DefaultPlugin(), plugins.At(1));
    plugins.ChooseDefaultPlugin(QString());
    QCOMPARE(plugins.DefaultPlugin(), nullptr);
}

void TestPluginList::createView()
{
    QTemporaryDir folder;
    MakeFolder(folder.path(), {{"a.krpi", "createfail"}, {"b.krpi", "good"}});
    CPluginList plugins;
    QVERIFY(plugins.ScanPlugins(folder.path(), folder.filePath("none.ini")));
    // Discards the lines of the scan so that the next check sees only the view calls.
    TakeLog();
    // Declared after the list and so destroyed before it: the strip takes its child view along
    // while the plug-in's code is still loaded.
    QWidget strip;

    // A view whose window cannot be made is gone again, and no tab is added.
    QCOMPARE(plugins.CreateView(&strip, plugins.At(0)), nullptr);
    QCOMPARE(TakeLog(), (QStringList{"a.krpi CreateView", "a.krpi Create", "a.krpi ~View"}));

    CPluginView *view = plugins.CreateView(&strip, plugins.At(1));
    QVERIFY(view);
    QCOMPARE(view->parentWidget(), &strip);
    // The view has to be embedded in the strip, not a top-level window of its own.
    QVERIFY(!view->isWindow());
    QCOMPARE(TakeLog(), (QStringList{"b.krpi CreateView", "b.krpi Create"}));

    CPluginList none;
    QCOMPARE(none.CreateView(&strip), nullptr);
}

void TestPluginList::chooser()
{
    QTemporaryDir folder;
    MakeFolder(folder.path(), {{"R&D.krpi", "good"}, {"b.krpi", "good"}});
    CPluginList plugins;
    QVERIFY(plugins.ScanPlugins(folder.path(), folder.filePath("none.ini")));

    QStringList texts;
    QList<unsigned> ids;
    // Stands in for the user: it records the menu entries and picks the second, which must lead to
    // the plug-in at index 1.
    CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
        for (QAction *action : menu.actions()) {
            texts.append(action->text());
            ids.append(action->data().toUInt());
        }
        return menu.actions().value(1);
    });
    QCOMPARE(plugins.ChoosePluginInteractively(nullptr), plugins.At(1));
    // The ampersand is doubled because a menu would take a single one as a shortcut mark and not
    // show it.
    QCOMPARE(texts, (QStringList{"R&&D.krpi", "b.krpi"}));
    QCOMPARE(ids, (QList<unsigned>{32800, 32801}));

    // No action stands for a menu closed without a choice, which must give null and not the
    // default plug-in.
    CPopupMenu::SetHook([](QMenu &) -> QAction * { return nullptr; });
    QCOMPARE(plugins.ChoosePluginInteractively(nullptr), nullptr);
}

void TestPluginList::unloadAfterViews()
{
    QTemporaryDir folder;
    MakeFolder(folder.path(), {{"a.krpi", "good"}, {"b.krpi", "noterm"}, {"c.krpi", "good"}});
    CPluginList plugins;
    QVERIFY(plugins.ScanPlugins(folder.path(), folder.filePath("none.ini")));
    // On the heap because it has to outlive UnloadAll() and be deleted at a chosen point
    // afterwards.
    auto *strip = new QWidget;
    QVERIFY(plugins.CreateView(strip, plugins.At(0)));
    QVERIFY(plugins.CreateView(strip, plugins.At(2)));
    CPluginView *pending = plugins.CreateView(strip, plugins.At(2));
    QVERIFY(pending);
    CPluginView *closed = plugins.CreateView(strip, plugins.At(1));
    // This view is gone before the unload, so the list must have forgotten it and must not delete
    // it again.
    delete closed;
    pending->deleteLater();
    TakeLog();

    // Views still alive (and one waiting for its deferred deletion) go first;
    // then every plug-in terminates in load order and sees no view left.
    plugins.UnloadAll();
    // Three views were left: one from a and two from c, with the pending one among them. b has no
    // TerminationDLL and so leaves no line.
    QCOMPARE(TakeLog(),
        (QStringList{"a.krpi ~View", "c.krpi ~View", "c.krpi ~View",
            "a.krpi TerminationDLL views=0", "c.krpi TerminationDLL views=0"}));
    // An empty strip proves that the pending view was deleted at once, without waiting for the
    // event loop.
    QVERIFY(strip->children().isEmpty());
    delete strip;
}

void TestPluginList::frameScansAndUnloads()
{
    {
        CTestProgramFolder program;
        CMessageRecorder messages;
        CMainFrame frame;
        QVERIFY(frame.Create());
        // With nothing to load, Create() still succeeds but tells the user once.
        QCOMPARE(messages.Texts(),
            QStringList{QString::fromUtf8("プラグインをロードできませんでした。\n")});
        QCOMPARE(frame.Plugins().Count(), 0);
    }
    {
        CTestProgramFolder program;
        MakeFolder(program.Path(), {{"a.krpi", "good"}, {"b.krpi", "random"}});
        program.WriteFile("Kestrune.ini", "[Plugin]\nDefaultPlugin=A.krpi\n");
        CMessageRecorder messages;
        auto *frame = new CMainFrame;
        QVERIFY(frame->Create());
        // One broken file beside a working plug-in is passed over without a message.
        QVERIFY(messages.Texts().isEmpty());
        QCOMPARE(frame->Plugins().Count(), 1);
        // The setting says A.krpi and the file is a.krpi, so the frame's own scan ignores case as
        // well.
        QCOMPARE(frame->Plugins().DefaultPlugin(), frame->Plugins().At(0));
        CPluginView *view = frame->Plugins().CreateView(frame);
        QVERIFY(view);
        // A view's last host calls (CloseView) must still find the frame.
        bool frameWhenViewWent = false;
        // The signal fires while the view is being destroyed, which is the moment at which the
        // frame must still be reachable.
        QObject::connect(view, &QObject::destroyed,
            [&] { frameWhenViewWent = CMainFrame::Instance() == frame; });
        TakeLog();
        delete frame;
        QVERIFY(frameWhenViewWent);
        // The order that deleting the frame must keep: its views first, then the plug-ins, which
        // count no view left.
        QCOMPARE(TakeLog(), (QStringList{"a.krpi ~View", "a.krpi TerminationDLL views=0"}));
        QVERIFY(messages.Texts().isEmpty());
    }
}

QTEST_MAIN(TestPluginList)
#include "tst_pluginlist.moc"
