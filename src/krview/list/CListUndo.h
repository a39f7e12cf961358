#pragma once

#include "platform/CJobChannel.h"
#include "shellkit/core/CShellError.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class CShellListCtrl;

// "Undo" for one list: the namespace layer's journal reverts its last
// operation as a job of the shared pool, since moving items back to another
// drive copies them; the list refreshes when it is done. Closing the list closes
// the answer's channel and never waits: the undo finishes on its own. The
// journal is process-wide and an undo cut off would leave items half moved
// back, so the plug-in's end waits for every running undo (WaitForAll).
class CListUndo : public QObject
{
    Q_OBJECT

public:
    // The work of one undo, on its thread: what did not come back (empty
    // when everything did), as CUndoJournal::UndoLast answers.
    using Work = std::function<QList<CShellError>()>;
    // Seconds before the exit's wait says what it waits for.
    static constexpr int DialogDelay = 1000;

    explicit CListUndo(CShellListCtrl *list);
    ~CListUndo() override;

    // false when nothing can be undone or this list's undo still runs.
    bool Start();
    bool IsRunning() const { return m_running; }

    // Undos still running, of every list of the process.
    static int RunningCount();
    // Waits until no undo runs, showing a progress dialog (it cannot be
    // cancelled) once the wait has lasted DialogDelay ms.
    static void WaitForAll();

    // Test seam: replaces the journal's undo (none: the journal's own).
    static void SetWorkForTest(Work work);

protected:
    bool event(QEvent *event) override;

private:
    CShellListCtrl *m_list;
    std::shared_ptr<CJobChannel> m_channel;
    bool m_running = false;
};
