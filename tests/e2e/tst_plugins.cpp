// KR_NEEDS_PROGRAM
#include "platform/CIniFile.h"
#include "support/CProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestPlugins : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void realPluginBindsAmongBrokenFiles();
};

// The real program with the real KRView.krpi, next to a file of random bytes,
// a library without the entry points and a probe plug-in that looks the host
// functions up the way KRView does.
void TestPlugins::realPluginBindsAmongBrokenFiles()
{
    CProgramRun run;
    QVERIFY(run.IsValid());
    const QString program = run.ProgramFolder();
    QVERIFY(QFile::copy(KR_FIXTURE_DIR "/probe.so", program + "probe.krpi"));
    QVERIFY(QFile::copy(KR_FIXTURE_DIR "/noexports.so", program + "library.krpi"));
    QFile random(program + "random.krpi");
    QVERIFY(random.open(QIODevice::WriteOnly));
    for (int i = 0; i < 8192; ++i)
        random.putChar(char((i * 2654435761u) >> 24));
    random.close();

    // Settings of an earlier run that KRView reads at start and rewrites at exit.
    QVERIFY(QDir().mkpath(run.SettingsFolder()));
    CIniFile colors;
    QVERIFY(colors.SetValue("Other", "keep", "1"));
    QVERIFY(colors.SetValue("ExtensionColor", "bad", "1,2,3"));
    QVERIFY(colors.SetValue("ExtensionColor", "txt", "001,002,003"));
    QVERIFY(colors.SaveAs(run.SettingsFolder() + "KRView.ini"));

    const QString probe = program + "probe.txt";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KR_PROBE_OUT", probe);
    // An instance of its own: another test's program must not receive this start.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    run.Process().setProcessEnvironment(env);
    run.Start();
    // The probe is written while the plug-ins load, after the program took
    // over termination signals: the signal ends it as a close does.
    QVERIFY(run.WaitForFile(probe));
    QCOMPARE(run.Terminate(SIGTERM), 0);

    QFile result(probe);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(result.readAll()).split(u'\n', Qt::SkipEmptyParts),
        (QStringList{"OpenNewTab 1", "OpenNewTabByMouse 1", "CloseTab 1", "AddView 1",
            "CloseView 1", "GetShellBrowser 1", "ChangeViewData 1", "KeyCommandExecute 1",
            "MouseGesture 1", "main 0", "_ZN10CMainFrame8InstanceEv 0"}));

    // KRView was initialised and terminated: the malformed colour is gone,
    // every state colour is written and the rest of the file is kept.
    const CIniFile saved(run.SettingsFolder() + "KRView.ini");
    QCOMPARE(saved.Value("Other", "keep"), QString("1"));
    QCOMPARE(saved.KeyNames("ExtensionColor"), QStringList{"txt"});
    QCOMPARE(saved.Value("ExtensionColor", "txt"), QString("001,002,003"));
    QCOMPARE(saved.KeyNames("StateColor").size(), 9);
    QCOMPARE(saved.Value("StateColor", "DefaultBackColor"), QString("255,255,255"));
    QVERIFY(QFile::exists(run.SettingsFolder() + "KRView_ViewSetting.ini"));
}

QTEST_GUILESS_MAIN(TestPlugins)
#include "tst_plugins.moc"
