/*
 * Lists a local directory, tests it for subfolders, renames its entries, and also builds items
 * from GIO file information. A listing is a pipeline of two buffers: names are read from the
 * kernel into one while ParallelStat stats those of the other, and finished buffers go to the
 * caller's sink as batches. ParallelStat needs Start and Finish in strict pairs, because its
 * helpers read the request without a lock. Names are resolved against an open directory
 * descriptor, which must stay open until the last Finish.
 */
#include "CFileSystemFolder.h"

#include "CShellName.h"
#include "CShellNamespace.h"
#include "CUndoJournal.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <linux/fs.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The record layout getdents64 writes. Records vary in length, so the next one is found through
// d_reclen, not sizeof.
struct linux_dirent64
{
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

// Cuts to whole milliseconds: 5 s and 250000000 ns give 5250.
qint64 Msecs(const struct statx_timestamp &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// What one statx of an entry gave; taken on helper threads, which must not
// allocate (each thread that does would get an allocator arena of its own).
struct RawStat
{
    struct statx stx;
    bool ok = false;
    bool linkToFolder = false;
};

// Looks at the entry itself first; only for a symbolic link does a second call ask about the
// target. A dangling link keeps ok true and linkToFolder false. Nothing but *out is written, so
// threads may run this side by side on different entries.
void TakeRawStat(int dirfd, const char *name, RawStat *out)
{
    out->ok = ::statx(dirfd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                  STATX_BASIC_STATS | STATX_BTIME, &out->stx)
        == 0;
    out->linkToFolder = false;
    if (out->ok && S_ISLNK(out->stx.stx_mode)) {
        struct statx target;
        out->linkToFolder = ::statx(dirfd, name, AT_NO_AUTOMOUNT, STATX_TYPE, &target) == 0
            && S_ISDIR(target.stx_mode);
    }
}

// Stats the entries of one directory buffer on a few threads while the
// caller turns the previous buffer into items: stat calls of a big folder
// dominate listing it, and they run in parallel on every file system.
class ParallelStat
{
public:
    ParallelStat() = default;
    ParallelStat(const ParallelStat &) = delete;
    ParallelStat &operator=(const ParallelStat &) = delete;
    ~ParallelStat()
    {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock; otherwise a helper between its test and its sleep could miss the
            // wake-up, and join would wait forever.
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }

    // Begins statting names[i] into out[i]; Finish() waits for all of them.
    void Start(int dirfd, const std::vector<const char *> *names, std::vector<RawStat> *out)
    {
        std::lock_guard lock(m_mutex);
        // The previous request must have been finished: Work reads these fields without the lock,
        // and m_busy at zero is what shows that no helper still does. The vectors and the
        // descriptor are borrowed until Finish returns, and out must be at least as long as names.
        m_dirfd = dirfd;
        m_names = names;
        m_out = out;
        m_next.store(0);
        // Helpers only for folders big enough to repay them; made under the
        // lock, so they first see this request complete.
        if (m_threads.empty() && names->size() >= kParallelFrom) {
            // hardware_concurrency may return 0, which is taken as one core. One core gives no
            // helpers, 8 cores give 7, with the caller as the eighth worker.
            const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
            const unsigned helpers = std::min(kMaxHelpers, cores - 1);
            for (unsigned i = 0; i < helpers; ++i)
                m_threads.emplace_back([this] { Loop(); });
        }
        // Each helper owes one decrement per request, even if it finds no chunk left. The new
        // generation number lets it tell a new request from a spurious wake-up.
        m_busy = int(m_threads.size());
        ++m_generation;
        m_wake.notify_all();
    }

    void Finish()
    {
        // The caller takes chunks too, and does the whole job when there are no helpers. It must
        // still wait afterwards, as a helper may be busy with its last chunk.
        Work();
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_busy == 0; });
    }

private:
    static constexpr size_t kParallelFrom = 256;
    static constexpr unsigned kMaxHelpers = 7;
    static constexpr size_t kChunk = 32;

    void Work()
    {
        const size_t count = m_names->size();
        // With 70 names the counter hands out 0, 32 and 64, the last chunk ending at 70; whoever
        // then gets 96 stops. An index goes to one thread only, so writes to m_out do not overlap.
        for (size_t i; (i = m_next.fetch_add(kChunk)) < count;) {
            const size_t end = std::min(count, i + kChunk);
            for (; i < end; ++i)
                TakeRawStat(m_dirfd, (*m_names)[i], &(*m_out)[i]);
        }
    }

    void Loop()
    {
        // Start raises m_generation before it releases the lock, so a new helper sees a number
        // other than 0 and joins the request that created it.
        int seen = 0;
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
                if (m_stop)
                    return;
                seen = m_generation;
            }
            Work();
            // Under the lock, so Finish cannot miss the signal between testing m_busy and
            // sleeping. The lock also makes the results visible to the caller.
            std::lock_guard lock(m_mutex);
            if (--m_busy == 0)
                m_done.notify_one();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::atomic<size_t> m_next{0};
    int m_dirfd = -1;
    const std::vector<const char *> *m_names = nullptr;
    std::vector<RawStat> *m_out = nullptr;
    int m_generation = 0;
    int m_busy = 0;
    bool m_stop = false;
};

constexpr quint32 kFileAttributes = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK
    | SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_HASPROPSHEET;
// SFGAO_HASSUBFOLDER is given without a look inside; HasSubFolders does the real search.
constexpr quint32 kFolderAttributes
    = SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;

} // namespace

CFileSystemFolder::CFileSystemFolder(CItemIdList id, QByteArray path)
    : CShellFolder(std::move(id)), m_path(std::move(path))
{ }

QSet<QString> CFileSystemFolder::ReadHiddenList(int dirfd)
{
    QSet<QString> names;
    // A .hidden that is a symbolic link is not followed: the open fails and no name is listed,
    // just as when the file is missing.
    const int fd = ::openat(dirfd, ".hidden", O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return names;
    QByteArray data;
    char buf[8192];
    ssize_t n;
    // Stops once 1 MiB has been read, which bounds memory; names further on are not taken as
    // hidden.
    while (data.size() < (1 << 20) && (n = ::read(fd, buf, sizeof buf)) > 0)
        data.append(buf, n);
    ::close(fd);
    // Lines are not trimmed, so a trailing space or carriage return is part of the name.
    for (const QByteArray &line : data.split('\n')) {
        if (!line.isEmpty())
            names.insert(CShellName::FromBytes(line));
    }
    return names;
}

namespace {

// Needs raw.ok to be true. For a symbolic link, mode, size and times are the link's own; only the
// folder attributes depend on its target.
void ItemFromRawStat(
    const RawStat &raw, bool dotName, const QString &segment, bool listedHidden, CShellItem *out)
{
    const struct statx &stx = raw.stx;
    quint32 attrs = kFileAttributes;
    const bool isLink = S_ISLNK(stx.stx_mode);
    if (isLink)
        attrs |= SFGAO_LINK;
    if (S_ISDIR(stx.stx_mode) || raw.linkToFolder)
        attrs |= kFolderAttributes;
    // Read-only from the mode bits: root may write anyway, the user sees the mark.
    if (!isLink && (stx.stx_mode & 0222) == 0)
        attrs |= SFGAO_READONLY;
    if (dotName || listedHidden)
        attrs |= SFGAO_HIDDEN | SFGAO_GHOSTED;
    // The mask tells which attributes the file system reports at all, so a bit counts only when it
    // is set in both fields.
    if (stx.stx_attributes_mask & stx.stx_attributes & STATX_ATTR_COMPRESSED)
        attrs |= SFGAO_COMPRESSED;
    if (stx.stx_attributes_mask & stx.stx_attributes & STATX_ATTR_ENCRYPTED)
        attrs |= SFGAO_ENCRYPTED;
    *out = CShellItem(segment);
    // Where the file system gives no birth time, STATX_BTIME is missing from stx_mask and 0 is
    // passed.
    out->SetSnapshot(attrs, stx.stx_mode, qint64(stx.stx_size), Msecs(stx.stx_mtime),
        (stx.stx_mask & STATX_BTIME) ? Msecs(stx.stx_btime) : 0, Msecs(stx.stx_atime), stx.stx_uid,
        stx.stx_gid);
}

} // namespace

// Goes through the same two steps as a listing, so a single item gets the same attributes. When it
// returns false, *out is untouched.
bool CFileSystemFolder::StatItem(
    int dirfd, const char *name, const QString &segment, bool listedHidden, CShellItem *out)
{
    RawStat raw;
    TakeRawStat(dirfd, name, &raw);
    if (!raw.ok)
        return false;
    ItemFromRawStat(raw, name[0] == '.', segment, listedHidden, out);
    return true;
}

bool CFileSystemFolder::EnumObjects(quint32 flags, QList<CShellItem> *items, CShellError *error)
{
    // Emptied even if the folder then cannot be opened. After a read error or a cancel the list
    // may hold the batches delivered before it.
    items->clear();
    return EnumObjectsInBatches(
        flags, [items](QList<CShellItem> &batch) { items->append(std::move(batch)); }, error);
}

bool CFileSystemFolder::EnumObjectsInBatches(
    quint32 flags, const ItemSink &sink, CShellError *error)
{
    const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = CShellError::FromErrno(errno);
        return false;
    }
    // Read even when hidden items are wanted, because listed names must still be marked as hidden.
    const QSet<QString> hiddenList = ReadHiddenList(fd);
    const bool wantFolders = flags & SHCONTF_FOLDERS;
    const bool wantFiles = flags & SHCONTF_NONFOLDERS;
    const bool wantHidden = flags & SHCONTF_INCLUDEHIDDEN;
    // Two buffers: the entries of one are statted while the other's become items.
    struct Buffer
    {
        std::vector<char> bytes = std::vector<char>(64 * 1024);
        std::vector<const char *> names;
        std::vector<RawStat> stats;
    };
    Buffer buffers[2];
    // Declared after the buffers and so destroyed before them: the helpers are joined while the
    // memory they write to still exists.
    ParallelStat stat;
    int readError = 0;
    auto read = [&](Buffer &b) -> long {
        b.names.clear();
        // Returns bytes, with 0 at the end of the folder. The main loop goes by this number and
        // not by the names kept, so a buffer whose entries were all filtered out does not end the
        // listing.
        const long n = ::syscall(SYS_getdents64, fd, b.bytes.data(), b.bytes.size());
        // Saved at once, since Finish makes further system calls before the error is reported and
        // these can change errno.
        if (n < 0)
            readError = errno;
        for (long off = 0; off < n;) {
            auto *d = reinterpret_cast<linux_dirent64 *>(b.bytes.data() + off);
            off += d->d_reclen;
            const char *name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (!wantHidden && name[0] == '.')
                continue;
            // Points into b.bytes and is valid only until this buffer is read again.
            b.names.push_back(name);
        }
        b.stats.resize(b.names.size());
        return n;
    };
    auto toItems = [&](const Buffer &b) {
        QList<CShellItem> batch;
        batch.reserve(qsizetype(b.names.size()));
        for (size_t i = 0; i < b.names.size(); ++i) {
            // An entry that vanished since the read is simply not listed.
            if (!b.stats[i].ok)
                continue;
            const char *name = b.names[i];
            const QString segment = CShellName::FromBytes(name, qsizetype(std::strlen(name)));
            const bool listed = !hiddenList.isEmpty() && hiddenList.contains(segment);
            if (!wantHidden && listed)
                continue;
            CShellItem item;
            ItemFromRawStat(b.stats[i], name[0] == '.', segment, listed, &item);
            if (item.IsFolder() ? !wantFolders : !wantFiles)
                continue;
            batch.append(std::move(item));
        }
        if (!batch.isEmpty())
            sink(batch);
    };
    bool ok = true;
    Buffer *current = &buffers[0];
    Buffer *previous = &buffers[1];
    bool havePrevious = false;
    long n = read(*current);
    while (n > 0) {
        stat.Start(fd, &current->names, &current->stats);
        // While the helpers stat: the previous buffer becomes items, and the
        // next one is read into it. A cancelled enumeration reads no more.
        if (havePrevious)
            toItems(*previous);
        // Has to follow toItems, since it overwrites the names in that buffer. For reads A, B,
        // end: round one stats A and reads B; round two stats B, turns A into items and meets the
        // end; B becomes items after the loop.
        const long next = IsCancelled() ? 0 : read(*previous);
        stat.Finish();
        std::swap(current, previous);
        havePrevious = true;
        n = next;
    }
    // The last statted buffer is delivered even if the next read failed or was cancelled, so the
    // sink may have received items although the result is false.
    if (havePrevious)
        toItems(*previous);
    if (n < 0) {
        if (error)
            *error = CShellError::FromErrno(readError);
        ok = false;
    }
    ::close(fd);
    if (ok && IsCancelled()) {
        if (error)
            *error = CShellError::Cancelled;
        ok = false;
    }
    return ok;
}

bool CFileSystemFolder::HasSubFolders(bool includeHidden)
{
    const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // When hidden folders count too, the list makes no difference and the file is not opened.
    const QSet<QString> hiddenList = includeHidden ? QSet<QString>() : ReadHiddenList(fd);
    alignas(linux_dirent64) char buf[16 * 1024];
    bool found = false;
    long n;
    // Stops at the first hit. A read error also ends the loop and, like a failed open, counts as
    // no subfolder.
    while (!found && (n = ::syscall(SYS_getdents64, fd, buf, sizeof buf)) > 0) {
        for (long off = 0; off < n && !found;) {
            auto *d = reinterpret_cast<linux_dirent64 *>(buf + off);
            off += d->d_reclen;
            const char *name = d->d_name;
            if (name[0] == '.'
                && (includeHidden ? (name[1] == 0 || (name[1] == '.' && name[2] == 0)) : true))
                continue;
            // d_type spares a stat for plain files. Links and entries whose type the file system
            // leaves unknown need statx, which follows links here, so a link to a folder counts as
            // a subfolder.
            if (d->d_type != DT_DIR && d->d_type != DT_LNK && d->d_type != DT_UNKNOWN)
                continue;
            if (d->d_type != DT_DIR) {
                struct statx stx;
                if (::statx(fd, name, AT_NO_AUTOMOUNT, STATX_TYPE, &stx) != 0
                    || !S_ISDIR(stx.stx_mode))
                    continue;
            }
            found = hiddenList.isEmpty()
                || !hiddenList.contains(CShellName::FromBytes(name, qsizetype(std::strlen(name))));
        }
    }
    ::close(fd);
    return found;
}

bool CFileSystemFolder::SetNameOf(
    const CShellItem &item, const QString &newName, CShellItem *renamed, CShellError *error)
{
    const CShellError problem = CheckNewName(newName);
    if (problem) {
        if (error)
            *error = problem;
        return false;
    }
    const QByteArray from = CShellName::ToBytes(item.Name());
    const QByteArray to = CShellName::ToBytes(newName);
    const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = CShellError::FromErrno(errno);
        return false;
    }
    int rc = 0;
    // An unchanged name succeeds without touching the disk or the undo journal, yet *renamed is
    // still filled in.
    if (from != to) {
        // RENAME_NOREPLACE lets the kernel check and rename in one step, failing with EEXIST if
        // the new name is taken.
        rc = ::renameat2(fd, from.constData(), fd, to.constData(), RENAME_NOREPLACE);
        if (rc != 0 && errno == EINVAL) {
            // The file system cannot refuse replacing by itself: files are
            // linked under the new name (which fails if it exists) and unlinked.
            struct stat st;
            if (::fstatat(fd, from.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                && !S_ISDIR(st.st_mode)) {
                // With flags 0 a symbolic link is linked itself, not its target. Folders cannot be
                // hard-linked, so they take the branches below.
                rc = ::linkat(fd, from.constData(), fd, to.constData(), 0);
                if (rc == 0)
                    rc = ::unlinkat(fd, from.constData(), 0);
            } else if (::fstatat(fd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                // rc still holds the failure of renameat2; only the reason needs replacing.
                errno = EEXIST;
            } else {
                rc = ::renameat(fd, from.constData(), fd, to.constData());
            }
        }
    }
    // Kept before ReadHiddenList, StatItem and close can change it.
    const int err = errno;
    bool ok = rc == 0;
    if (ok && renamed) {
        // The new name may be listed in .hidden or start with a dot, so the attributes are taken
        // afresh. If the stat fails, the caller gets an item with just the name, and the rename
        // still counts.
        const QSet<QString> hidden = ReadHiddenList(fd);
        if (!StatItem(fd, to.constData(), newName, hidden.contains(newName), renamed))
            *renamed = CShellItem(newName);
    }
    ::close(fd);
    if (!ok && error)
        *error = CShellError::FromErrno(err);
    if (ok && from != to) {
        // Avoids a double slash: "/" gives "/a", "/home/u" gives "/home/u/a".
        const QByteArray dir = m_path.endsWith('/') ? m_path : m_path + '/';
        CUndoJournal::Instance().Record(CUndoJournal::Rename, dir + from, dir + to);
    }
    return ok;
}

// Has to cover what ItemFromInfo reads: an attribute that was not requested looks absent there and
// falls back to its default.
const char *CFileSystemFolder::GioAttributes()
{
    return "standard::name,standard::type,standard::size,standard::is-hidden,standard::is-backup,"
           "standard::is-symlink,standard::display-name,time::modified,time::modified-usec,"
           "time::created,time::access,unix::mode,unix::uid,unix::gid,access::can-write,"
           "access::can-rename,access::can-delete,access::can-trash";
}

CShellItem CFileSystemFolder::ItemFromInfo(const QString &segment, GFileInfo *info)
{
    CShellItem item(segment);
    const GFileType type = g_file_info_get_file_type(info);
    // Starts with fewer rights than a local item: rename, move and delete are added only when the
    // information grants them.
    quint32 attrs = SFGAO_CANCOPY | SFGAO_HASPROPSHEET;
    if (type == G_FILE_TYPE_DIRECTORY || type == G_FILE_TYPE_MOUNTABLE)
        attrs |= SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_HASSUBFOLDER;
    if (g_file_info_get_is_symlink(info))
        attrs |= SFGAO_LINK;
    if (g_file_info_get_is_hidden(info) || g_file_info_get_is_backup(info))
        attrs |= SFGAO_HIDDEN | SFGAO_GHOSTED;
    auto flag = [info](const char *a, bool dflt) {
        return g_file_info_has_attribute(info, a) ? bool(g_file_info_get_attribute_boolean(info, a))
                                                  : dflt;
    };
    if (flag(G_FILE_ATTRIBUTE_ACCESS_CAN_RENAME, false))
        attrs |= SFGAO_CANRENAME | SFGAO_CANMOVE;
    if (flag(G_FILE_ATTRIBUTE_ACCESS_CAN_DELETE, false)
        || flag(G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH, false))
        attrs |= SFGAO_CANDELETE;
    // Reads as 0 when absent, which would look read-only, so the test below asks first whether
    // there is a mode. Without one, can-write decides, and without that the item counts as
    // writable.
    const quint32 mode = g_file_info_get_attribute_uint32(info, G_FILE_ATTRIBUTE_UNIX_MODE);
    if (g_file_info_has_attribute(info, G_FILE_ATTRIBUTE_UNIX_MODE)
            ? (mode & 0222) == 0
            : !flag(G_FILE_ATTRIBUTE_ACCESS_CAN_WRITE, true))
        attrs |= SFGAO_READONLY;
    // GIO gives these times in seconds, the snapshot takes milliseconds; a missing time becomes 0.
    auto time = [info](const char *a) -> qint64 {
        return g_file_info_has_attribute(info, a)
            ? qint64(g_file_info_get_attribute_uint64(info, a)) * 1000
            : 0;
    };
    item.SetSnapshot(attrs, mode, g_file_info_get_size(info), time(G_FILE_ATTRIBUTE_TIME_MODIFIED),
        time(G_FILE_ATTRIBUTE_TIME_CREATED), time(G_FILE_ATTRIBUTE_TIME_ACCESS),
        g_file_info_get_attribute_uint32(info, G_FILE_ATTRIBUTE_UNIX_UID),
        g_file_info_get_attribute_uint32(info, G_FILE_ATTRIBUTE_UNIX_GID));
    return item;
}
