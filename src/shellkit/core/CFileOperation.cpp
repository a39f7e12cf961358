/*
 * Carries out one copy, move, link, trash or delete through GIO. Run first scans the sources for
 * totals, then takes them one by one, with Transfer and Remove descending into folders through
 * ForEachChild. When a decision is needed, Ask posts a question and blocks the running thread, so
 * the answer or Cancel must come from another thread. m_mutex guards the progress, question and
 * answer that both threads touch. Most errors are collected while the run goes on, but a full disk
 * or a cancel ends it, and finished top-level items go into m_record.
 */
#include "CFileOperation.h"

#include "CShellName.h"
#include "CShellNamespace.h"
#include "platform/GLibPtr.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <gio/gio.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using GFilePtr = GObjectPtr<GFile>;
using GFileInfoPtr = GObjectPtr<GFileInfo>;

// Every attribute read later from a queried GFileInfo has to be listed here. The file id lets
// Transfer recognise a file meeting itself, and the symlink target lets it recreate links.
constexpr const char *InfoAttributes = G_FILE_ATTRIBUTE_STANDARD_TYPE
    "," G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_SIZE
    "," G_FILE_ATTRIBUTE_STANDARD_SYMLINK_TARGET "," G_FILE_ATTRIBUTE_ID_FILE
    "," G_FILE_ATTRIBUTE_TIME_MODIFIED;

// The hook lives in a function-local static; hold g_hookMutex whenever it is read or replaced.
CFileOperation::WriteHook &Hook()
{
    static CFileOperation::WriteHook hook;
    return hook;
}
QMutex g_hookMutex;

// The path wins when there is one and goes to GIO as raw bytes; the URI serves locations without a
// path.
GFilePtr FileOf(const FILELOCATION &location)
{
    if (!location.path.isEmpty())
        return GFilePtr(g_file_new_for_path(location.path.constData()));
    return GFilePtr(g_file_new_for_uri(location.uri.toUtf8().constData()));
}

QString NameOf(GFile *file)
{
    const GCharPtr base(g_file_get_basename(file));
    return base ? CShellName::FromBytes(QByteArray(base.get())) : QString();
}

QString UriOf(GFile *file)
{
    return QString::fromUtf8(GCharPtr(g_file_get_uri(file)).get());
}

QString ShownName(GFile *file)
{
    const GCharPtr p(g_file_get_path(file));
    return p ? CShellName::ForDisplay(CShellName::FromBytes(QByteArray(p.get()))) : UriOf(file);
}

GFilePtr Child(GFile *folder, const QString &name)
{
    return GFilePtr(g_file_get_child(folder, CShellName::ToBytes(name).constData()));
}

// Links are not followed, so a link to a folder reports itself as a link. IsFolder is then false
// for it, which keeps copying and deleting from entering the folder it points to.
GFileInfoPtr Query(GFile *file, GCancellable *cancellable, GError **error = nullptr)
{
    return GFileInfoPtr(g_file_query_info(
        file, InfoAttributes, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, cancellable, error));
}

bool IsFolder(GFileInfo *info)
{
    return info && g_file_info_get_file_type(info) == G_FILE_TYPE_DIRECTORY;
}

// "name (2).ext", "name (3).ext", ... the first free one in folder. A leading
// dot is part of the name, not an extension.
QString FreeName(GFile *folder, const QString &name, bool isFolder, GCancellable *cancellable)
{
    // "a.tar.gz" splits into "a.tar" and ".gz", while ".bashrc" and "README" keep their whole name
    // as the stem. Folders have no extension, so "v1.2" stays in one piece.
    qsizetype dot = isFolder ? -1 : name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        dot = name.size();
    const QString stem = name.left(dot);
    const QString ext = name.mid(dot);
    for (int n = 2; n < 10000; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext);
        GFilePtr f = Child(folder, candidate);
        // An unknown type means the query failed, which is how a free name shows itself. A
        // dangling link still counts as taken because it is not followed.
        if (g_file_query_file_type(f.get(), G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, cancellable)
            == G_FILE_TYPE_UNKNOWN)
            return candidate;
    }
    // After 9998 taken names the result is empty, which Transfer reports as NoFreeName.
    return {};
}

QString TempName(const QString &name)
{
    return QStringLiteral(".%1.kestrune-%2")
        .arg(name.left(200))
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// These errors mean that a plain rename cannot do the job, not that the move is impossible.
// TryRename turns them into a false return, and Transfer then copies and deletes instead.
bool IsCrossDevice(const GError *error)
{
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)
        || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_RECURSE)
        || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_MERGE);
}

// Empty when the file has no local path or cannot be resolved; IsInside then relies on its first
// comparison alone.
QByteArray RealPath(GFile *file)
{
    const GCharPtr p(g_file_get_path(file));
    if (!p)
        return {};
    char resolved[PATH_MAX];
    const bool ok = ::realpath(p.get(), resolved) != nullptr;
    return ok ? QByteArray(resolved) : QByteArray();
}

} // namespace

CFileOperation::CFileOperation(
    int id, Kind kind, QList<FILELOCATION> sources, FILELOCATION target, Poster poster)
    : m_id(id)
    , m_kind(kind)
    , m_sources(std::move(sources))
    , m_target(std::move(target))
    , m_poster(std::move(poster))
    , m_cancellable(g_cancellable_new())
{
    m_record.kind = kind;
}

CFileOperation::~CFileOperation() = default;

void CFileOperation::SetWriteHook(WriteHook hook)
{
    // CopyData calls the hook with this mutex held, so a hook must not call SetWriteHook itself.
    QMutexLocker lock(&g_hookMutex);
    Hook() = std::move(hook);
}

void CFileOperation::Cancel()
{
    // The flag is set before the mutex is taken. Ask tests it under that mutex, so it either sees
    // the flag or is already waiting when wakeAll runs, and no wake-up is lost. The cancellable
    // separately breaks off a GIO call in progress.
    m_cancelled = true;
    g_cancellable_cancel(m_cancellable.get());
    QMutexLocker lock(&m_mutex);
    m_answered.wakeAll();
}

FILEOPERATIONPROGRESS CFileOperation::Progress() const
{
    QMutexLocker lock(&m_mutex);
    return m_progress;
}

FILECONFLICT CFileOperation::PendingConflict() const
{
    QMutexLocker lock(&m_mutex);
    return m_conflict;
}

QString CFileOperation::PendingTrashName() const
{
    QMutexLocker lock(&m_mutex);
    return m_trashName;
}

void CFileOperation::AnswerConflict(const FILECONFLICTANSWER &answer)
{
    QMutexLocker lock(&m_mutex);
    m_conflictAnswer = answer;
    m_hasAnswer = true;
    m_answered.wakeAll();
}

void CFileOperation::AnswerTrash(TrashAnswer answer)
{
    QMutexLocker lock(&m_mutex);
    m_trashAnswer = answer;
    m_hasAnswer = true;
    m_answered.wakeAll();
}

// Returns true when an answer arrived, even if a cancel came too, and false only when the wait
// ended by cancelling. setUp fills in the question's data under the lock, so the Pending getters
// see it complete.
bool CFileOperation::Ask(Question question, const std::function<void()> &setUp)
{
    {
        QMutexLocker lock(&m_mutex);
        m_question = question;
        setUp();
        // Clearing this before the post means that even an answer given inside the poster call
        // counts.
        m_hasAnswer = false;
    }
    // Posted with the lock released, because the receiver may read the pending question or answer
    // it at once, and the mutex is not recursive.
    m_poster(m_id, PostQuestion);
    QMutexLocker lock(&m_mutex);
    // The loop guards against wake-ups that bring neither an answer nor a cancel.
    while (!m_hasAnswer && !m_cancelled.load())
        m_answered.wait(&m_mutex);
    return m_hasAnswer;
}

// An answer given for all items is kept and returned without asking again. A cancel during the
// wait comes back as the Cancel choice, so Transfer handles both alike.
FILECONFLICTANSWER CFileOperation::AskConflict(const FILECONFLICT &conflict)
{
    if (m_conflictForAll)
        return *m_conflictForAll;
    if (!Ask(ConflictQuestion, [&] { m_conflict = conflict; }))
        return {FILECONFLICTANSWER::Cancel, false};
    QMutexLocker lock(&m_mutex);
    if (m_conflictAnswer.applyToAll && m_conflictAnswer.choice != FILECONFLICTANSWER::Cancel)
        m_conflictForAll = m_conflictAnswer;
    return m_conflictAnswer;
}

CFileOperation::TrashAnswer CFileOperation::AskTrash(const QString &name)
{
    if (m_trashForAll)
        return *m_trashForAll;
    if (!Ask(TrashUnsupportedQuestion, [&] { m_trashName = name; }))
        return CancelAll;
    QMutexLocker lock(&m_mutex);
    // Only DeleteAll is remembered; after DeleteThis or KeepThis the next item asks again.
    if (m_trashAnswer == DeleteAll)
        m_trashForAll = DeleteAll;
    return m_trashAnswer;
}

void CFileOperation::Fail(const QString &name, const GError *error)
{
    const CShellError why = CShellError::FromOperationGError(error, name);
    // Further items would meet the same full disk, so this is the one error that stops the whole
    // run.
    if (why.code == CShellError::NoSpace)
        m_stop = true;
    // A cancelled call is what the user asked for, not a failure to report.
    if (why.severity == CShellError::Failure)
        m_errors.append(why);
}

void CFileOperation::Fail(const QString &name, CShellError::Code code)
{
    m_errors.append(CShellError(code, {}, name));
}

// Takes the raw name and converts it for display itself, whereas BeginItem expects a name already
// converted.
void CFileOperation::CountItem(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    ++m_progress.itemsDone;
    m_progress.current = CShellName::ForDisplay(name);
    // Unlocked before posting, since the poster may lead straight to Progress, which takes the
    // same mutex.
    lock.unlock();
    PostProgressSoon();
}

void CFileOperation::BeginItem(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_progress.current = name;
    lock.unlock();
    PostProgressSoon();
}

void CFileOperation::AddBytes(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_progress.bytesDone += bytes;
    lock.unlock();
    PostProgressSoon();
}

void CFileOperation::PostProgressSoon()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // At most one progress post in 100 ms, so small files and blocks do not flood the receiver.
    // Updates in between are still stored and show up with the next post.
    if (now - m_lastPost < 100)
        return;
    m_lastPost = now;
    m_poster(m_id, PostProgress);
}

void CFileOperation::Run()
{
    if (m_kind == Kind::Trash || m_kind == Kind::Delete)
        RunRemove();
    else
        RunTransfer();
    // Posted past the time limit, so the final figures get through even if the last update was
    // held back.
    m_poster(m_id, PostProgress);
}

// Adds to the totals without changing anything on disk. A folder holding files of 10 and 20 bytes
// adds three items and 30 bytes when recursing, one item and no bytes otherwise. Items that cannot
// be read are passed over silently here; the later step on them reports the error.
void CFileOperation::Scan(GFile *file, bool recurse)
{
    if (m_cancelled.load())
        return;
    GFileInfoPtr info = Query(file, m_cancellable.get());
    if (!info)
        return;
    {
        QMutexLocker lock(&m_mutex);
        ++m_progress.itemsTotal;
        if (g_file_info_get_file_type(info.get()) == G_FILE_TYPE_REGULAR)
            m_progress.bytesTotal += g_file_info_get_size(info.get());
    }
    if (!recurse || !IsFolder(info.get()))
        return;
    GObjectPtr<GFileEnumerator> e(g_file_enumerate_children(file, G_FILE_ATTRIBUTE_STANDARD_NAME,
        G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, m_cancellable.get(), nullptr));
    if (!e)
        return;
    for (;;) {
        GFileInfo *child = nullptr;
        GFile *childFile = nullptr;
        // The enumerator owns child and childFile, so neither is unreferenced here. Both stay
        // valid during the recursion, since each level has its own enumerator. A null child marks
        // the end.
        if (!g_file_enumerator_iterate(
                G_FILE_ENUMERATOR(e.get()), &child, &childFile, m_cancellable.get(), nullptr)
            || !child)
            break;
        Scan(childFile, true);
    }
}

bool CFileOperation::IsInside(GFile *folder, GFile *source) const
{
    if (g_file_equal(folder, source) || g_file_has_prefix(folder, source))
        return true;
    // Through links: compare the resolved paths.
    const QByteArray f = RealPath(folder);
    const QByteArray s = RealPath(source);
    if (f.isEmpty() || s.isEmpty())
        return false;
    // For source "/a/b", the folder "/a/b/c" has a slash at index 4 and is inside, while "/a/bc"
    // has a "c" there and is not. Equality is tested first, so the index lies within f.
    return f == s || (f.startsWith(s) && (s == "/" || f.at(s.size()) == '/'));
}

void CFileOperation::RunTransfer()
{
    GFilePtr folder = FileOf(m_target);
    // Links are followed here, unlike in Query, so a link to a folder is a valid target.
    if (g_file_query_file_type(folder.get(), G_FILE_QUERY_INFO_NONE, m_cancellable.get())
        != G_FILE_TYPE_DIRECTORY) {
        Fail(m_target.name, CShellError::TargetFolderMissing);
        return;
    }
    // All sources are scanned before the first is touched, so the totals do not grow during the
    // transfer.
    std::vector<GFilePtr> sources;
    for (const FILELOCATION &s : m_sources) {
        sources.push_back(FileOf(s));
        Scan(sources.back().get(), m_kind == Kind::Copy);
    }
    for (size_t i = 0; i < sources.size() && !m_cancelled.load() && !m_stop; ++i) {
        GFile *source = sources[i].get();
        const QString name = NameOf(source);
        GErrorPtr error;
        GFileInfoPtr info = Query(source, m_cancellable.get(), error.out());
        if (!info) {
            Fail(m_sources[i].name, error.get());
            continue;
        }
        // Without this check a folder copy would keep finding its own output. Links are exempt
        // because making one does not descend into the source.
        if (m_kind != Kind::Link && IsFolder(info.get()) && IsInside(folder.get(), source)) {
            Fail(m_sources[i].name,
                m_kind == Kind::Move ? CShellError::MoveIntoItself : CShellError::CopyIntoItself);
            continue;
        }
        const QString from = UriOf(source);
        if (Transfer(source, info.get(), folder.get(), name, true) == Done) {
            // Transfer leaves the final name in the record's last entry.
            if (!m_record.entries.isEmpty() && m_record.entries.back().from.isEmpty())
                m_record.entries.back().from = from;
        } else if (!m_record.entries.isEmpty() && m_record.entries.back().from.isEmpty()) {
            // Transfer adds its entry with an empty source before the work begins, and an item
            // that did not finish loses it again. If Transfer returned before adding one, the last
            // entry belongs to an earlier item and has its source filled in, so it stays.
            m_record.entries.removeLast();
        }
    }
}

// Handles one item of any type; TransferFolder calls back here for each child with top false. The
// name is taken by value because a conflict may change it. Done means fully transferred, Skipped
// left alone on purpose, Failed reported, and Stopped that the caller must unwind.
CFileOperation::Result CFileOperation::Transfer(
    GFile *source, GFileInfo *info, GFile *folder, QString name, bool top)
{
    if (m_cancelled.load() || m_stop)
        return Stopped;
    const bool sourceIsFolder = IsFolder(info);
    BeginItem(CShellName::ForDisplay(name));
    GFilePtr destination = Child(folder, name);
    bool merge = false;
    bool replace = false;
    if (GFileInfoPtr existing = Query(destination.get(), m_cancellable.get())) {
        // Equal ids mean that source and destination are the same file. Without an id on either
        // side they count as different, and the user is asked.
        const char *a = g_file_info_get_attribute_string(info, G_FILE_ATTRIBUTE_ID_FILE);
        const char *b = g_file_info_get_attribute_string(existing.get(), G_FILE_ATTRIBUTE_ID_FILE);
        const bool same = a && b && qstrcmp(a, b) == 0;
        if (same && m_kind == Kind::Move) {
            CountItem(name);
            return Skipped; // already where it should go
        }
        // An item copied into its own folder is renamed without a question: "a.txt" becomes "a
        // (2).txt".
        FILECONFLICTANSWER answer{FILECONFLICTANSWER::Rename, false};
        if (!same) {
            FILECONFLICT c;
            c.name = CShellName::ForDisplay(name);
            c.targetFolder = ShownName(folder);
            c.sourceIsFolder = sourceIsFolder;
            c.targetIsFolder = IsFolder(existing.get());
            c.sourceSize = g_file_info_get_size(info);
            c.targetSize = g_file_info_get_size(existing.get());
            c.sourceTime
                = qint64(g_file_info_get_attribute_uint64(info, G_FILE_ATTRIBUTE_TIME_MODIFIED));
            c.targetTime = qint64(
                g_file_info_get_attribute_uint64(existing.get(), G_FILE_ATTRIBUTE_TIME_MODIFIED));
            answer = AskConflict(c);
        }
        switch (answer.choice) {
        case FILECONFLICTANSWER::Cancel:
            // Ends the whole run, not just this item. When the answer stems from an earlier
            // cancel, the second call does no harm.
            Cancel();
            return Stopped;
        case FILECONFLICTANSWER::Skip:
            CountItem(name);
            return Skipped;
        case FILECONFLICTANSWER::Rename:
            name = FreeName(folder, name, sourceIsFolder, m_cancellable.get());
            if (name.isEmpty()) {
                // name is already empty at this point, so the original is read back from
                // destination.
                Fail(CShellName::ForDisplay(NameOf(destination.get())), CShellError::NoFreeName);
                return Failed;
            }
            destination = Child(folder, name);
            break;
        case FILECONFLICTANSWER::Overwrite: {
            const bool existingIsFolder = IsFolder(existing.get());
            // Overwrite works only between like kinds: a folder merges into a folder and a file
            // replaces a file. A link may not take the place of a folder.
            if (sourceIsFolder != existingIsFolder || (m_kind == Kind::Link && existingIsFolder)) {
                Fail(CShellName::ForDisplay(name), CShellError::FolderFileClash);
                return Failed;
            }
            merge = sourceIsFolder;
            replace = !merge;
            break;
        }
        }
    }
    // Added after the conflict is settled, so the record holds the name really used. Children get
    // no entry of their own.
    if (top)
        m_record.entries.append({QString(), UriOf(destination.get())});

    if (m_kind == Kind::Link) {
        // The link points to the source's full path, so a source without a local path cannot be
        // linked.
        const GCharPtr p(g_file_get_path(source));
        const QByteArray target = p ? QByteArray(p.get()) : QByteArray();
        if (target.isEmpty()) {
            Fail(CShellName::ForDisplay(name), CShellError::CannotLink);
            return Failed;
        }
        const Result r = MakeLink(destination.get(), folder, name, target, replace);
        if (r == Done)
            CountItem(name);
        return r;
    }

    const GFileType type = g_file_info_get_file_type(info);
    const bool move = m_kind == Kind::Move;
    Result result = Failed;
    // A rename moves a whole folder in one step. A merge cannot use it, because the destination
    // folder exists and its contents must be combined child by child.
    if (move && !merge && TryRename(source, destination.get(), replace, &result)) {
        CountItem(name);
        return result;
    }
    if (type == G_FILE_TYPE_DIRECTORY) {
        result = TransferFolder(source, destination.get(), merge);
    } else if (type == G_FILE_TYPE_SYMBOLIC_LINK) {
        // The link's text is carried over unchanged and its target is not copied. A missing text
        // goes on as an empty array, which MakeLink reports.
        const char *t = g_file_info_get_symlink_target(info);
        result
            = MakeLink(destination.get(), folder, name, t ? QByteArray(t) : QByteArray(), replace);
    } else if (type == G_FILE_TYPE_REGULAR) {
        result = CopyData(source, destination.get(), folder, name, replace);
    } else {
        // Devices, sockets and pipes end up here; reading one like a file could block or never
        // end.
        Fail(CShellName::ForDisplay(name), CShellError::SpecialFile);
        return Failed;
    }
    if (result == Done && move && type != G_FILE_TYPE_DIRECTORY) {
        // The copy is complete: only now may the source go.
        GErrorPtr error;
        // No cancellable is passed: a cancel arriving now would otherwise leave the finished item
        // in both places.
        if (!g_file_delete(source, nullptr, error.out())) {
            Fail(CShellName::ForDisplay(name), error.get());
            result = Failed;
        }
    }
    // Folders are left out because TransferFolder has counted them already; it also deletes its
    // own source.
    if (result == Done && type != G_FILE_TYPE_DIRECTORY)
        CountItem(name);
    return result;
}

// True means the matter is settled and result is set, whether it worked or not. False means the
// caller has to copy and delete.
bool CFileOperation::TryRename(GFile *source, GFile *destination, bool replace, Result *result)
{
    GErrorPtr error;
    // Without the no-fallback flag GIO would copy the data itself, bypassing the progress counts,
    // the write hook and the temporary file.
    const auto flags = GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS
        | G_FILE_COPY_NO_FALLBACK_FOR_MOVE | (replace ? G_FILE_COPY_OVERWRITE : 0));
    if (g_file_move(
            source, destination, flags, m_cancellable.get(), nullptr, nullptr, error.out())) {
        *result = Done;
        return true;
    }
    if (IsCrossDevice(error.get()))
        return false;
    Fail(CShellName::ForDisplay(NameOf(source)), error.get());
    *result = g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED) ? Stopped : Failed;
    return true;
}

// Runs action on each direct child and sums up the results. One failure does not keep the
// remaining children from their turn, but Stopped returns at once.
CFileOperation::Result CFileOperation::ForEachChild(GFile *folder, const QString &shownName,
    const std::function<Result(GFile *, GFileInfo *)> &action)
{
    GErrorPtr error;
    GObjectPtr<GFileEnumerator> e(g_file_enumerate_children(folder, InfoAttributes,
        G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, m_cancellable.get(), error.out()));
    if (!e) {
        Fail(shownName, error.get());
        return m_cancelled.load() ? Stopped : Failed;
    }
    Result result = Done;
    for (;;) {
        GFileInfo *child = nullptr;
        GFile *childFile = nullptr;
        if (!g_file_enumerator_iterate(
                G_FILE_ENUMERATOR(e.get()), &child, &childFile, m_cancellable.get(), error.out())) {
            Fail(shownName, error.get());
            return m_cancelled.load() ? Stopped : Failed;
        }
        if (!child)
            return result;
        const Result r = action(childFile, child);
        if (r == Stopped)
            return Stopped;
        // Skipped lowers the result as well. In a move, a folder with one skipped child therefore
        // counts as not done, and its source is kept.
        if (r != Done)
            result = Failed;
    }
}

CFileOperation::Result CFileOperation::TransferFolder(GFile *source, GFile *destination, bool merge)
{
    const QString name = CShellName::ForDisplay(NameOf(source));
    GErrorPtr error;
    if (!merge && !g_file_make_directory(destination, m_cancellable.get(), error.out())) {
        Fail(name, error.get());
        return Failed;
    }
    CountItem(NameOf(source));
    const Result children = ForEachChild(source, name, [&](GFile *childFile, GFileInfo *child) {
        return Transfer(childFile, child, destination, NameOf(childFile), false);
    });
    if (children == Stopped)
        return Stopped;
    const bool allDone = children == Done;
    // Done after the children, because creating them would change the folder's modification time
    // and a read-only mode could block them. A failure here is ignored.
    g_file_copy_attributes(source, destination,
        GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA), nullptr, nullptr);
    if (m_kind == Kind::Move && allDone) {
        // Every child has reached the destination; the emptied folder may go.
        if (!g_file_delete(source, nullptr, error.out())) {
            Fail(name, error.get());
            return Failed;
        }
    }
    return allDone ? Done : Failed;
}

CFileOperation::Result CFileOperation::CopyData(
    GFile *source, GFile *destination, GFile *folder, const QString &name, bool replace)
{
    const QString shown = CShellName::ForDisplay(name);
    // An existing file is replaced only by a complete copy.
    GFilePtr temp = replace ? Child(folder, TempName(name)) : GFilePtr();
    // The temporary file sits in the destination's folder, so the closing move is a rename within
    // one file system.
    GFile *out = replace ? temp.get() : destination;
    GErrorPtr error;
    GObjectPtr<GFileInputStream> in(g_file_read(source, m_cancellable.get(), error.out()));
    if (!in) {
        Fail(shown, error.get());
        return m_cancelled.load() ? Stopped : Failed;
    }
    // Creation fails if the name exists, so a file that appeared after the conflict check is not
    // overwritten. Returning here also skips the clean-up below, which would delete that file.
    GObjectPtr<GFileOutputStream> os(
        g_file_create(out, G_FILE_CREATE_NONE, m_cancellable.get(), error.out()));
    if (!os) {
        Fail(shown, error.get());
        return m_cancelled.load() ? Stopped : Failed;
    }
    const GCharPtr outPath(g_file_get_path(out));
    const QByteArray outName = outPath ? QByteArray(outPath.get()) : UriOf(out).toUtf8();
    constexpr gsize BlockSize = 256 * 1024;
    std::unique_ptr<char[]> buffer(new char[BlockSize]);
    qint64 written = 0;
    bool ok = true;
    for (;;) {
        const gssize n = g_input_stream_read(
            G_INPUT_STREAM(in.get()), buffer.get(), BlockSize, m_cancellable.get(), error.out());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The hook runs before each block with the bytes written so far. A nonzero errno from it
        // is treated like a real write error; an empty file does not reach it.
        int injected = 0;
        {
            QMutexLocker lock(&g_hookMutex);
            if (Hook())
                injected = Hook()(outName, written);
        }
        if (injected) {
            g_set_error_literal(
                error.out(), G_IO_ERROR, g_io_error_from_errno(injected), g_strerror(injected));
            ok = false;
            break;
        }
        if (m_cancelled.load()) {
            ok = false;
            break;
        }
        gsize done = 0;
        if (!g_output_stream_write_all(G_OUTPUT_STREAM(os.get()), buffer.get(), gsize(n), &done,
                m_cancellable.get(), error.out())) {
            ok = false;
            break;
        }
        written += n;
        AddBytes(n);
    }
    GErrorPtr closeError;
    // Closing can still reveal a write error, so it decides success too. Its error is taken over
    // only if none came before, since a GError must not be set twice.
    if (!g_output_stream_close(G_OUTPUT_STREAM(os.get()), nullptr, closeError.out()) && ok) {
        ok = false;
        g_propagate_error(error.out(), closeError.release());
    }
    if (ok) {
        // Applied before the rename, so a replaced file appears at its final name with its
        // attributes in place.
        g_file_copy_attributes(source, out,
            GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA), nullptr,
            nullptr);
        if (replace
            && !g_file_move(out, destination,
                GFileCopyFlags(G_FILE_COPY_OVERWRITE | G_FILE_COPY_NOFOLLOW_SYMLINKS
                    | G_FILE_COPY_NO_FALLBACK_FOR_MOVE),
                nullptr, nullptr, nullptr, error.out()))
            ok = false;
    }
    if (!ok) {
        // Never leave a partial file behind.
        g_file_delete(out, nullptr, nullptr);
        // A cancel may leave error unset, and it is not a failure, so nothing is reported.
        if (m_cancelled.load())
            return Stopped;
        Fail(shown, error.get());
        return Failed;
    }
    return Done;
}

CFileOperation::Result CFileOperation::MakeLink(GFile *destination, GFile *folder,
    const QString &name, const QByteArray &linkTarget, bool replace)
{
    // A symbolic link cannot be created over an existing name, so a replacement is made beside it
    // and renamed into place.
    GFilePtr temp = replace ? Child(folder, TempName(name)) : GFilePtr();
    GFile *out = replace ? temp.get() : destination;
    GErrorPtr error;
    bool ok = !linkTarget.isEmpty()
        && g_file_make_symbolic_link(out, linkTarget.constData(), m_cancellable.get(), error.out());
    if (ok && replace
        && !g_file_move(out, destination,
            GFileCopyFlags(G_FILE_COPY_OVERWRITE | G_FILE_COPY_NOFOLLOW_SYMLINKS
                | G_FILE_COPY_NO_FALLBACK_FOR_MOVE),
            nullptr, nullptr, nullptr, error.out())) {
        g_file_delete(out, nullptr, nullptr);
        ok = false;
    }
    if (!ok) {
        // An empty target skips the GIO call and leaves error unset, so it needs a code of its
        // own.
        if (linkTarget.isEmpty())
            Fail(CShellName::ForDisplay(name), CShellError::LinkUnreadable);
        else
            Fail(CShellName::ForDisplay(name), error.get());
        return m_cancelled.load() ? Stopped : Failed;
    }
    return Done;
}

void CFileOperation::RunRemove()
{
    std::vector<GFilePtr> sources;
    for (const FILELOCATION &s : m_sources) {
        sources.push_back(FileOf(s));
        // Trashing takes a folder as one step, so only a delete counts the contents.
        Scan(sources.back().get(), m_kind == Kind::Delete);
    }
    for (size_t i = 0; i < sources.size() && !m_cancelled.load() && !m_stop; ++i) {
        GFile *file = sources[i].get();
        const QString shown = m_sources[i].name;
        Result r = Failed;
        if (m_kind == Kind::Trash) {
            GErrorPtr error;
            if (g_file_trash(file, m_cancellable.get(), error.out())) {
                r = Done;
                // Counted here because g_file_trash reports nothing; items passed to Remove are
                // counted there.
                CountItem(NameOf(file));
            } else if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)) {
                switch (AskTrash(shown)) {
                case DeleteThis:
                case DeleteAll:
                    // Where there is no trash, a confirmed item is deleted for good, contents
                    // included.
                    r = Remove(file);
                    break;
                case KeepThis:
                    r = Skipped;
                    break;
                case CancelAll:
                    Cancel();
                    r = Stopped;
                    break;
                }
            } else {
                Fail(shown, error.get());
            }
        } else {
            r = Remove(file);
        }
        // Only items removed completely get an entry; the second URI stays empty because there is
        // no destination.
        if (r == Done)
            m_record.entries.append({UriOf(file), QString()});
    }
}

// Works depth first, since g_file_delete refuses a folder that is not empty.
CFileOperation::Result CFileOperation::Remove(GFile *file)
{
    if (m_cancelled.load())
        return Stopped;
    const QString name = NameOf(file);
    BeginItem(CShellName::ForDisplay(name));
    GErrorPtr error;
    GFileInfoPtr info = Query(file, m_cancellable.get(), error.out());
    if (!info) {
        Fail(CShellName::ForDisplay(name), error.get());
        return Failed;
    }
    // A link is removed itself; what it points to is never entered.
    if (IsFolder(info.get())) {
        const Result r = ForEachChild(file, CShellName::ForDisplay(name),
            [this](GFile *childFile, GFileInfo *) { return Remove(childFile); });
        // A child that remains keeps its folder too. Its error is already recorded, so the folder
        // adds none.
        if (r != Done)
            return r;
    }
    if (!g_file_delete(file, m_cancellable.get(), error.out())) {
        Fail(CShellName::ForDisplay(name), error.get());
        return m_cancelled.load() ? Stopped : Failed;
    }
    CountItem(name);
    return Done;
}
