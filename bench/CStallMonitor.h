#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Measures how long the UI thread's event loop goes without turning: a
// 1 ms precise timer notes the longest gap between two of its ticks.
class CStallMonitor : public QObject
{
public:
    CStallMonitor()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
    }
    void Start()
    {
        m_longest = 0;
        m_last = -1;
        m_clock.start();
        m_timer.start();
    }
    void Stop() { m_timer.stop(); }
    double LongestMs() const { return double(m_longest) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_longest = 0;
};
