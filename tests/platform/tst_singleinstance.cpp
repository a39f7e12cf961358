/*
 * Tests how a first start takes a lock and publishes a socket and a hand-over area, and how later
 * starts pass their folders to it. The usual order is Start and Publish on the first instance,
 * then Start and Forward on a later one, which makes the first one's callback run ReadHandOver.
 * That callback needs the test thread's event loop while Forward blocks, so senders that expect
 * delivery run in threads of their own. Other tests put foreign, stale or damaged files in the way
 * and check that no folder is lost or taken twice.
 */
#include "platform/CFileLock.h"
#include "platform/CSingleInstance.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <mutex>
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
    void busyReceiverTakesEachFolderOnce_data();
    void busyReceiverTakesEachFolderOnce();
    void holderThatDoesNotAnswer_data();
    void holderThatDoesNotAnswer();
    void failedPublishLetsTheLockGo_data();
    void failedPublishLetsTheLockGo();
    void shortenedAreaIsRejected_data();
    void shortenedAreaIsRejected();
    void removedAreaIsRecreated_data();
    void removedAreaIsRecreated();
    void staleSocketIsReplaced();
    void releaseRemovesSocketAndArea();
    void onlyPrivateFoldersAreUsed_data();
    void onlyPrivateFoldersAreUsed();
    void lockIsNotInherited();

private:
    // Assigning a new folder in init() destroys the previous QTemporaryDir, which deletes its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Ends in a slash so that file names can be appended directly.
    QString Folder() const { return m_dir->path() + u'/'; }
};

namespace {

// Forward blocks until the receiver closes the connection, and the receiver
// runs on this thread's loop: forward from another thread meanwhile.
bool forwardWhileLooping(const QString &folder, const QStringList &paths)
{
    bool result = false;
    // The loop reads done while the sender is still running, so it has to be atomic. The plain
    // result is read only after join, which orders the two accesses.
    std::atomic<bool> done = false;
    std::thread sender([&] {
        CSingleInstance later(QStringLiteral("Kestrune"), folder);
        result = later.Start() == CSingleInstance::StartResult::Running
            && later.Forward(paths).delivered;
        done = true;
    });
    // The deadline ends only the looping. The join below still waits until Forward has returned,
    // so the references captured by the thread stay valid.
    QDeadlineTimer deadline(15000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    sender.join();
    return result;
}

struct sockaddr_un addressOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Zeroing the struct supplies the null byte after the copied name, so the path has to be
    // shorter than sun_path, which is 108 bytes on Linux.
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), name.size());
    return address;
}

// A listener that never accepts: connections still complete, and no answer
// ever comes.
int listenAt(const QString &path)
{
    const struct sockaddr_un address = addressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::listen(fd, 1);
    // The caller owns the descriptor. Closing it does not remove the file that bind created, which
    // is what leaveStaleSocket relies on.
    return fd;
}

// A socket file whose listener is gone, as a killed instance leaves it.
void leaveStaleSocket(const QString &path)
{
    ::close(listenAt(path));
}

// A peer that announces a hand-over without writing the area; the answer it
// gets before the connection closes.
QByteArray announceWhileLooping(const QString &socketPath)
{
    // Stays empty when the connection is closed without an answer. It is read only after the join.
    QByteArray reply;
    std::atomic<bool> done = false;
    std::thread peer([&] {
        const struct sockaddr_un address = addressOf(socketPath);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The announcement is 20 letters and underscores plus the newline, 21 bytes. MSG_NOSIGNAL
        // turns a connection closed by the other side into an error instead of a SIGPIPE that
        // would end the test program.
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
            && ::send(fd, "UWM_KESTRUNE_ADDVIEW\n", 21, MSG_NOSIGNAL) == 21) {
            char buffer[64];
            ssize_t n;
            // Reading goes on until the receiver closes the connection, so an answer that arrives
            // in pieces is still collected whole.
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                reply.append(buffer, n);
        }
        ::close(fd);
        done = true;
    });
    QDeadlineTimer deadline(15000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    peer.join();
    return reply;
}

} // namespace

void TestSingleInstance::init()
{
    // Qt Test calls init() before each test function and each data row, so no lock, socket or area
    // carries over. The mode is set to 0700 because CSingleInstance refuses folders that others
    // can enter.
    m_dir = std::make_unique<QTemporaryDir>();
    ::chmod(QFile::encodeName(m_dir->path()).constData(), 0700);
}

void TestSingleInstance::secondStartFindsTheFirst()
{
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    // Both objects live in one process, so the lock must also exclude within a process. Classic
    // fcntl record locks belong to the process and would let this second start through.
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
    // The held lock alone makes Start report Running; it does not mean that anyone is listening
    // yet.
    QCOMPARE(later.Start(), CSingleInstance::StartResult::Running);
    // A false result tells the caller that its folders were not taken over.
    QVERIFY(!later.Forward({QStringLiteral("/tmp")}).delivered);
    QVERIFY(!QFile::exists(later.AreaPath()));
}

void TestSingleInstance::withoutSettingNothingIsPublished()
{
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    // With the setting off, Publish succeeds by giving up the lock and creating nothing; the
    // callback is never needed.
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
    // The callback runs on this thread, out of the event loop turned by forwardWhileLooping, so
    // the list needs no lock.
    QVERIFY(first.Publish(true, [&] { received.append(first.ReadHandOver()); }));
    QVERIFY(QFile::exists(first.SocketPath()));

    const QStringList three{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")};
    QVERIFY(forwardWhileLooping(Folder(), three));
    // A start without folders still announces itself (the window comes forward).
    QVERIFY(forwardWhileLooping(Folder(), {}));
    // The hand-over without folders must appear as an empty entry of its own: the callback ran
    // twice, not once.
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
    // Runs in both threads with an instance of its own, so the two senders meet only through the
    // files in the folder.
    const auto forward = [&](const QString &path) {
        CSingleInstance later(QStringLiteral("Kestrune"), Folder());
        if (later.Start() == CSingleInstance::StartResult::Running
            && later.Forward({path}).delivered)
            ++delivered;
        ++finished;
    };
    std::thread a(forward, QStringLiteral("/a"));
    std::thread b(forward, QStringLiteral("/b"));
    // This macro turns the event loop while it waits. Joining the threads straight away would
    // block the very thread that has to answer them.
    QTRY_COMPARE_WITH_TIMEOUT(finished.load(), 2, 20000);
    a.join();
    b.join();
    QCOMPARE(delivered.load(), 2);
    // Either thread may get its turn first, so the order of arrival says nothing.
    std::sort(received.begin(), received.end());
    QCOMPARE(received, (QList<QStringList>{{"/a"}, {"/b"}}));
}

void TestSingleInstance::startWaitsForAStartingInstance_data()
{
    QTest::addColumn<bool>("singleInstance");
    QTest::addColumn<int>("expected");
    // The value passed to Publish decides the outcome: true makes the first instance listen, so
    // the waiting start finds it Running; false frees the lock, so the waiting start becomes
    // First.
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
    // Stays -1 until StartWaiting returns in the other thread.
    std::atomic<int> result{-1};
    QElapsedTimer timer;
    timer.start();
    std::thread later([&] {
        CSingleInstance instance(QStringLiteral("Kestrune"), Folder());
        result = int(instance.StartWaiting(10000));
    });
    // Gives the second start time to run into the held lock. Finding -1 afterwards shows that it
    // is waiting and has not given up.
    QThread::msleep(300);
    QCOMPARE(result.load(), -1);
    QVERIFY(first.Publish(singleInstance, [] {}));
    // No event loop runs during this join, so StartWaiting has to notice the listening socket or
    // the free lock without any help from the receiver's callback.
    later.join();
    QCOMPARE(result.load(), expected);
    // Staying clearly below the 10000 ms limit shows that Publish ended the wait, not the timeout.
    QVERIFY(timer.elapsed() < 9000);
}

void TestSingleInstance::busyReceiverTakesEachFolderOnce_data()
{
    // The sleep starts about 100 ms after the first sender. With 300 the receiver runs again at
    // about 400 ms, in time for both. With 2200 it runs at about 2300 ms: "/a" gave up at about
    // 1500, and "/b", whose wait began then and lasts until about 3000, is still answered.
    QTest::addColumn<int>("busyMs");
    QTest::addColumn<QStringList>("received");
    // Senders wait 1500 ms for an answer.
    QTest::newRow("busy shortly") << 300 << QStringList{"/a", "/b"};
    // The first sender takes its folder back and opens it itself; the
    // second, whose turn came meanwhile, is answered once the receiver runs.
    QTest::newRow("busy for longer than a sender waits") << 2200 << QStringList{"/b"};
}

void TestSingleInstance::busyReceiverTakesEachFolderOnce()
{
    QFETCH(int, busyMs);
    QFETCH(QStringList, received);
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QStringList taken;
    QVERIFY(first.Publish(true, [&] { taken += first.ReadHandOver(); }));

    std::mutex mutex;
    QStringList givenBack;
    std::atomic<int> finished = 0;
    const auto forward = [&](const QString &path) {
        CSingleInstance later(QStringLiteral("Kestrune"), Folder());
        // Sets the wait that the times in the data rows are built on; changing one means changing
        // the other.
        later.SetAnswerWait(1500);
        if (later.Start() != CSingleInstance::StartResult::Running
            || !later.Forward({path}).delivered) {
            // Both sender threads may append here at the same time.
            std::lock_guard lock(mutex);
            givenBack.append(path);
        }
        ++finished;
    };
    std::thread a(forward, QStringLiteral("/a"));
    // "/a" starts first, so it is the one whose turn comes first.
    QThread::msleep(100);
    std::thread b(forward, QStringLiteral("/b"));
    // The receiver's thread is busy: nothing is accepted or read meanwhile.
    QThread::msleep(busyMs);
    // The event loop runs only from here on, so this is the earliest moment at which a hand-over
    // can be taken.
    QTRY_COMPARE_WITH_TIMEOUT(finished.load(), 2, 20000);
    a.join();
    b.join();
    std::sort(taken.begin(), taken.end());
    QCOMPARE(taken, received);
    // Each folder must turn up exactly once, either taken by the receiver or given back to its
    // sender. A lost folder would make this list too short, one opened twice too long. With both
    // threads joined, givenBack needs no mutex.
    QStringList all = taken + givenBack;
    std::sort(all.begin(), all.end());
    QCOMPARE(all, (QStringList{"/a", "/b"}));
}

void TestSingleInstance::holderThatDoesNotAnswer_data()
{
    QTest::addColumn<QString>("socket");
    QTest::newRow("accepts and never answers") << "listening";
    QTest::newRow("a regular file in the socket's place") << "file";
    QTest::newRow("a stale socket") << "stale";
}

void TestSingleInstance::holderThatDoesNotAnswer()
{
    QFETCH(QString, socket);
    // Holding the lock file directly makes later starts see a running instance, although no
    // CSingleInstance is there to serve them. The names must match those CSingleInstance forms
    // from "Kestrune", or the later start would find the lock free.
    CFileLock holder;
    QCOMPARE(
        holder.Lock(Folder() + QStringLiteral("Kestrune.lock"), false), CFileLock::Result::Locked);
    const QString socketPath = Folder() + QStringLiteral("Kestrune.socket");
    // Stays -1 in the rows without a listener, where the close at the end just fails without
    // effect.
    int listener = -1;
    if (socket == "listening") {
        listener = listenAt(socketPath);
    } else if (socket == "stale") {
        leaveStaleSocket(socketPath);
    } else {
        QFile file(socketPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    CSingleInstance later(QStringLiteral("Kestrune"), Folder());
    // Well below the 5000 ms checked after Forward, so that a slow machine does not fail the test
    // while an endless wait still does.
    later.SetAnswerWait(500);
    QCOMPARE(later.Start(), CSingleInstance::StartResult::Running);
    QElapsedTimer timer;
    timer.start();
    const CSingleInstance::ForwardResult result = later.Forward({QStringLiteral("/x")});
    QVERIFY(timer.elapsed() < 5000);
    ::close(listener);
    QVERIFY(!result.delivered);
    // An undelivered hand-over has to come with a text that says why.
    QVERIFY(!result.problem.isEmpty());
    // Nothing is left for the holder to open should it ever read the area.
    QFile area(later.AreaPath());
    // The area need not exist, so a failed open is fine. When it does exist, the count must be
    // zero; mid() without a length takes everything to the end, so the comparison also expects the
    // count to be the area's last four bytes.
    if (area.open(QIODevice::ReadOnly))
        QCOMPARE(area.readAll().mid(CHandOverArea::kCountOffset), QByteArray(4, '\0'));
}

void TestSingleInstance::failedPublishLetsTheLockGo_data()
{
    // The name of the file or folder to put in the way, or "long" for a folder whose path is the
    // obstacle.
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("an area of another user") << "KestruneMapping";
    QTest::newRow("a mapping lock of another user") << "KestruneMappingMutex";
    QTest::newRow("a socket path over 107 bytes") << "long";
    QTest::newRow("a folder in the socket's place") << "Kestrune.socket";
}

void TestSingleInstance::failedPublishLetsTheLockGo()
{
    QFETCH(QString, obstacle);
    QString folder = Folder();
    if (obstacle == "long") {
        // A name of 110 letters is still valid for a folder but already exceeds the 107 bytes that
        // fit into a socket address beside the null byte. The lock file can be created there while
        // the socket cannot.
        folder += QString(110, u'd') + u'/';
        QVERIFY(QDir().mkdir(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    } else if (obstacle.endsWith(".socket")) {
        // The folder is given a child because neither unlink nor rmdir removes a folder with
        // content, so Publish cannot clear it out of the way.
        QVERIFY(QDir().mkpath(folder + obstacle + "/inside"));
    } else {
        if (::geteuid() != 0)
            QSKIP("only root can leave a file of another user here");
        QFile file(folder + obstacle);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Giving a file to another user needs root, hence the skip above. Since the test then runs
        // as root, any other owner makes the file a foreign one.
        QVERIFY(::fchown(file.handle(), 65534, 65534) == 0);
    }
    CSingleInstance first(QStringLiteral("Kestrune"), folder);
    // The obstacles concern only what Publish sets up, so Start must still succeed and take the
    // lock; the failure shows one step later.
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QVERIFY(!first.Publish(true, [] {}));
    QVERIFY(!first.IsPublished());
    // Later starts do not wait for a hand-over that can never come.
    CSingleInstance next(QStringLiteral("Kestrune"), folder);
    QCOMPARE(next.Start(), CSingleInstance::StartResult::First);
}

void TestSingleInstance::shortenedAreaIsRejected_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("emptied") << 0;
    QTest::newRow("100 bytes") << 100;
}

void TestSingleInstance::shortenedAreaIsRejected()
{
    QFETCH(int, size);
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QList<QStringList> received;
    QVERIFY(first.Publish(true, [&] { received.append(first.ReadHandOver()); }));
    // Shortened after Publish has succeeded, so a size check made only at that time would not
    // notice it.
    QVERIFY(::truncate(QFile::encodeName(first.AreaPath()).constData(), size) == 0);
    // An announcement while the area is short takes nothing and says so.
    QCOMPARE(announceWhileLooping(first.SocketPath()), QByteArray());
    // One empty entry: the callback did run, and ReadHandOver found nothing it could use.
    QCOMPARE(received, QList<QStringList>{{}});
    // The next start finds a usable area again.
    QVERIFY(forwardWhileLooping(Folder(), {QStringLiteral("/x")}));
    // Only the last entry is compared, as the empty one from the rejected announcement is still in
    // the list.
    QCOMPARE(received.last(), QStringList{QStringLiteral("/x")});
}

void TestSingleInstance::removedAreaIsRecreated_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("removed") << false;
    QTest::newRow("replaced by another file") << true;
}

void TestSingleInstance::removedAreaIsRecreated()
{
    // As a cleaner of the runtime folder would do while the instance runs.
    QFETCH(bool, replaced);
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QList<QStringList> received;
    QVERIFY(first.Publish(true, [&] { received.append(first.ReadHandOver()); }));
    QVERIFY(forwardWhileLooping(Folder(), {QStringLiteral("/a")}));
    // Removing the name does not affect a file that is already open. A receiver that kept to its
    // first descriptor would go on reading the old file while senders write to a new one of the
    // same name.
    QVERIFY(QFile::remove(first.AreaPath()));
    if (replaced) {
        QFile file(first.AreaPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The substitute has the proper size and is all zeros, so its size alone does not give it
        // away as another file.
        file.write(QByteArray(CHandOverArea::kSize, '\0'));
    }
    QVERIFY(forwardWhileLooping(Folder(), {QStringLiteral("/b")}));
    // The second hand-over shows that the recovery lasts and that nothing from "/b" is delivered
    // again.
    QVERIFY(forwardWhileLooping(Folder(), {QStringLiteral("/c")}));
    QCOMPARE(received, (QList<QStringList>{{"/a"}, {"/b"}, {"/c"}}));
}

void TestSingleInstance::staleSocketIsReplaced()
{
    leaveStaleSocket(Folder() + QStringLiteral("Kestrune.socket"));
    QVERIFY(QFile::exists(Folder() + QStringLiteral("Kestrune.socket")));
    // Before anyone listens again, a later start treats it as no instance.
    {
        // The block ends the holder's life, and with it the lock, so that the start after it can
        // be First.
        CSingleInstance holder(QStringLiteral("Kestrune"), Folder());
        QCOMPARE(holder.Start(), CSingleInstance::StartResult::First);
        CSingleInstance later(QStringLiteral("Kestrune"), Folder());
        QCOMPARE(later.Start(), CSingleInstance::StartResult::Running);
        // Connecting to a socket file without a listener is refused, so the hand-over fails
        // although the lock is held.
        QVERIFY(!later.Forward({QStringLiteral("/x")}).delivered);
    }

    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QList<QStringList> received;
    // bind refuses a path that already exists, even when nobody listens there, so Publish succeeds
    // only by clearing the old file away first.
    QVERIFY(first.Publish(true, [&] { received.append(first.ReadHandOver()); }));
    QVERIFY(forwardWhileLooping(Folder(), {QStringLiteral("/x")}));
    QCOMPARE(received, QList<QStringList>{{"/x"}});
}

void TestSingleInstance::releaseRemovesSocketAndArea()
{
    CSingleInstance first(QStringLiteral("Kestrune"), Folder());
    QCOMPARE(first.Start(), CSingleInstance::StartResult::First);
    QVERIFY(first.Publish(true, [] {}));
    QVERIFY(QFile::exists(first.AreaPath()));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(first.SocketPath()).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions. With 0600 only the owner can
    // connect, as Linux asks for write permission on the socket file.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    // Called explicitly so that the files and the lock can be checked while the object still
    // exists, apart from what its destructor does.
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
    // Read access for others is enough for a refusal, and so is access for the group in the next
    // row.
    QTest::newRow("0755") << 0755 << false << false;
    QTest::newRow("0770") << 0770 << false << false;
    // The target alone would be accepted, as the first row shows, so only the link can be the
    // reason for the refusal.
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
    // Passed on without a trailing slash: with one, the system would follow the link, and the 0700
    // folder behind it would be seen instead.
    QString folder = real;
    if (link) {
        folder = Folder() + QStringLiteral("link");
        QVERIFY(QFile::link(real, folder));
    }
    QCOMPARE(CSingleInstance::IsPrivateFolder(folder), usable);
    CSingleInstance instance(QStringLiteral("Kestrune"), folder);
    // An unusable folder gives a result of its own, neither First nor Running, so a caller can
    // tell it from both.
    QCOMPARE(instance.Start(),
        usable ? CSingleInstance::StartResult::First : CSingleInstance::StartResult::Unavailable);
}

void TestSingleInstance::lockIsNotInherited()
{
    CFileLock lock;
    QCOMPARE(lock.Lock(Folder() + QStringLiteral("x.lock"), false), CFileLock::Result::Locked);
    // A child that runs a program must not keep the lock open.
    QProcess child;
    // ls lists its own open descriptors, which it got from the test through the shell, and grep -c
    // prints how many of them name the lock file. A child holding such a descriptor could keep the
    // lock alive after this process has let it go.
    child.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("ls -l /proc/self/fd | grep -c x.lock")});
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("0"));
}

// Creates a QCoreApplication, which gives the tests an event loop without needing a display.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
