#pragma once

#include "CFileOperationJournal.h"
#include "CShellError.h"
#include "platform/GLibPtr.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <optional>

typedef struct _GCancellable GCancellable;
typedef struct _GFile GFile;
typedef struct _GFileInfo GFileInfo;
typedef struct _GError GError;

// One place a file operation reads or writes: a local path (bytes, exact) or
// a URI for locations GIO serves.
struct FILELOCATION
{
    QByteArray path;
    QString uri;
    QString name; // for messages
};

// A conflict the user settles: the item being written and the one in its way.
struct FILECONFLICT
{
    QString name;
    QString targetFolder;
    bool sourceIsFolder = false;
    bool targetIsFolder = false;
    qint64 sourceSize = 0;
    qint64 targetSize = 0;
    qint64 sourceTime = 0; // seconds since the epoch
    qint64 targetTime = 0;
};

struct FILECONFLICTANSWER
{
    enum Choice { Overwrite, Skip, Rename, Cancel };
    Choice choice = Cancel;
    bool applyToAll = false;
};

// Counts the worker reports while it runs.
struct FILEOPERATIONPROGRESS
{
    qint64 itemsDone = 0;
    qint64 itemsTotal = 0;
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    QString current;
};

// One background file operation. The worker thread runs Run(); questions go
// to the UI thread through the poster and the worker waits for the answer or
// for cancellation. Owned by a shared pointer held by the engine and the
// pool's work item.
class CFileOperation
{
public:
    using Kind = FILEOPERATIONRECORD::Kind;
    enum Question { ConflictQuestion, TrashUnsupportedQuestion };
    enum TrashAnswer { DeleteThis, DeleteAll, KeepThis, CancelAll };
    // Called on the worker thread to hand something to the UI thread.
    using Poster = std::function<void(int operationId, int what)>;
    enum Posted { PostProgress, PostQuestion, PostDone };
    // Test seam, worker thread: called before each block is written to
    // destination with the bytes written so far; a non-zero errno fails the
    // write as if the system had returned it.
    using WriteHook = std::function<int(const QByteArray &destination, qint64 written)>;

    CFileOperation(
        int id, Kind kind, QList<FILELOCATION> sources, FILELOCATION target, Poster poster);
    ~CFileOperation();

    // Items refused before the work starts, reported with the others.
    void AddRefusal(const CShellError &why) { m_errors.append(why); }

    int Id() const { return m_id; }
    Kind OperationKind() const { return m_kind; }
    void Run();

    // Any thread.
    void Cancel();
    bool IsCancelled() const { return m_cancelled.load(); }
    FILEOPERATIONPROGRESS Progress() const;

    // UI thread, after PostQuestion.
    Question PendingQuestion() const { return m_question; }
    FILECONFLICT PendingConflict() const;
    QString PendingTrashName() const;
    void AnswerConflict(const FILECONFLICTANSWER &answer);
    void AnswerTrash(TrashAnswer answer);

    // UI thread, after PostDone.
    // Each names its item; a cancelled call is not among them.
    const QList<CShellError> &Errors() const { return m_errors; }
    bool Succeeded() const { return m_errors.isEmpty() && !m_cancelled.load(); }
    const FILEOPERATIONRECORD &Record() const { return m_record; }

    static void SetWriteHook(WriteHook hook);

private:
    enum Result { Done, Skipped, Failed, Stopped };

    void RunTransfer();
    void RunRemove();
    void Scan(GFile *file, bool recurse);
    Result Transfer(GFile *source, GFileInfo *info, GFile *folder, QString name, bool top);
    Result TransferFolder(GFile *source, GFile *destination, bool merge);
    Result CopyData(
        GFile *source, GFile *destination, GFile *folder, const QString &name, bool replace);
    Result MakeLink(GFile *destination, GFile *folder, const QString &name,
        const QByteArray &linkTarget, bool replace);
    Result Remove(GFile *file);
    // Done when the action did every child; stops at the first Stopped.
    Result ForEachChild(GFile *folder, const QString &shownName,
        const std::function<Result(GFile *, GFileInfo *)> &action);
    bool TryRename(GFile *source, GFile *destination, bool replace, Result *result);
    // Posts the question and waits for the answer; false when cancelled.
    bool Ask(Question question, const std::function<void()> &setUp);
    FILECONFLICTANSWER AskConflict(const FILECONFLICT &conflict);
    TrashAnswer AskTrash(const QString &name);
    void Fail(const QString &name, const GError *error);
    void Fail(const QString &name, CShellError::Code code);
    bool IsInside(GFile *folder, GFile *source) const;
    void BeginItem(const QString &shownName);
    void CountItem(const QString &name);
    void AddBytes(qint64 bytes);
    void PostProgressSoon();

    const int m_id;
    const Kind m_kind;
    const QList<FILELOCATION> m_sources;
    const FILELOCATION m_target;
    Poster m_poster;
    GObjectPtr<GCancellable> m_cancellable;
    std::atomic<bool> m_cancelled{false};
    // Set by a failure that makes going on pointless (a full disk).
    bool m_stop = false;

    mutable QMutex m_mutex;
    QWaitCondition m_answered;
    FILEOPERATIONPROGRESS m_progress;
    qint64 m_lastPost = 0;
    Question m_question = ConflictQuestion;
    FILECONFLICT m_conflict;
    QString m_trashName;
    bool m_hasAnswer = false;
    FILECONFLICTANSWER m_conflictAnswer;
    TrashAnswer m_trashAnswer = CancelAll;

    // Worker only until done.
    std::optional<FILECONFLICTANSWER> m_conflictForAll;
    std::optional<TrashAnswer> m_trashForAll;
    QList<CShellError> m_errors;
    FILEOPERATIONRECORD m_record;
};
