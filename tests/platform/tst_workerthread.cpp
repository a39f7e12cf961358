#include "platform/CTestableClock.h"
#include "platform/CWorkerThread.h"

#include <QtTest>

#include <atomic>
#include <vector>

using namespace std::chrono_literals;

class TestWorkerThread : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noLostWakeUps_data();
    void noLostWakeUps();
    void frontOrderIsNewestFirst();
    void idleThreadEndsAndRestarts();
    void sleepsUntilDueTime();
    void passAfterPokeCoversDueWork();
    void stopDropsQueueAndJoins();
    void clearDropsPending();
};

namespace {
bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(1);
    }
    return true;
}
} // namespace

void TestWorkerThread::noLostWakeUps_data()
{
    QTest::addColumn<int>("idleMs");
    // Ends and restarts between requests.
    QTest::newRow("restarting") << 1;
    // Sleeps between requests and must be woken: its idle time is far beyond
    // the deadline, so a lost wake-up leaves requests unhandled.
    QTest::newRow("sleeping") << 3600 * 1000;
}

void TestWorkerThread::noLostWakeUps()
{
    QFETCH(int, idleMs);
    // Producers on several threads that pause now and then, so the worker
    // runs out of requests in between.
    std::atomic<int> handled{0};
    CWorkerThread<int> worker([&](int &) { ++handled; }, std::chrono::milliseconds(idleMs));
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                worker.Push(i);
                if (i % 97 == 0)
                    std::this_thread::sleep_for(2ms);
            }
        });
    }
    for (std::thread &p : producers)
        p.join();
    QVERIFY2(waitFor([&] { return handled == 8000; }, 20000),
        qPrintable(QString::number(handled.load())));
}

void TestWorkerThread::frontOrderIsNewestFirst()
{
    std::mutex gate, orderLock;
    std::vector<int> order;
    auto count = [&] {
        std::lock_guard lock(orderLock);
        return order.size();
    };
    gate.lock();
    CWorkerThread<int> worker([&](int &v) {
        if (v == 0) {
            gate.lock(); // hold the worker until everything is queued
            gate.unlock();
        }
        std::lock_guard lock(orderLock);
        order.push_back(v);
    });
    worker.Push(0);
    QVERIFY(waitFor([&] { return worker.Pending() == 0; }));
    for (int i = 1; i <= 3; ++i)
        worker.Push(i, CWorkerThread<int>::Order::Front);
    worker.Push(9);
    gate.unlock();
    QVERIFY(waitFor([&] { return count() == 5; }));
    QCOMPARE(order, (std::vector<int>{0, 3, 2, 1, 9}));
}

void TestWorkerThread::idleThreadEndsAndRestarts()
{
    std::atomic<int> handled{0};
    CWorkerThread<int> worker([&](int &) { ++handled; }, 20ms);
    worker.Push(1);
    QVERIFY(waitFor([&] { return handled == 1; }));
    QVERIFY(waitFor([&] { return !worker.IsRunning(); }));
    worker.Push(2);
    QVERIFY(waitFor([&] { return handled == 2; }));
}

void TestWorkerThread::sleepsUntilDueTime()
{
    std::vector<int> order; // read only after done, which the worker sets last
    std::atomic<bool> done{false};
    std::atomic<int> calls{0};
    CWorkerThread<int> worker([&](int &v) {
        ++calls;
        order.push_back(v);
        if (v == 2)
            done = true;
    });
    const auto start = CWorkerThread<int>::Clock::now();
    worker.Push(2, CWorkerThread<int>::Order::Back, start + 150ms);
    worker.Push(1);
    QVERIFY(waitFor([&] { return done.load(); }));
    QVERIFY(CWorkerThread<int>::Clock::now() - start >= 150ms);
    // Each request handled once: no busy loop re-handling the deferred one.
    QCOMPARE(calls.load(), 2);
    QCOMPARE(order, (std::vector<int>{1, 2}));
}

void TestWorkerThread::passAfterPokeCoversDueWork()
{
    using Clock = CTestableClock<struct PassClockTag>;
    Clock::SetFakeForTest(1000s);
    std::atomic<int> handled{0};
    // Slow, so a pass that did not wait for the handler would be seen early.
    CWorkerThread<int, Clock> worker(
        [&](int &) {
            std::this_thread::sleep_for(50ms);
            ++handled;
        },
        3600s);
    worker.Push(1, CWorkerThread<int, Clock>::Order::Back, Clock::now() + 1s);
    std::uint64_t mark = worker.Poke();
    QVERIFY(waitFor([&] { return worker.HasPassedSince(mark); }));
    QCOMPARE(handled.load(), 0);
    Clock::SetFakeForTest(1001s);
    mark = worker.Poke();
    QVERIFY(waitFor([&] { return worker.HasPassedSince(mark); }));
    QCOMPARE(handled.load(), 1);
    // With nothing queued the worker still answers a poke.
    mark = worker.Poke();
    QVERIFY(waitFor([&] { return worker.HasPassedSince(mark); }));
    QVERIFY(worker.IsRunning());
    Clock::ClearFakeForTest();
}

void TestWorkerThread::stopDropsQueueAndJoins()
{
    std::atomic<int> handled{0};
    std::atomic<bool> sawStop{false};
    std::atomic<CWorkerThread<int> *> raw{nullptr};
    auto worker = std::make_unique<CWorkerThread<int>>([&](int &) {
        ++handled;
        while (!raw.load()->IsStopping())
            std::this_thread::sleep_for(1ms);
        sawStop = true;
    });
    raw = worker.get();
    worker->Push(1);
    worker->Push(2);
    QVERIFY(waitFor([&] { return handled == 1; }));
    worker.reset(); // joins; the second request never runs
    QVERIFY(sawStop.load());
    QCOMPARE(handled.load(), 1);
}

void TestWorkerThread::clearDropsPending()
{
    std::mutex gate;
    std::atomic<int> handled{0};
    std::atomic<int> last{0};
    gate.lock();
    CWorkerThread<int> worker([&](int &v) {
        gate.lock();
        gate.unlock();
        ++handled;
        last = v;
    });
    worker.Push(1);
    QVERIFY(waitFor([&] { return worker.Pending() == 0; }));
    worker.Push(2);
    worker.Push(3);
    worker.Clear();
    gate.unlock();
    // A request queued later runs after any that were left behind.
    worker.Push(4);
    QVERIFY(waitFor([&] { return last == 4; }));
    QCOMPARE(handled.load(), 2);
}

QTEST_GUILESS_MAIN(TestWorkerThread)
#include "tst_workerthread.moc"
