#pragma once

#include "CFileOperation.h"
#include "CItemIdList.h"

#include "platform/CJobPool.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

// Runs file operations on a thread pool of its own and is their UI-thread
// side: through IShellUi the progress window (after one second), the
// questions and the final failures; the undo record and the completion message
// UWM_ON_SHELL_FILE_OPERATION_NOTIFY (first parameter the operation code,
// second 0) to the window that asked. Created and used on the UI thread.
class CFileOperationEngine : public QObject
{
    Q_OBJECT

public:
    using Kind = FILEOPERATIONRECORD::Kind;
    enum : int { FO_MOVE = 1, FO_COPY = 2, FO_DELETE = 3 };

    struct Request
    {
        Kind kind = Kind::Copy;
        QList<CItemIdList> sources;
        CItemIdList target; // copy, move and link
        QPointer<QObject> owner;
        // UI thread, after the completion message: true when every item was done.
        std::function<void(bool succeeded)> finished;
    };

    // Test seam: answers conflicts instead of the dialog (UI thread).
    using ConflictHook = std::function<FILECONFLICTANSWER(const FILECONFLICT &)>;

    static CFileOperationEngine &Instance();
    static QEvent::Type NotifyMessage();
    static int OperationCode(Kind kind);
    // Operations queued and not yet finished, process-wide.
    static int RunningCount() { return s_running.load(); }
    // Operations whose completion the UI side has not handled yet: at zero
    // every final message, undo record and completion message is out.
    int Unfinished() const { return int(m_running.size()); }

    // Queues the request; returns its id (> 0), or 0 when there is nothing to do.
    int Start(Request request);
    void Cancel(int id);
    void CancelAll();

    static void SetConflictHook(ConflictHook hook);
    // Ends every operation (cancelled) and waits for the workers.
    void Shutdown();

protected:
    void customEvent(QEvent *event) override;

private:
    struct Running
    {
        std::shared_ptr<CFileOperation> operation;
        Request request;
        bool shown = false; // the progress window was asked for
        QTimer *showTimer = nullptr;
    };

    CFileOperationEngine();
    ~CFileOperationEngine() override;

    void OnProgress(int id);
    void OnQuestion(int id);
    void OnDone(int id);
    void ShowDialog(int id);
    static FILELOCATION LocationOf(const CItemIdList &item);
    // Why an item may not take part in the operation; none when it may.
    static CShellError Refusal(Kind kind, const CItemIdList &item);

    CJobPool m_pool{4};
    QHash<int, Running> m_running;
    int m_nextId = 1;
    static std::atomic<int> s_running;
};
