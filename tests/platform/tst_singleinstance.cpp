#include "platform/CFileLock.h"
#include "platform/CSingleInstance.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void secondStartFindsTheFirst();
    void forwardWithoutListenerWritesNothing();
    void withoutSettingNothingIsPublished();
    void handOverReachesTheReceiver();
    void quickSuccessiveStartsAreBothDelivered();
    void startWaitsForAStartingInstance_data();
    void startWaitsForAStartingInstance();
    void staleSocketIsReplaced();
    void releaseRemovesSocketAndArea();
    void onlyPrivateFoldersAreUsed_data();
    void onlyPrivateFoldersAreUsed();
    void lockIsNotInherited();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString Folder() const { return m_dir->path() + u'/'; }
};

namespace {

// Forward blocks until the receiver closes the connection, and the receiver
// runs on this thread's loop: forward from another thread meanwhile.
bool forwardWhileLooping(const QString &folder, const QStringList &paths)
{
    bool result = false;
    std::atomic<bool> done = false;
    std::thread sender([&] {
        CSingleInstance later(QStringLiteral("Kestrune"), folder);
        result = later.Start() == CSingleInstance::StartResult::Running && later.Forward(paths);
        done = true;
    });
    QDeadlineTimer deadline(15000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    sender.join();
    return result;
}

// A socket file whose listener is gone, as a killed instance leaves it.
void leaveStaleSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::listen(fd, 1);
    ::close(fd);
}

} // namespace

void TestSingleInstance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ::chmod(QFile::encodeName(m_dir->path()).constData(), 0700);
}

void TestSingleInstance::secondStartFindsTheFirst()
{
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    CSingleInstance second(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(second.Start(), CSingleInstance::StartResult::Running);
    // Another program name is another instance.
    CSingleInstance other(QStringLiteral("Other"), Folder());
    QCOMPARE(other.Start(), CSingleInstance::StartResult::First);
}

void TestSingleInstance::forwardWithoutListenerWritesNothing()
{
    // The first instance is still starting: nothing listens yet.
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    CSingleInstance later(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(later.Start(), CSingleInstance::StartResult::Running);
    QVERIFY(!later.Forward({QStringLiteral("/tmp")}));
    QVERIFY(!QFile::exists(later.AreaPath()));
}

void TestSingleInstance::withoutSettingNothingIsPublished()
{
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QVERIFY(first.Publish(false, [] {}));
    QVERIFY(!QFile::exists(first.SocketPath()));
    QVERIFY(!QFile::exists(first.AreaPath()));
    // The lock is gone: the next start runs as an instance of its own.
    CSingleInstance next(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(next.Start(), CSingleInstance::StartResult::First);
}

void TestSingleInstance::handOverReachesTheReceiver()
{
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QList<QStringList> received;
    QVERIFY(first.Publish(true, [&] { received.append(first.ReadHandOver()); }));
    QVERIFY(QFile::exists(first.SocketPath()));

    const QStringList three{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")};
    QVERIFY(forwardWhileLooping(Folder(), three));
    // A start without folders still announces itself (the window comes forward).
    QVERIFY(forwardWhileLooping(Folder(), {}));
    QCOMPARE(received, (QList<QStringList>{three, {}}));
}

void TestSingleInstance::quickSuccessiveStartsAreBothDelivered()
{
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QList<QStringList> received;
    QVERIFY(first.Publish(true, [&] { received.append(first.ReadHandOver()); }));

    // Without taking turns the second writer would replace the first one's
    // folders before the receiver read them.
    std::atomic<int> finished = 0;
    std::atomic<int> delivered = 0;
    const auto forward = [&](const QString &path) {
        CSingleInstance later(QStringLiteral("Kestrune"), Folder());
        if (later.Start() == CSingleInstance::StartResult::Running && later.Forward({path}))
            ++delivered;
        ++finished;
    };
    std::thread a(forward, QStringLiteral("/a"));
    std::thread b(forward, QStringLiteral("/b"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.load(), 2, 20000);
    a.join();
    b.join();
    QCOMPARE(delivered.load(), 2);
    std::sort(received.begin(), received.end());
    QCOMPARE(received, (QList<QStringList>{{"/a"}, {"/b"}}));
}

void TestSingleInstance::startWaitsForAStartingInstance_data()
{
    QTest::addColumn<bool>("singleInstance");
    QTest::addColumn<int>("expected");
    QTest::newRow("it starts listening") << true << int(CSingleInstance::StartResult::Running);
    QTest::newRow("it lets the lock go") << false << int(CSingleInstance::StartResult::First);
}

void TestSingleInstance::startWaitsForAStartingInstance()
{
    // A second start while the first is still in its start-up must neither
    // give up (its folders would be lost) nor hand over to no one.
    QFETCH(bool, singleInstance);
    QFETCH(int, expected);
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    std::atomic<int> result{-1};
    QElapsedTimer timer;
    timer.start();
    std::thread later([&] {
        CSingleInstance instance(QStringLiteral("Kestrune"), Folder());
        result = int(instance.StartWaiting(10000));
    });
    QThread::msleep(300);
    QCOMPARE(result.load(), -1);
    QVERIFY(first.Publish(singleInstance, [] {}));
    later.join();
    QCOMPARE(result.load(), expected);
    QVERIFY(timer.elapsed() < 9000);
}

void TestSingleInstance::staleSocketIsReplaced()
{
    leaveStaleSocket(Folder() + QStringLiteral("Kestrune.socket"));
    QVERIFY(QFile::exists(Folder() + QStringLiteral("Kestrune.socket")));
    // Before anyone listens again, a later start treats it as no instance.
    {
        CSingleInstance holder(QStringLiteral("Kestrune"), Folder());
        QCOMPARE(holder.Start(), CSingleInstance::StartResult::First);
        CSingleInstance later(QStringLiteral("Kestrune"), Folder());
        QCOMPARE(later.Start(), CSingleInstance::StartResult::Running);
        QVERIFY(!later.Forward({QStringLiteral("/x")}));
    }

    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    int calls = 0;
    QVERIFY(first.Publish(true, [&] { ++calls; }));
    QVERIFY(forwardWhileLooping(Folder(), {QStringLiteral("/x")}));
    QCOMPARE(calls, 1);
}

void TestSingleInstance::releaseRemovesSocketAndArea()
{
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QVERIFY(first.Publish(true, [] {}));
    QVERIFY(QFile::exists(first.AreaPath()));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(first.SocketPath()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
    first.Release();
    QVERIFY(!QFile::exists(first.SocketPath()));
    QVERIFY(!QFile::exists(first.AreaPath()));
    CSingleInstance next(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(next.Start(), CSingleInstance::StartResult::First);
}

void TestSingleInstance::onlyPrivateFoldersAreUsed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("usable");
    QTest::newRow("0700") << 0700 << false << true;
    QTest::newRow("0755") << 0755 << false << false;
    QTest::newRow("0770") << 0770 << false << false;
    QTest::newRow("link to 0700") << 0700 << true << false;
}

void TestSingleInstance::onlyPrivateFoldersAreUsed()
{
    QFETCH(int, mode);
    QFETCH(bool, link);
    QFETCH(bool, usable);
    const QString real = Folder() + QStringLiteral("real");
    QVERIFY(QDir().mkdir(real));
    ::chmod(QFile::encodeName(real).constData(), mode_t(mode));
    QString folder = real;
    if (link) {
        folder = Folder() + QStringLiteral("link");
        QVERIFY(QFile::link(real, folder));
    }
    QCOMPARE(CSingleInstance::IsPrivateFolder(folder), usable);
    CSingleInstance instance(QStringLiteral("Kestrune"), folder);
    QCOMPARE(instance.Start(),
        usable ? CSingleInstance::StartResult::First : CSingleInstance::StartResult::Unavailable);
}

void TestSingleInstance::lockIsNotInherited()
{
    CFileLock lock;
    QCOMPARE(lock.Lock(Folder() + QStringLiteral("x.lock"), false), CFileLock::Result::Locked);
    // A child that runs a program must not keep the lock open.
    QProcess child;
    child.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("ls -l /proc/self/fd | grep -c x.lock")});
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("0"));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
