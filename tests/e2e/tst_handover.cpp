// KR_NEEDS_PROGRAM
#include "support/CProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

// Two starts of the real program sharing a private runtime folder.
class TestHandOver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondStartHandsOverOnceSaved();
};

namespace {

QProcessEnvironment environment(const QString &runtime, const QString &config)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("QT_LOGGING_RULES", "kr.frame.openfolder.info=true");
    return env;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

void TestHandOver::secondStartHandsOverOnceSaved()
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    const QProcessEnvironment env = environment(runtime.path(), config.path());
    const QString socket = runtime.filePath("Kestrune.socket");
    const QString area = runtime.filePath("KestruneMapping");

    CProgramRun first;
    QVERIFY(first.IsValid());
    // A plug-in that makes plain views, so the folders become tabs.
    QVERIFY(QFile::remove(first.ProgramFolder() + "KRView.krpi"));
    QVERIFY(QFile::copy(KR_FIXTURE_DIR "/good.so", first.ProgramFolder() + "good.krpi"));
    // Shipped without "Singleton": start-up reads it as 0.
    QFile shipped(first.ProgramFolder() + "Kestrune.ini");
    QVERIFY(shipped.open(QIODevice::WriteOnly | QIODevice::Truncate));
    shipped.write("[Tab]\nWidth=0\n");
    shipped.close();
    first.Process().setProcessEnvironment(env);
    first.Process().setProcessChannelMode(QProcess::MergedChannels);
    first.Start();
    QVERIFY(first.WaitForFile(first.SettingsFolder() + "Kestrune.ini"));

    // A second start runs as an instance of its own; nothing is published.
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(first.ProgramFolder() + "Kestrune", {QDir::tempPath()});
    QVERIFY(second.waitForStarted(10000));
    QVERIFY(!second.waitForFinished(2000));
    QVERIFY(!QFile::exists(socket));
    QVERIFY(!QFile::exists(area));
    ::kill(pid_t(second.processId()), SIGTERM);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.Terminate(SIGTERM), 0);

    // The close saved "Singleton=1": now the first start publishes ...
    first.Start();
    QVERIFY(waitFor([&] { return QFile::exists(socket); }));
    QVERIFY(QFile::exists(area));

    // ... and a start from another folder hands three folders over and ends.
    QTemporaryDir elsewhere;
    for (const char *name : {"one", "two", "three"})
        QVERIFY(QDir(elsewhere.path()).mkdir(name));
    QProcess later;
    later.setProcessEnvironment(env);
    later.setWorkingDirectory(elsewhere.path());
    later.start(first.ProgramFolder() + "Kestrune",
        {"one", elsewhere.filePath("two"), "./three/", "missing"});
    QVERIFY(later.waitForFinished(15000));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);

    QCOMPARE(first.Terminate(SIGTERM), 0);
    const QString log = QString::fromUtf8(first.Process().readAll());
    QStringList opened;
    for (const QString &line : log.split(u'\n')) {
        const qsizetype at = line.indexOf("open-folder ");
        if (at >= 0)
            opened.append(line.mid(at + 12));
    }
    const QString base = QDir(elsewhere.path()).canonicalPath();
    // Each one became a folder tab (the first one in a new, active group tab).
    QCOMPARE(opened,
        (QStringList{base + "/one activate=1 newGroup=1 opened=1",
            base + "/two activate=0 newGroup=0 opened=1",
            base + "/three activate=0 newGroup=0 opened=1"}));
    // Closing let go of the socket and the area.
    QVERIFY(!QFile::exists(socket));
    QVERIFY(!QFile::exists(area));
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
