#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a call on the UI thread (through a pipe the
// handler writes to), so the program can end as a user's close would.
class CTerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit CTerminationSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~CTerminationSignals() override;

private:
    void OnReadable();

    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};
