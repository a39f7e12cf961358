/*
 * Exercises the job pool with real threads, using gates to hold jobs at known points instead of
 * relying on timing. A job started with a channel returns an event, which reaches the Receiver on
 * the test's thread unless the job was cancelled or the receiver has closed its channel. Call
 * instead waits for a value up to a timeout. Jobs capture locals by reference, so gates must be
 * opened and jobs finished before a test returns.
 */
#include "platform/CJobPool.h"

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// Holds jobs until the test lets them go.
class Gate
{
public:
    // A gate stays open for good: those waiting are all released, and later calls of Wait return
    // at once.
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        // The predicate covers a gate opened before the wait began as well as wake-ups without
        // cause.
        m_opened.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// Counts answers constructed but not yet destroyed, on whichever thread that happens. Zero at the
// end shows that dropped answers were deleted.
std::atomic<int> g_answersAlive{0};

class AnswerEvent : public QEvent
{
public:
    AnswerEvent(quint64 job, int value) : QEvent(Type()), job(job), value(value)
    {
        ++g_answersAlive;
    }
    ~AnswerEvent() override { --g_answersAlive; }
    static QEvent::Type Type()
    {
        // Registered once, on first use. Initialisation of a static local is thread-safe, which
        // matters because answers are created on the pool's threads.
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    const quint64 job;
    const int value;
};

struct Received
{
    quint64 job;
    int value;
};

class Receiver : public QObject
{
public:
    explicit Receiver(QList<Received> *received)
        : m_received(received), m_channel(CJobChannel::Open(this))
    { }
    // Jobs can share ownership of the channel and outlast the receiver, so it is closed here to
    // stop answers from going to a destroyed object.
    ~Receiver() override { m_channel->Close(); }
    const std::shared_ptr<CJobChannel> &Channel() const { return m_channel; }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != AnswerEvent::Type())
            return QObject::event(event);
        const auto *answer = static_cast<AnswerEvent *>(event);
        m_received->append({answer->job, answer->value});
        return true;
    }

private:
    QList<Received> *m_received;
    std::shared_ptr<CJobChannel> m_channel;
};

} // namespace

class TestBackgroundJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersArriveById();
    void closedReceiverDropsTheAnswer();
    void cancelledJobSaysNothing_data();
    void cancelledJobSaysNothing();
    void neverRunsMoreThanItsCap_data();
    void neverRunsMoreThanItsCap();
    void hungCallsAnswerNotAnswering();
};

void TestBackgroundJob::answersArriveById()
{
    QList<Received> received;
    Receiver receiver(&received);
    CJobPool pool(3);
    QHash<quint64, int> expected;
    // Six jobs on three threads may answer in any order, so answers are matched by job id; an
    // unknown id gives -1 and fails.
    for (int value = 10; value < 16; ++value) {
        const auto job = pool.Start(receiver.Channel(),
            [value](const CJob &job) { return std::make_unique<AnswerEvent>(job.Id(), value); });
        QVERIFY(!expected.contains(job->Id()));
        expected.insert(job->Id(), value);
    }
    QTRY_COMPARE(received.size(), expected.size());
    for (const Received &r : received)
        QCOMPARE(r.value, expected.value(r.job, -1));
}

void TestBackgroundJob::closedReceiverDropsTheAnswer()
{
    QList<Received> received;
    auto *receiver = new Receiver(&received);
    CJobPool pool(1);
    Gate gate;
    std::atomic<bool> sawCancel{false};
    const auto job = pool.Start(receiver->Channel(), [&](const CJob &job) {
        gate.Wait();
        sawCancel = job.IsCancelled();
        return std::make_unique<AnswerEvent>(job.Id(), 1);
    });
    delete receiver;
    job->Cancel(); // after its receiver has gone: nothing to reach
    gate.Open();
    pool.WaitForDone();
    // Delivers whatever was posted, so an empty list afterwards shows that no answer was sent.
    QCoreApplication::sendPostedEvents();
    QVERIFY(sawCancel);
    QVERIFY(received.isEmpty());
    QCOMPARE(g_answersAlive.load(), 0); // dropped, not leaked nor posted
}

void TestBackgroundJob::cancelledJobSaysNothing_data()
{
    QTest::addColumn<bool>("polls");
    QTest::addColumn<bool>("whileRunning");
    // A job that polls stops; one that does not finishes, and its answer is dropped.
    QTest::newRow("polling, cancelled while running") << true << true;
    QTest::newRow("not polling, cancelled while running") << false << true;
    QTest::newRow("cancelled while queued") << false << false;
}

void TestBackgroundJob::cancelledJobSaysNothing()
{
    QFETCH(bool, polls);
    QFETCH(bool, whileRunning);
    QList<Received> received;
    Receiver receiver(&received);
    CJobPool pool(1);
    Gate gate;
    Gate release;
    std::atomic<bool> started{false};
    // Holds the only thread, so the job under test stays queued until then.
    pool.Run([&] { gate.Wait(); });
    const auto job = pool.Start(receiver.Channel(), [&, polls](const CJob &job) {
        started = true;
        // The polling job spins until it sees the cancel. The other waits at release, which opens
        // after the cancel, so its answer is bound to come too late.
        if (!polls)
            release.Wait();
        while (polls && !job.IsCancelled())
            std::this_thread::yield();
        return std::make_unique<AnswerEvent>(job.Id(), 1);
    });
    // The control job: its answer is the one expected, showing that the channel still delivers and
    // that the pool moves on past a cancelled job.
    const auto other = pool.Start(receiver.Channel(),
        [](const CJob &job) { return std::make_unique<AnswerEvent>(job.Id(), 2); });
    if (whileRunning) {
        gate.Open();
        // Cancelling earlier could catch the job while still queued, which is the case of the
        // other branch.
        QTRY_VERIFY(started);
        job->Cancel();
    } else {
        job->Cancel();
        gate.Open();
    }
    release.Open();
    pool.WaitForDone();
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.front().job, other->Id());
    QCOMPARE(g_answersAlive.load(), 0);
}

void TestBackgroundJob::neverRunsMoreThanItsCap_data()
{
    QTest::addColumn<int>("cap");
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

void TestBackgroundJob::neverRunsMoreThanItsCap()
{
    QFETCH(int, cap);
    CJobPool pool(cap);
    Gate gate;
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> done{0};
    for (int i = 0; i < cap * 3; ++i) {
        // A null channel and a null event make a job that reports to no one.
        pool.Start(nullptr, [&](const CJob &) -> std::unique_ptr<QEvent> {
            const int now = ++running;
            // Raises the maximum without a lock. If another thread changed it first, the exchange
            // fails and reloads seen, and the loop ends once the stored value is at least now.
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) { }
            gate.Wait();
            --running;
            ++done;
            return nullptr;
        });
    }
    // All jobs stop at the gate, so the count settles at the cap: with 3, nine jobs are started
    // and three run. A job beyond the cap at any moment would still show in most.
    QTRY_COMPARE(running.load(), cap);
    gate.Open();
    pool.WaitForDone();
    QCOMPARE(done.load(), cap * 3);
    QCOMPARE(most.load(), cap);
}

void TestBackgroundJob::hungCallsAnswerNotAnswering()
{
    CJobPool pool(2);
    QCOMPARE(pool.Call<int>([] { return 42; }, 10s), std::optional<int>(42));

    // Two calls that hang take both threads; each caller gets "not answering"
    // after its timeout while its call goes on.
    Gate mount;
    std::atomic<int> hungReturned{0};
    for (int i = 0; i < 2; ++i) {
        // The call goes on after Call has returned, so what it captures must live until the gate
        // is opened and both calls have come back.
        const auto answer = pool.Call<int>(
            [&] {
                mount.Wait();
                ++hungReturned;
                return 1;
            },
            20ms);
        QVERIFY(answer == CJobPool::NotAnswering);
    }
    QCOMPARE(hungReturned.load(), 0);

    // Every thread is held: the next call is not even started.
    std::atomic<bool> ran{false};
    const auto late = [&] {
        ran = true;
        return 2;
    };
    QVERIFY(pool.Call<int>(late, 10s) == CJobPool::NotAnswering);
    QVERIFY(!ran);

    // The mount comes back: so do the threads.
    mount.Open();
    // The counter rises just before a call returns, so a thread may still be busy at this point.
    QTRY_COMPARE(hungReturned.load(), 2);
    // A busy machine may take a while to hand the threads back.
    QTRY_COMPARE_WITH_TIMEOUT(pool.Call<int>([] { return 3; }, 10s), std::optional<int>(3), 30000);
    QVERIFY(!ran); // refused, not queued
}

// No widgets are used, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestBackgroundJob)
#include "tst_backgroundjob.moc"
