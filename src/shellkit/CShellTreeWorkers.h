#pragma once

#include "platform/CWorkerThread.h"
#include "shellkit/CShellTreeClock.h"
#include "shellkit/TREEDELETEITEMINFO.h"
#include "shellkit/TREEENUMINFO.h"
#include "shellkit/TREEITEMICONINFO.h"

#include <QObject>
#include <array>
#include <chrono>
#include <cstdint>

class IShellTreeWorkerSink;

// The background work of one folder tree: listings (enumeration worker),
// existence and subfolder checks (validation worker), icons, and the
// settling of change bursts. Workers hold copies only and post their answers
// here; they reach the sink on the UI thread. The tree owns this object and
// stops it before anything of the tree goes.
class CShellTreeWorkers : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds SettleDelay{3000};

    explicit CShellTreeWorkers(IShellTreeWorkerSink *sink, QObject *parent = nullptr);
    ~CShellTreeWorkers() override;

    void List(TREEENUMINFO request);
    void Check(TREEDELETEITEMINFO request);
    // The rows drawn last are the ones on screen now: newest first.
    void RequestIcon(TREEITEMICONINFO request);
    // Each change moves the settling to SettleDelay after it; only the
    // latest one is told.
    void NoteChange();
    quint64 ChangeCount() const { return m_changeSerial; }
    // Drops the queued listings, checks and icons (a rebuilt tree's ids).
    void ClearRequests();
    // Ends every worker; answers still on their way are dropped.
    void Stop();

    // After moving CShellTreeClock's fake time. HasPassedSince(mark) turns
    // true once each worker has looked and finished what was due.
    using PokeMark = std::array<std::uint64_t, 4>;
    PokeMark Poke();
    bool HasPassedSince(const PokeMark &mark) const;

protected:
    bool event(QEvent *event) override;

private:
    class CListedEvent;
    class CNodeEvent;

    // Worker side: they touch no widget and only post to target.
    static void Enumerate(QObject *target, TREEENUMINFO &request);
    static void Validate(QObject *target, TREEDELETEITEMINFO &request);
    static void ReportFailure(QObject *target, const char *worker);

    IShellTreeWorkerSink *m_sink;
    quint64 m_changeSerial = 0;
    CWorkerThread<TREEENUMINFO> m_enumWorker;
    CWorkerThread<TREEDELETEITEMINFO> m_validateWorker;
    CWorkerThread<TREEITEMICONINFO> m_iconWorker;
    CWorkerThread<quint64, CShellTreeClock> m_settleWorker;
};
