// KR_NEEDS_PROGRAM
#include "support/CProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

// The real program with the real view plug-in, beside plug-in files that are
// not plug-ins: it starts, loads KRView and shows the folder it was given.
class TestKRViewOpen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensTheFolderInAView();
};

void TestKRViewOpen::opensTheFolderInAView()
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    QTemporaryDir folders;
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    const QString shown = QDir(folders.path()).filePath("見る");
    QVERIFY(QDir().mkpath(shown + "/sub"));
    QFile file(shown + "/a.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    CProgramRun run;
    QVERIFY(run.IsValid());
    QFile junk(run.ProgramFolder() + "junk.krpi");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    for (int i = 0; i < 512; ++i)
        junk.putChar(char(QRandomGenerator::global()->generate()));
    junk.close();
    const QString noExports = QCoreApplication::applicationDirPath() + "/fixtures/noexports.so";
    QVERIFY2(QFile::copy(noExports, run.ProgramFolder() + "aaa.krpi"), qPrintable(noExports));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("QT_LOGGING_RULES", "kr.tabs.info=true");
    run.Process().setProcessEnvironment(env);
    run.Process().setProcessChannelMode(QProcess::MergedChannels);
    run.Start({shown});

    // A tab exists only when the plug-in made a view for it.
    run.WaitForOutput(QStringLiteral("tabs groups="));
    QCOMPARE(run.Terminate(SIGTERM), 0);
    const QString log = run.Output();
    QVERIFY2(log.contains(QStringLiteral("tabs groups=1 group=見る tabs=見る active=見る")),
        qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("プラグインをロードできませんでした")), qPrintable(log));
    // The plug-in was initialised and terminated: it saved its settings.
    QVERIFY(QFile::exists(run.SettingsFolder() + "KRView.ini"));
}

QTEST_GUILESS_MAIN(TestKRViewOpen)
#include "tst_krviewopen.moc"
