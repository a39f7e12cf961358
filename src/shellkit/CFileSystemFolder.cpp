/*
 * Lists and renames the entries of one directory with direct Linux calls and describes each as a
 * CShellItem. EnumObjects reads raw directory records, filters them by name and hands the rest to
 * StatItem, which SetNameOf also uses for the renamed item. Names are resolved against an open
 * directory descriptor, so one operation stays in the same directory even if its path changes
 * meanwhile. System calls take the names as bytes; CShellName converts them to and from QString.
 * ItemFromInfo builds the same kind of item from a GIO record instead.
 */
#include "CFileSystemFolder.h"

#include "CShellName.h"
#include "CShellNamespace.h"
#include "CUndoJournal.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The layout in which getdents64 writes its records, so fields must not be reordered or resized.
// Records vary in length: d_name ends with a zero byte and d_reclen leads to the next one.
struct linux_dirent64
{
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

// Whole milliseconds, the rest cut off: 12 s and 345678901 ns give 12345.
qint64 Msecs(const struct statx_timestamp &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

constexpr quint32 kFileAttributes = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK
    | SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_HASPROPSHEET;
constexpr quint32 kFolderAttributes
    = SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;

} // namespace

CFileSystemFolder::CFileSystemFolder(CItemIdList id, QByteArray path)
    : CShellFolder(std::move(id)), m_path(std::move(path))
{ }

// Collects the names in the directory's .hidden file, one per line. A missing or unreadable file,
// or one that is a symbolic link (O_NOFOLLOW), gives an empty set, which hides nothing.
QSet<QString> CFileSystemFolder::ReadHiddenList(int dirfd)
{
    QSet<QString> names;
    const int fd = ::openat(dirfd, ".hidden", O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return names;
    QByteArray data;
    char buf[8192];
    ssize_t n;
    // The size is tested before each read, so the data ends less than 8 KiB above 1 MiB at most. A
    // read error ends the loop like the end of the file and keeps what was read.
    while (data.size() < (1 << 20) && (n = ::read(fd, buf, sizeof buf)) > 0)
        data.append(buf, n);
    ::close(fd);
    for (const QByteArray &line : data.split('\n')) {
        if (!line.isEmpty())
            names.insert(CShellName::FromBytes(line));
    }
    return names;
}

// Fills out from the entry itself, not from what a link points to. Returns false and leaves out
// untouched when the entry cannot be read. listedHidden marks a name found in .hidden, which then
// gets the same flags as a dot name.
bool CFileSystemFolder::StatItem(
    int dirfd, const char *name, const QString &segment, bool listedHidden, CShellItem *out)
{
    struct statx stx;
    if (::statx(dirfd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME,
            &stx)
        != 0)
        return false;
    quint32 attrs = kFileAttributes;
    const bool isLink = S_ISLNK(stx.stx_mode);
    bool isDir = S_ISDIR(stx.stx_mode);
    // A link to a directory gets the folder flags as well as SFGAO_LINK, while its mode, size and
    // times stay those of the link. A link whose target is missing is treated as a file.
    if (isLink) {
        attrs |= SFGAO_LINK;
        struct statx target;
        if (::statx(dirfd, name, AT_NO_AUTOMOUNT, STATX_TYPE, &target) == 0
            && S_ISDIR(target.stx_mode))
            isDir = true;
    }
    if (isDir)
        attrs |= kFolderAttributes;
    // Read-only from the mode bits: root may write anyway, the user sees the mark.
    if (!isLink && (stx.stx_mode & 0222) == 0)
        attrs |= SFGAO_READONLY;
    if (name[0] == '.' || listedHidden)
        attrs |= SFGAO_HIDDEN | SFGAO_GHOSTED;
    // The mask tells which attributes the file system reports at all; a bit counts only when it is
    // set in both fields.
    if (stx.stx_attributes_mask & stx.stx_attributes & STATX_ATTR_COMPRESSED)
        attrs |= SFGAO_COMPRESSED;
    if (stx.stx_attributes_mask & stx.stx_attributes & STATX_ATTR_ENCRYPTED)
        attrs |= SFGAO_ENCRYPTED;
    *out = CShellItem(segment);
    // The creation time is 0 where the file system did not supply one.
    out->SetSnapshot(attrs, stx.stx_mode, qint64(stx.stx_size), Msecs(stx.stx_mtime),
        (stx.stx_mask & STATX_BTIME) ? Msecs(stx.stx_btime) : 0, Msecs(stx.stx_atime), stx.stx_uid,
        stx.stx_gid);
    return true;
}

// Replaces items with the entries that flags ask for, in the order the kernel returns them. If a
// read fails halfway the result is false, but the entries found before it remain in items.
bool CFileSystemFolder::EnumObjects(quint32 flags, QList<CShellItem> *items, QString *error)
{
    items->clear();
    const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = ErrorText(errno);
        return false;
    }
    const QSet<QString> hiddenList = ReadHiddenList(fd);
    const bool wantFolders = flags & SHCONTF_FOLDERS;
    const bool wantFiles = flags & SHCONTF_NONFOLDERS;
    const bool wantHidden = flags & SHCONTF_INCLUDEHIDDEN;
    // Aligned because the records are read in place through a cast.
    alignas(linux_dirent64) char buf[64 * 1024];
    bool ok = true;
    for (;;) {
        // Each call returns as many whole records as fit, n bytes in total; 0 means the end of the
        // directory.
        const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
        if (n < 0) {
            if (error)
                *error = ErrorText(errno);
            ok = false;
            break;
        }
        if (n == 0)
            break;
        for (long off = 0; off < n;) {
            auto *d = reinterpret_cast<linux_dirent64 *>(buf + off);
            // Advanced before the filters below, so that a continue moves on to the next record.
            off += d->d_reclen;
            const char *name = d->d_name;
            // Skips just "." and ".."; a name such as "..a" goes on.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (!wantHidden && name[0] == '.')
                continue;
            const QString segment = CShellName::FromBytes(name, qsizetype(std::strlen(name)));
            // Worked out even when hidden items are wanted, because StatItem needs it to mark
            // them.
            const bool listed = !hiddenList.isEmpty() && hiddenList.contains(segment);
            if (!wantHidden && listed)
                continue;
            CShellItem item;
            // An entry that vanished since the read is simply not listed.
            if (!StatItem(fd, name, segment, listed, &item))
                continue;
            if (item.IsFolder() ? !wantFolders : !wantFiles)
                continue;
            items->append(std::move(item));
        }
    }
    ::close(fd);
    return ok;
}

// Stops at the first folder that would be shown, so it can be much cheaper than a full listing. A
// directory that cannot be opened counts as having none.
bool CFileSystemFolder::HasSubFolders(bool includeHidden)
{
    const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // With includeHidden the list stays empty, and an empty list lets each folder pass the last
    // test.
    const QSet<QString> hiddenList = includeHidden ? QSet<QString>() : ReadHiddenList(fd);
    alignas(linux_dirent64) char buf[16 * 1024];
    bool found = false;
    long n;
    while (!found && (n = ::syscall(SYS_getdents64, fd, buf, sizeof buf)) > 0) {
        for (long off = 0; off < n && !found;) {
            auto *d = reinterpret_cast<linux_dirent64 *>(buf + off);
            off += d->d_reclen;
            const char *name = d->d_name;
            if (name[0] == '.'
                && (includeHidden ? (name[1] == 0 || (name[1] == '.' && name[2] == 0)) : true))
                continue;
            // The record's type rules out ordinary files without a further call. Links, and
            // entries whose type the file system does not tell, need the statx below, which
            // follows links.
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

QString CFileSystemFolder::ErrorText(int err)
{
    using T = CShellNamespace;
    switch (err) {
    case ENOENT:
        return T::Tr("項目が見つかりません。");
    case EACCES:
    case EPERM:
        return T::Tr("アクセスが拒否されました。");
    case EEXIST:
    case ENOTEMPTY:
        return T::Tr("同じ名前の項目が既にあります。");
    case ENAMETOOLONG:
        return T::Tr("名前が長すぎます。");
    case EROFS:
        return T::Tr("読み取り専用のファイル システムです。");
    case ENOSPC:
        return T::Tr("ディスクの空き領域が足りません。");
    case EXDEV:
        return T::Tr("別のドライブへは移動できません。");
    case ENOTDIR:
        return T::Tr("フォルダーではありません。");
    case ELOOP:
        return T::Tr("シンボリック リンクが循環しています。");
    case EBUSY:
        return T::Tr("項目は使用中です。");
    default:
        return T::Tr("操作に失敗しました: ") + QString::fromLocal8Bit(std::strerror(err));
    }
}

// Renames within this directory without replacing an existing item. On success renamed, if given,
// receives the item under its new name; on failure error, if given, receives the text.
bool CFileSystemFolder::SetNameOf(
    const CShellItem &item, const QString &newName, CShellItem *renamed, QString *error)
{
    const QString problem = CheckNewName(newName);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const QByteArray from = CShellName::ToBytes(item.Name());
    const QByteArray to = CShellName::ToBytes(newName);
    const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = ErrorText(errno);
        return false;
    }
    int rc = 0;
    // An unchanged name succeeds without touching the disk and leaves no undo record, but renamed
    // is still filled.
    if (from != to) {
        rc = ::renameat2(fd, from.constData(), fd, to.constData(), RENAME_NOREPLACE);
        if (rc != 0 && errno == EINVAL) {
            // The file system cannot refuse replacing by itself: files are
            // linked under the new name (which fails if it exists) and unlinked.
            struct stat st;
            if (::fstatat(fd, from.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                && !S_ISDIR(st.st_mode)) {
                rc = ::linkat(fd, from.constData(), fd, to.constData(), 0);
                if (rc == 0)
                    rc = ::unlinkat(fd, from.constData(), 0);
            } else if (::fstatat(fd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                // rc still holds the failure of renameat2, so setting errno is enough to report
                // the name as taken.
                errno = EEXIST;
            } else {
                rc = ::renameat(fd, from.constData(), fd, to.constData());
            }
        }
    }
    // Saved at once, since closing the directory can change errno before the text is made.
    const int err = errno;
    bool ok = rc == 0;
    if (ok && renamed) {
        const QSet<QString> hidden = ReadHiddenList(fd);
        // The rename has already happened, so a failed look at the result must not turn it into an
        // error; the caller gets an item with only its name.
        if (!StatItem(fd, to.constData(), newName, hidden.contains(newName), renamed))
            *renamed = CShellItem(newName);
    }
    ::close(fd);
    if (!ok && error)
        *error = ErrorText(err);
    if (ok && from != to) {
        // The root already ends in a slash: "/" gives "/a", while "/home" gives "/home/a".
        const QByteArray dir = m_path.endsWith('/') ? m_path : m_path + '/';
        CUndoJournal::Instance().Record(CUndoJournal::Rename, dir + from, dir + to);
    }
    return ok;
}

// The attributes to ask GIO for. Whatever ItemFromInfo reads must be named here, or it may be
// absent from the record.
const char *CFileSystemFolder::GioAttributes()
{
    return "standard::name,standard::type,standard::size,standard::is-hidden,standard::is-backup,"
           "standard::is-symlink,standard::display-name,time::modified,time::modified-usec,"
           "time::created,time::access,unix::mode,unix::uid,unix::gid,access::can-write,"
           "access::can-rename,access::can-delete,access::can-trash";
}

// Starts from fewer flags than StatItem: moving, renaming and deleting are added only where GIO
// reports the permission.
CShellItem CFileSystemFolder::ItemFromInfo(const QString &segment, GFileInfo *info)
{
    CShellItem item(segment);
    const GFileType type = g_file_info_get_file_type(info);
    quint32 attrs = SFGAO_CANCOPY | SFGAO_HASPROPSHEET;
    if (type == G_FILE_TYPE_DIRECTORY || type == G_FILE_TYPE_MOUNTABLE)
        attrs |= SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_HASSUBFOLDER;
    if (g_file_info_get_is_symlink(info))
        attrs |= SFGAO_LINK;
    if (g_file_info_get_is_hidden(info) || g_file_info_get_is_backup(info))
        attrs |= SFGAO_HIDDEN | SFGAO_GHOSTED;
    // Tells an attribute that is absent from one that is false. Unreported rename or delete rights
    // count as denied, but unreported write access as granted, so that silence does not mark an
    // item read-only.
    auto flag = [info](const char *a, bool dflt) {
        return g_file_info_has_attribute(info, a) ? bool(g_file_info_get_attribute_boolean(info, a))
                                                  : dflt;
    };
    if (flag(G_FILE_ATTRIBUTE_ACCESS_CAN_RENAME, false))
        attrs |= SFGAO_CANRENAME | SFGAO_CANMOVE;
    if (flag(G_FILE_ATTRIBUTE_ACCESS_CAN_DELETE, false)
        || flag(G_FILE_ATTRIBUTE_ACCESS_CAN_TRASH, false))
        attrs |= SFGAO_CANDELETE;
    // The mode bits decide when present: 0444 has no write bit and is read-only, 0644 is not. Only
    // without them is the write access asked.
    const quint32 mode = g_file_info_get_attribute_uint32(info, G_FILE_ATTRIBUTE_UNIX_MODE);
    if (g_file_info_has_attribute(info, G_FILE_ATTRIBUTE_UNIX_MODE)
            ? (mode & 0222) == 0
            : !flag(G_FILE_ATTRIBUTE_ACCESS_CAN_WRITE, true))
        attrs |= SFGAO_READONLY;
    // GIO counts in seconds and the snapshot in milliseconds, so 12 becomes 12000; an absent time
    // is 0.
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
