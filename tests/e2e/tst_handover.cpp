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
    void init();
    void secondStartHandsOverOnceSaved();
    void busyReceiverGetsEachFolderOnce();
    void folderNameThatIsNotUtf8();

private:
    // A program folder with single-instance on and a plug-in of plain views,
    // whose starts share a private runtime folder.
    bool Prepare(CProgramRun &first);
    bool WaitListening();
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_config;
    QProcessEnvironment m_env;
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

// The folders the open-folder log lines name, with their outcome.
QStringList openedFolders(const QString &log)
{
    QStringList opened;
    for (const QString &line : log.split(u'\n')) {
        const qsizetype at = line.indexOf("open-folder ");
        if (at >= 0)
            opened.append(line.mid(at + 12));
    }
    return opened;
}

// A start whose arguments are given as shell words, so that they may hold
// bytes that are not UTF-8 (QProcess would re-encode them).
void startWithShellWords(QProcess &process, const QString &program, const QString &words)
{
    process.start("/bin/sh", {"-c", "exec \"$0\" " + words, program});
}

} // namespace

void TestHandOver::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_config = std::make_unique<QTemporaryDir>();
    ::chmod(QFile::encodeName(m_runtime->path()).constData(), 0700);
    m_env = environment(m_runtime->path(), m_config->path());
}

bool TestHandOver::Prepare(CProgramRun &first)
{
    QFile::remove(first.ProgramFolder() + "KRView.krpi");
    QFile::copy(KR_FIXTURE_DIR "/good.so", first.ProgramFolder() + "good.krpi");
    QDir().mkpath(first.SettingsFolder());
    QFile settings(first.SettingsFolder() + "Kestrune.ini");
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    settings.write("[Singleton]\nSingleton=1\n");
    settings.close();
    first.Process().setProcessEnvironment(m_env);
    first.Process().setProcessChannelMode(QProcess::MergedChannels);
    return first.IsValid();
}

bool TestHandOver::WaitListening()
{
    return waitFor([&] { return QFile::exists(m_runtime->filePath("Kestrune.socket")); });
}

void TestHandOver::busyReceiverGetsEachFolderOnce()
{
    CProgramRun first;
    QVERIFY(Prepare(first));
    first.Start();
    QVERIFY(WaitListening());
    QTemporaryDir folders;
    const QStringList names{"alpha", "beta"};
    for (const QString &name : names)
        QVERIFY(QDir(folders.path()).mkdir(name));

    // The running instance stops answering while two starts come.
    ::kill(pid_t(first.Process().processId()), SIGSTOP);
    QProcess later[2];
    for (int i = 0; i < 2; ++i) {
        later[i].setProcessEnvironment(m_env);
        later[i].setProcessChannelMode(QProcess::MergedChannels);
        later[i].start(first.ProgramFolder() + "Kestrune", {folders.filePath(names[i])});
        QVERIFY(later[i].waitForStarted(10000));
    }
    // The one whose turn came first gives up, says so and opens its folder
    // itself; the other waits for its turn meanwhile.
    QString output[2];
    int gaveUp = -1;
    QVERIFY(waitFor([&] {
        for (int i = 0; i < 2; ++i) {
            later[i].waitForReadyRead(10);
            output[i] += QString::fromUtf8(later[i].readAll());
            if (output[i].contains("does not answer"))
                gaveUp = i;
        }
        return gaveUp >= 0;
    }));
    ::kill(pid_t(first.Process().processId()), SIGCONT);
    const int other = 1 - gaveUp;
    QVERIFY(later[other].waitForFinished(20000));
    QCOMPARE(later[other].exitCode(), 0);
    QVERIFY(waitFor([&] {
        later[gaveUp].waitForReadyRead(10);
        output[gaveUp] += QString::fromUtf8(later[gaveUp].readAll());
        return output[gaveUp].contains("opened=1");
    }));
    ::kill(pid_t(later[gaveUp].processId()), SIGTERM);
    QVERIFY(later[gaveUp].waitForFinished(30000));

    QCOMPARE(first.Terminate(SIGTERM), 0);
    const QString base = QDir(folders.path()).canonicalPath() + u'/';
    QCOMPARE(openedFolders(QString::fromUtf8(first.Process().readAll())),
        QStringList{base + names[other] + " activate=1 newGroup=1 opened=1"});
    QCOMPARE(openedFolders(output[gaveUp]),
        QStringList{base + names[gaveUp] + " activate=1 newGroup=1 opened=1"});
}

void TestHandOver::folderNameThatIsNotUtf8()
{
    QTemporaryDir folders;
    const QByteArray bad = QFile::encodeName(folders.path()) + "/bad\xff\xfename";
    QVERIFY(::mkdir(bad.constData(), 0700) == 0);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto removeBad = qScopeGuard([&] { ::rmdir(bad.constData()); });
    const QString word = "\"$(printf 'bad\\377\\376name')\"";
    CProgramRun first;
    QVERIFY(Prepare(first));
    // Opened by the first instance from its own command line ...
    first.Process().setWorkingDirectory(folders.path());
    startWithShellWords(first.Process(), first.ProgramFolder() + "Kestrune", word);
    QVERIFY(WaitListening());
    // ... and handed over by a later start.
    QProcess later;
    later.setProcessEnvironment(m_env);
    later.setWorkingDirectory(folders.path());
    startWithShellWords(later, first.ProgramFolder() + "Kestrune", word);
    QVERIFY(later.waitForFinished(15000));
    QCOMPARE(later.exitCode(), 0);

    QCOMPARE(first.Terminate(SIGTERM), 0);
    const QStringList opened = openedFolders(QString::fromUtf8(first.Process().readAll()));
    QCOMPARE(opened.size(), 2);
    const QString base = QDir(folders.path()).canonicalPath() + "/bad";
    for (const QString &line : opened) {
        QVERIFY2(line.startsWith(base), qPrintable(line));
        QVERIFY2(line.endsWith("name activate=1 newGroup=1 opened=1"), qPrintable(line));
    }
}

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
    const QStringList opened = openedFolders(QString::fromUtf8(first.Process().readAll()));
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
