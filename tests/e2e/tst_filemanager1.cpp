// KR_NEEDS_PROGRAM
#include "support/CProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The real program on a private session bus (the test runs itself inside
// dbus-run-session): a file argument, then other programs' calls of
// org.freedesktop.FileManager1 through gdbus, and who owns the name.
class TestFileManager1 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void showsItemsAndFolders();
    void ownerIsKeptUnlessReplaceIsSet();

private:
    QProcessEnvironment Environment(const QString &runtime) const;
    QString m_folder;
    QString m_other;
    QTemporaryDir m_dir;
    QTemporaryDir m_config;
};

namespace {

// gdbus reads its arguments as GVariant text, so the paths become a bracketed array of quoted
// URIs, in which "c d.txt" is written c%20d.txt. The call waits for the reply, and the result is
// the exit code of gdbus, 0 when the method succeeded.
int callFileManager(const QString &method, const QStringList &paths)
{
    QStringList uris;
    for (const QString &path : paths)
        uris.append(u'\'' + QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u'\'');
    return QProcess::execute(QStringLiteral("gdbus"),
        {"call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
            "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1." + method,
            u'[' + uris.join(u',') + u']', ""});
}

// The runtime folder has to be open to its user alone, hence mode 0700. Just the path is handed
// back, so the caller keeps the QTemporaryDir alive while the program runs; its destructor deletes
// the folder.
QString makeRuntime(QTemporaryDir &dir)
{
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    return dir.path();
}

} // namespace

QProcessEnvironment TestFileManager1::Environment(const QString &runtime) const
{
    // Starting from the test's own environment passes on the address of the private bus, so the
    // program and gdbus meet on the same one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_CONFIG_HOME", m_config.path());
    env.insert("QT_LOGGING_RULES",
        "kr.tabs.info=true;kr.list.select.info=true;"
        "kr.filemanager1.info=true");
    return env;
}

void TestFileManager1::initTestCase()
{
    // main() starts the test again under dbus-run-session, which sets this variable.
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "no private bus");
    m_folder = QDir(m_dir.path()).filePath("見る");
    m_other = QDir(m_dir.path()).filePath("other");
    QVERIFY(QDir().mkpath(m_folder) && QDir().mkpath(m_other));
    for (const char *name : {"a.txt", "b.txt", "c d.txt"}) {
        QFile file(m_folder + u'/' + QString::fromUtf8(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestFileManager1::showsItemsAndFolders()
{
    QTemporaryDir runtime;
    CProgramRun run;
    QVERIFY(run.IsValid());
    run.Process().setProcessEnvironment(Environment(makeRuntime(runtime)));
    run.Process().setProcessChannelMode(QProcess::MergedChannels);
    // A file argument opens its folder with the file selected.
    run.Start({m_folder + "/b.txt"});
    QVERIFY2(run.WaitForOutput("select-names " + m_folder + " selected=b.txt"),
        qPrintable(run.Output()));
    // The calls below are addressed to the bus name, so they have to wait until the program owns
    // it.
    QVERIFY2(run.WaitForOutput("owns org.freedesktop.FileManager1"), qPrintable(run.Output()));

    // The items go in as "c d.txt", "a.txt" and the log names them as a.txt|c d.txt, so the
    // expected line does not follow the order of the call.
    QCOMPARE(callFileManager("ShowItems", {m_folder + "/c d.txt", m_folder + "/a.txt"}), 0);
    QVERIFY2(run.WaitForOutput("select-names " + m_folder + " selected=a.txt|c d.txt pending=0"),
        qPrintable(run.Output()));
    QVERIFY2(run.Output().contains("tabs groups=2 group=見る tabs=見る active=見る"),
        qPrintable(run.Output()));

    // Both folders go into one new group: the count rises from 2 to 3 and the first folder is the
    // active tab.
    QCOMPARE(callFileManager("ShowFolders", {m_folder, m_other}), 0);
    QVERIFY2(run.WaitForOutput("tabs groups=3 group=見る tabs=見る|other active=見る"),
        qPrintable(run.Output()));

    QCOMPARE(callFileManager("ShowItemProperties", {m_folder + "/a.txt"}), 0);
    QVERIFY2(run.WaitForOutput("properties of " + m_folder + "/a.txt"), qPrintable(run.Output()));
    QCOMPARE(run.Terminate(SIGTERM), 0);
}

void TestFileManager1::ownerIsKeptUnlessReplaceIsSet()
{
    // Three instances of their own (runtime folders of their own) on one bus.
    QTemporaryDir runtimeA, runtimeB, runtimeC;
    CProgramRun first, second, third;
    QVERIFY(first.IsValid() && second.IsValid() && third.IsValid());
    const auto start = [this](CProgramRun &run, QTemporaryDir &runtime) {
        run.Process().setProcessEnvironment(Environment(makeRuntime(runtime)));
        run.Process().setProcessChannelMode(QProcess::MergedChannels);
        run.Start({m_other});
    };
    // Waiting for the outcome of one start before the next fixes the order on the bus: first owns
    // the name, then second queues behind it.
    start(first, runtimeA);
    QVERIFY2(first.WaitForOutput("owns org.freedesktop.FileManager1"), qPrintable(first.Output()));
    start(second, runtimeB);
    QVERIFY2(second.WaitForOutput("queued for org.freedesktop.FileManager1"),
        qPrintable(second.Output()));

    // The user's setting takes the name over.
    QVERIFY(QDir().mkpath(third.SettingsFolder()));
    QFile ini(third.SettingsFolder() + "Kestrune.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Singleton]\nSingleton=1\n[FileManager1]\nReplace=1\n");
    // Closed before the start, so that the settings are on disk when the program reads them.
    ini.close();
    start(third, runtimeC);
    QVERIFY2(third.WaitForOutput("owns org.freedesktop.FileManager1"), qPrintable(third.Output()));
    QVERIFY2(first.WaitForOutput("lost org.freedesktop.FileManager1"), qPrintable(first.Output()));
    // The replacement goes past the queue, so second must still be waiting.
    QVERIFY(!second.Output().contains("owns org.freedesktop.FileManager1"));

    // The queue hands the name on when its owner goes (the bus puts the
    // owner that was replaced first in the queue).
    QCOMPARE(third.Terminate(SIGTERM), 0);
    // Either heir will do. The count of 2 is first's line from its start plus a new one after
    // getting the name back; second has had none so far, so one is enough.
    QTRY_VERIFY_WITH_TIMEOUT(first.Output().count("owns org.freedesktop.FileManager1") == 2
            || second.Output().contains("owns org.freedesktop.FileManager1"),
        30000);
    QCOMPARE(second.Terminate(SIGTERM), 0);
    QCOMPARE(first.Terminate(SIGTERM), 0);
}

int main(int argc, char **argv)
{
    // The whole test runs on a session bus of its own.
    if (qEnvironmentVariableIsEmpty("KR_PRIVATE_BUS")) {
        ::setenv("KR_PRIVATE_BUS", "1", 1);
        // Builds dbus-run-session, "--", the test and its arguments, with the closing null that
        // execvp needs. KR_PRIVATE_BUS is set before this and inherited, so the second run of
        // main() skips the branch instead of starting itself again and again.
        std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--")};
        args.insert(args.end(), argv, argv + argc);
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        // A successful execvp does not return, so this is reached when dbus-run-session could not
        // be started.
        std::perror("dbus-run-session (Debian package dbus-daemon)");
        return 1;
    }
    QCoreApplication app(argc, argv);
    TestFileManager1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filemanager1.moc"
