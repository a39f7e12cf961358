// KR_NEEDS_PROGRAM
#include "support/CProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

// The real program with a view plug-in whose views are plain widgets:
// folders handed over by a later start open as folder tabs of one new group
// tab.
class TestTabsOpen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void handedOverFoldersShareOneNewGroup();
};

// Starts the program on "zero", then starts it again with three more folders. The second process
// passes them on and ends, and the first one's log shows how its tabs changed after each open.
void TestTabsOpen::handedOverFoldersShareOneNewGroup()
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    QTemporaryDir folders;
    // The XDG rules require a runtime folder that only its owner can access.
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    for (const char *name : {"zero", "one", "two", "three"})
        QVERIFY(QDir(folders.path()).mkdir(name));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("QT_LOGGING_RULES", "kr.tabs.info=true");

    CProgramRun first;
    QVERIFY(first.IsValid());
    // The fixture plug-in in place of KRView, and single-instance on from
    // the first start.
    const QString fixture = QCoreApplication::applicationDirPath() + "/fixtures/good.so";
    QVERIFY2(QFile::exists(fixture), qPrintable(fixture));
    QVERIFY(QFile::remove(first.ProgramFolder() + "KRView.krpi"));
    QVERIFY(QFile::copy(fixture, first.ProgramFolder() + "good.krpi"));
    QVERIFY(QDir().mkpath(first.SettingsFolder()));
    // Written before the start, so that the first run already listens for later ones.
    QFile settings(first.SettingsFolder() + "Kestrune.ini");
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[Singleton]\nSingleton=1\n");
    settings.close();
    first.Process().setProcessEnvironment(env);
    // Qt logs to standard error by default; merging lets readAll() return those lines.
    first.Process().setProcessChannelMode(QProcess::MergedChannels);
    first.Start({QDir(folders.path()).filePath("zero")});
    const QString socket = runtime.filePath("Kestrune.socket");
    // The socket file marks the first run as reachable; an earlier second start could find nobody
    // to take its folders.
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(socket) && !deadline.hasExpired())
        QThread::msleep(20);
    QVERIFY(QFile::exists(socket));

    QProcess later;
    later.setProcessEnvironment(env);
    // The relative names below exist only under this folder.
    later.setWorkingDirectory(folders.path());
    later.start(first.ProgramFolder() + "Kestrune", {"one", "two", "three"});
    // Ending by itself with code 0 shows that it handed over instead of staying open as another
    // instance.
    QVERIFY(later.waitForFinished(15000));
    QCOMPARE(later.exitCode(), 0);

    // The arrangement is logged after every open; wait for the third.
    QString log;
    deadline.setRemainingTime(30000);
    // Four lines are due: one for "zero" and three for the later folders. Counting in the
    // collected log also finds a line split between two reads.
    while (log.count(QStringLiteral("tabs groups=")) < 4 && !deadline.hasExpired()) {
        first.Process().waitForReadyRead(100);
        log += QString::fromUtf8(first.Process().readAll());
    }
    QCOMPARE(first.Terminate(SIGTERM), 0);
    // The fourth match may come before its line is complete; this picks up the rest.
    log += QString::fromUtf8(first.Process().readAll());
    QStringList states;
    for (const QString &line : log.split(u'\n')) {
        // Cuts off whatever the logger puts before the message.
        const qsizetype at = line.indexOf(QStringLiteral("tabs groups="));
        if (at >= 0)
            states.append(line.mid(at));
    }
    // "one" opens a new group beside "zero" and becomes active; "two" and "three" join it without
    // taking over. A group for each folder would have ended at groups=4.
    QCOMPARE(states,
        (QStringList{"tabs groups=1 group=zero tabs=zero active=zero",
            "tabs groups=2 group=one tabs=one active=one",
            "tabs groups=2 group=one tabs=one|two active=one",
            "tabs groups=2 group=one tabs=one|two|three active=one"}));
}

// The windows belong to the child processes, so this one needs no GUI application.
QTEST_GUILESS_MAIN(TestTabsOpen)
#include "tst_tabsopen.moc"
