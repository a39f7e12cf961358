// KR_NEEDS_PROGRAM
#include "support/CProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

// The real program with the real view plug-in: the view's calls reach the
// program's exported functions and its shell browser.
class TestHostCalls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void viewReachesTheHost();
};

void TestHostCalls::viewReachesTheHost()
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    QTemporaryDir folders;
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    const QString shown = QDir(folders.path()).filePath("shown");
    QVERIFY(QDir().mkpath(shown + "/sub"));

    CProgramRun run;
    QVERIFY(run.IsValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("QT_LOGGING_RULES", "kr.host.info=true;kr.tabs.info=true");
    run.Process().setProcessEnvironment(env);
    run.Process().setProcessChannelMode(QProcess::MergedChannels);
    run.Start({shown});

    // The first activation of the view takes the shell browser.
    QVERIFY2(run.WaitForOutput(QStringLiteral("host GetShellBrowser")), qPrintable(run.Output()));
    // The list counts its items into the third status pane through it.
    QVERIFY2(run.WaitForOutput(QStringLiteral("host SetStatusPaneText 2 \"0 / 1\"")),
        qPrintable(run.Output()));
    // The view reports its folder as it goes with the window.
    QCOMPARE(run.Terminate(SIGTERM), 0);
    const QString log = run.Output();
    QVERIFY2(log.contains(QStringLiteral("host CloseView")), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("off the user-interface thread")), qPrintable(log));
}

QTEST_GUILESS_MAIN(TestHostCalls)
#include "tst_hostcalls.moc"
