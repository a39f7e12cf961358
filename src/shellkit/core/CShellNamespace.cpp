/*
 * Translates between item chains and what they stand for: local paths, URIs, GIO files, display
 * names and attribute snapshots. The first segment decides the branch: home, computer, trash and
 * network have their own, and other names are taken as children of the desktop folder. Text goes
 * through ParseItem to a chain, and LocalPath or GioFile turn a chain back into something the
 * system can open. The list of drives is cached and shared by all threads under a mutex; it
 * decides how a path is split and whether an existence check needs a time limit.
 */
#include "CShellNamespace.h"

#include "CFileSystemFolder.h"
#include "CShellName.h"
#include "ShellDefs.h"
#include "platform/GLibPtr.h"
#include "platform/Tr.h"

#include "platform/CJobPool.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixmounts.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Seg(const QByteArray &bytes)
{
    return CShellName::FromBytes(bytes);
}

// Lexical clean-up of an absolute path: no empty, "." or ".." components and
// no trailing slash. ".." is taken lexically, as the address bar does.
QByteArray CleanPath(const QByteArray &path)
{
    // "/a/./b//../c/" gives "/a/c". A ".." at the top is dropped, so "/../x" gives "/x", and an
    // empty path gives "/". The result always starts with a slash, even for relative input, so
    // callers must pass absolute paths.
    QList<QByteArray> parts;
    for (const QByteArray &p : path.split('/')) {
        if (p.isEmpty() || p == ".")
            continue;
        if (p == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(p);
    }
    QByteArray out;
    for (const QByteArray &p : parts) {
        out += '/';
        out += p;
    }
    return out.isEmpty() ? QByteArray("/") : out;
}

bool IsUnder(const QByteArray &path, const QByteArray &base)
{
    if (base == "/")
        return path.startsWith('/');
    // The slash test keeps "/home/ab" from counting as under "/home/a". Equality is tested first,
    // so a path that only starts with base is longer than it and at() stays in range. Both sides
    // must be clean paths without a trailing slash.
    return path == base || (path.startsWith(base) && path.at(base.size()) == '/');
}

QStringList RelativeSegments(const QByteArray &path, const QByteArray &base)
{
    QStringList out;
    // Only valid when IsUnder(path, base) holds. For "/home/a/x/y" and base "/home/a" it skips 7 +
    // 1 characters and leaves "x/y". The base "/" already is the slash, so just one character is
    // skipped there.
    const QByteArray rest = base == "/" ? path.mid(1) : path.mid(base.size() + 1);
    // For path == base the rest is empty, and splitting that would give one empty segment instead
    // of none.
    if (rest.isEmpty())
        return out;
    for (const QByteArray &p : rest.split('/'))
        out.append(Seg(p));
    return out;
}

QByteArray JoinSegments(QByteArray base, const QStringList &segs, qsizetype from)
{
    for (qsizetype i = from; i < segs.size(); ++i) {
        // A base of "/" already ends in a slash; adding another would give "//etc".
        if (!base.endsWith('/'))
            base += '/';
        base += CShellName::ToBytes(segs[i]);
    }
    return base;
}

using GFilePtr = GObjectPtr<GFile>;

QString TakeString(char *s)
{
    // Takes over a string that GLib allocated and frees it once the text has been copied; never
    // pass one that GLib still owns. Null gives an empty string.
    return QString::fromUtf8(GCharPtr(s).get());
}

// The GFile of an item served by GIO (trash and network chains).
GFilePtr GioFile(const CItemIdList &item)
{
    const QStringList &s = item.Segments();
    if (s.isEmpty())
        return {};
    qsizetype from = 1;
    GFilePtr file;
    if (s[0] == CShellNamespace::TrashSegment) {
        file.reset(g_file_new_for_uri("trash:///"));
    } else if (s[0] == CShellNamespace::NetworkSegment) {
        if (s.size() > 1 && s[1].contains(QLatin1String("://"))) {
            file.reset(g_file_new_for_uri(s[1].toUtf8().constData()));
            from = 2;
        } else {
            file.reset(g_file_new_for_uri("network:///"));
        }
    } else {
        return {};
    }
    for (qsizetype i = from; i < s.size(); ++i) {
        const QByteArray name = CShellName::ToBytes(s[i]);
        // The child is created from the old file before reset releases that one. Names are passed
        // as raw bytes, so names that are not UTF-8 survive.
        file.reset(g_file_get_child(file.get(), name.constData()));
    }
    return file;
}

// g_driveMutex guards the three variables below. g_drivesRead tells "never read" from a list that
// was read.
QMutex g_driveMutex;
QList<CShellNamespace::Drive> g_drives;
guint64 g_drivesTime = 0;
bool g_drivesRead = false;

QMutex g_statHookMutex;
std::function<bool(const QByteArray &)> g_statHook;

std::function<bool(const QByteArray &)> StatHook()
{
    QMutexLocker lock(&g_statHookMutex);
    // Returns a copy, so the hook runs without the lock held.
    return g_statHook;
}

// Stats on file systems that may hang. A dead mount holds a thread per call
// until it comes back, so the set is capped; never destroyed, so the exit
// does not wait for a hung call either.
CJobPool &StatPool()
{
    static CJobPool *const pool = new CJobPool(8);
    return *pool;
}

CShellError LstatWithTimeout(const QByteArray &path, int timeoutMs)
{
    // path and hook are captured by value because the job may go on after the time limit, when
    // this call has already returned.
    const std::optional<bool> exists = StatPool().Call<bool>(
        [path, hook = StatHook()] {
            struct stat st;
            return hook ? hook(path) : ::lstat(path.constData(), &st) == 0;
        },
        std::chrono::milliseconds(timeoutMs));
    // Must be tested before *exists is read, as there is no value when the call did not answer in
    // time. Other lstat failures, such as a refused permission, count as not found.
    if (exists == CJobPool::NotAnswering)
        return CShellError::NotAnswering;
    return *exists ? CShellError() : CShellError(CShellError::NotFound);
}

CShellError FoundOrNot(bool found)
{
    return found ? CShellError() : CShellError(CShellError::NotFound);
}

} // namespace

bool CShellNamespace::IsSchemeSupported(const QString &scheme)
{
    // The array belongs to the GVfs object and ends with a null pointer; it must not be freed.
    // Which schemes it holds depends on the GIO modules installed.
    const gchar *const *schemes = g_vfs_get_supported_uri_schemes(g_vfs_get_default());
    const QByteArray s = scheme.toLower().toUtf8();
    for (; schemes && *schemes; ++schemes) {
        if (s == *schemes)
            return true;
    }
    return false;
}

QByteArray CShellNamespace::HomePath()
{
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty())
        home = g_get_home_dir();
    // Cleaned because IsUnder and the comparison in UserDir need it without a trailing slash.
    return CleanPath(home);
}

// Reads one entry of the XDG user-dirs.dirs file. With key "MUSIC" the line
// XDG_MUSIC_DIR="$HOME/Music" loses its quotes, then mid(5) cuts "$HOME" and leaves "/Music" to
// append to the home path. The first matching line decides: if its value is malformed the result
// is empty, and later lines are not tried. The file is read afresh on each call.
QByteArray CShellNamespace::UserDir(const char *key)
{
    QByteArray config = qgetenv("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = HomePath() + "/.config";
    QFile file(QString::fromLocal8Bit(config + "/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wanted = QByteArray("XDG_") + key + "_DIR";
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('#') || !line.startsWith(wanted + '='))
            continue;
        QByteArray value = line.mid(wanted.size() + 1).trimmed();
        // The size test is needed because a single quote character both starts and ends with one.
        if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
            return {};
        value = value.mid(1, value.size() - 2);
        if (value.startsWith("$HOME"))
            value = HomePath() + value.mid(5);
        else if (!value.startsWith('/'))
            return {};
        value = CleanPath(value);
        // A folder set to the home folder itself means "not configured".
        return value == HomePath() ? QByteArray() : value;
    }
    return {};
}

QByteArray CShellNamespace::DesktopPath()
{
    const QByteArray dir = UserDir("DESKTOP");
    // Falls back to "Desktop" in the home folder, so the result is never empty; the folder need
    // not exist.
    return dir.isEmpty() ? HomePath() + "/Desktop" : dir;
}

// An empty function brings back lstat. While a hook is set, CheckExists sends every local path
// through the pool, whatever its file system.
void CShellNamespace::SetStatHookForTest(std::function<bool(const QByteArray &)> hook)
{
    QMutexLocker lock(&g_statHookMutex);
    g_statHook = std::move(hook);
}

bool CShellNamespace::IsSlowFileSystem(const QString &fsType)
{
    static const QStringList slow = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "afs", "autofs",
        "fuse.sshfs", "fuse.gvfsd-fuse", "fuse.rclone", "ceph", "glusterfs", "davfs"};
    // The prefix covers FUSE types that are not listed. "fuseblk" has no dot after "fuse" and is
    // treated as fast.
    return slow.contains(fsType) || fsType.startsWith(QLatin1String("fuse."));
}

// The lock is held for the whole read, so two threads do not rebuild the list at once. The cached
// list is served until GLib reports a change of the mounts since the stored time, which comes from
// the same call that read them.
QList<CShellNamespace::Drive> CShellNamespace::Drives()
{
    QMutexLocker lock(&g_driveMutex);
    if (g_drivesRead && !g_unix_mounts_changed_since(g_drivesTime))
        return g_drives;
    guint64 time = 0;
    GList *mounts = g_unix_mounts_get(&time);
    QList<Drive> drives;
    Drive root;
    root.mountPath = QStringLiteral("/");
    root.name = Tr("ファイルシステム");
    for (GList *l = mounts; l; l = l->next) {
        auto *m = static_cast<GUnixMountEntry *>(l->data);
        const QByteArray path = g_unix_mount_get_mount_path(m);
        // The root always gets an entry, with its own fixed name and whatever GLib would say about
        // showing it; the mount table only supplies its type.
        if (path == "/") {
            root.fsType = QString::fromUtf8(g_unix_mount_get_fs_type(m));
            continue;
        }
        // Mounts that GLib would hide, such as system ones, are no drives. Paths below them are
        // then attributed to the nearest listed mount above.
        if (!g_unix_mount_guess_should_display(m))
            continue;
        Drive d;
        d.mountPath = Seg(path);
        d.name = TakeString(g_unix_mount_guess_name(m));
        // The type, like the mount and device paths, belongs to the mount entry and has to be
        // copied before the list is freed below. The guessed name is a new string, hence
        // TakeString for that one.
        d.fsType = QString::fromUtf8(g_unix_mount_get_fs_type(m));
        d.device = g_unix_mount_get_device_path(m);
        d.removable = path.startsWith("/media/") || path.startsWith("/run/media/");
        drives.append(d);
    }
    g_list_free_full(mounts, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));
    drives.prepend(root);
    g_drives = drives;
    g_drivesTime = time;
    g_drivesRead = true;
    return drives;
}

std::optional<CShellNamespace::Drive> CShellNamespace::DriveOf(const QString &mountSegment)
{
    // Compares the exact mount path; nothing is found once the drive has been unmounted.
    for (const Drive &d : Drives()) {
        if (d.mountPath == mountSegment)
            return d;
    }
    return std::nullopt;
}

CItemIdList CShellNamespace::LocalItem(const QByteArray &absolutePath)
{
    const QByteArray path = CleanPath(absolutePath);
    const QByteArray home = HomePath();
    // Home wins over any drive, so a path in it always gets the same chain. With a home of "/"
    // every path would match, so that case goes on to the drives.
    if (home != "/" && IsUnder(path, home)) {
        QStringList segs{HomeSegment};
        segs += RelativeSegments(path, home);
        return CItemIdList(segs);
    }
    // The longest mount point containing the path wins. With drives "/" and "/mnt/usb", the path
    // "/mnt/usb/x" becomes computer, "/mnt/usb", "x", and not a chain through "/". Starting with
    // "/" means there is always a match.
    QByteArray best = "/";
    for (const Drive &d : Drives()) {
        const QByteArray mp = CShellName::ToBytes(d.mountPath);
        if (IsUnder(path, mp) && mp.size() > best.size())
            best = mp;
    }
    QStringList segs{ComputerSegment, Seg(best)};
    segs += RelativeSegments(path, best);
    return CItemIdList(segs);
}

std::optional<CItemIdList> CShellNamespace::PathToItem(const QString &text)
{
    std::optional<CItemIdList> item = ParseItem(text);
    if (item && !Exists(*item))
        return std::nullopt;
    return item;
}

// Purely a matter of syntax for local paths and for this program's own scheme: the item may not
// exist, which PathToItem checks in addition.
std::optional<CItemIdList> CShellNamespace::ParseItem(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(QLatin1Char('/'))) {
        const QByteArray path = CleanPath(CShellName::ToBytes(text));
        return LocalItem(path);
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Text without a scheme, including a relative path, is not resolved against any folder.
    if (colon <= 0)
        return std::nullopt;
    const QString scheme = text.left(colon).toLower();
    for (QChar c : scheme) {
        // isLetterOrNumber accepts letters of all scripts, so the limit of 0x80 is needed to keep
        // schemes to ASCII.
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'+' && c != u'-' && c != u'.')
            return std::nullopt;
    }
    if (scheme == OwnScheme) {
        // Slashes at both ends are ignored, so the scheme followed by ":", ":/" or ":///" gives
        // the root. Only "computer" is known below it.
        QString rest = text.mid(colon + 1);
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        while (rest.endsWith(QLatin1Char('/')))
            rest.chop(1);
        if (rest.isEmpty())
            return Root();
        if (rest == QLatin1String("computer"))
            return CItemIdList({ComputerSegment});
        return std::nullopt;
    }
    if (!IsSchemeSupported(scheme))
        return std::nullopt;
    const QByteArray uri = text.toUtf8();
    GFilePtr file(g_file_new_for_uri(uri.constData()));
    if (scheme == QLatin1String("file")) {
        const GCharPtr p(g_file_get_path(file.get()));
        if (!p)
            return std::nullopt;
        // GIO has decoded the URI into an absolute path, so this second call takes the branch for
        // "/" and recurses no further.
        return ParseItem(Seg(QByteArray(p.get())));
    }
    // Walk up to the location's root, collecting the exact child names.
    QStringList names;
    // Takes a reference of its own, since file keeps holding the same object. In the loop, parent
    // is a new reference that cur takes over.
    GFilePtr cur = GFilePtr::Ref(file.get());
    while (GFile *parent = g_file_get_parent(cur.get())) {
        const GCharPtr base(g_file_get_basename(cur.get()));
        names.prepend(base ? Seg(QByteArray(base.get())) : QString());
        cur.reset(parent);
    }
    QStringList segs;
    if (scheme == QLatin1String("trash")) {
        segs << TrashSegment;
    } else if (scheme == QLatin1String("network")) {
        segs << NetworkSegment;
    } else {
        // For other schemes the URI of the location's root becomes the second segment. GioFile
        // recognises it by "://" and starts from there.
        segs << NetworkSegment << TakeString(g_file_get_uri(cur.get()));
    }
    segs += names;
    return CItemIdList(segs);
}

// Decides by the shape of the chain alone, without touching the disk, so the item may be missing.
CShellNamespace::Kind CShellNamespace::KindOf(const CItemIdList &item)
{
    const QStringList &s = item.Segments();
    if (s.isEmpty())
        return Kind::Root;
    if (s[0] == ComputerSegment) {
        if (s.size() == 1)
            return Kind::Computer;
        // The second segment is the mount path itself; anything deeper is an ordinary file or
        // folder on that drive.
        return s.size() == 2 ? Kind::Drive : Kind::Local;
    }
    if (s[0] == HomeSegment)
        return Kind::Local;
    if (s[0] == TrashSegment || s[0] == NetworkSegment)
        return Kind::Gio;
    // A file name cannot contain a slash, so such a first segment cannot be a child of the desktop
    // folder.
    if (s[0].startsWith(QLatin1Char('/')))
        return Kind::None;
    return Kind::Local; // an item of the desktop folder
}

// Empty means that the item has no local path, and Uri relies on that to turn to GIO. The root
// gives empty as well, although desktop items hang below it; its real folder comes from
// DesktopPath.
QByteArray CShellNamespace::LocalPath(const CItemIdList &item)
{
    const QStringList &s = item.Segments();
    if (s.isEmpty())
        return {};
    if (s[0] == HomeSegment)
        return JoinSegments(HomePath(), s, 1);
    if (s[0] == ComputerSegment) {
        if (s.size() < 2)
            return {};
        // Joins from index 2, because segment 1 is the base: computer, "/", "etc" gives "/etc".
        return JoinSegments(CShellName::ToBytes(s[1]), s, 2);
    }
    if (s[0].startsWith(QLatin1Char('/')))
        return {};
    // Joins from index 0, as the first segment is already a name in the desktop folder.
    return JoinSegments(DesktopPath(), s, 0);
}

QString CShellNamespace::Uri(const CItemIdList &item)
{
    const QByteArray local = LocalPath(item);
    if (!local.isEmpty()) {
        GFilePtr f(g_file_new_for_path(local.constData()));
        return TakeString(g_file_get_uri(f.get()));
    }
    GFilePtr f = GioFile(item);
    return f ? TakeString(g_file_get_uri(f.get())) : QString();
}

// The text form that ParseItem reads back. Local paths keep the escapes of CShellName, so they are
// exact but not meant for showing.
QString CShellNamespace::ParsingName(const CItemIdList &item)
{
    switch (KindOf(item)) {
    case Kind::Root:
        return OwnScheme + QStringLiteral(":///");
    case Kind::Computer:
        return OwnScheme + QStringLiteral(":///computer");
    case Kind::Drive:
    case Kind::Local:
        return Seg(LocalPath(item));
    case Kind::Gio:
        return Uri(item);
    case Kind::None:
        break;
    }
    return {};
}

QString CShellNamespace::DisplayName(const CItemIdList &item, quint32 flags)
{
    const Kind kind = KindOf(item);
    if (kind == Kind::None)
        return {};
    if (flags & SHGDN_FORPARSING) {
        // In-folder parsing normally gives the bare segment. A last segment that is itself a path
        // or a URI is no name within its parent, so the full parsing name is returned.
        if ((flags & SHGDN_INFOLDER) && (kind == Kind::Local || kind == Kind::Gio)
            && !item.Last().startsWith(QLatin1Char('/'))
            && !item.Last().contains(QLatin1String("://")))
            return item.Last();
        return ParsingName(item);
    }
    const QStringList &s = item.Segments();
    if (kind == Kind::Root)
        return Tr("デスクトップ");
    // These fixed names come before the address bar test, so the home folder reads as its name
    // there too and not as a path.
    if (s.size() == 1) {
        if (s[0] == HomeSegment)
            return Tr("ホーム");
        if (s[0] == ComputerSegment)
            return Tr("コンピューター");
        if (s[0] == TrashSegment)
            return Tr("ごみ箱");
        if (s[0] == NetworkSegment)
            return Tr("ネットワーク");
    }
    if ((flags & SHGDN_FORADDRESSBAR) && kind != Kind::Computer && kind != Kind::Drive)
        return CShellName::ForDisplay(ParsingName(item));
    if (kind == Kind::Drive) {
        // The address bar shows the mount path; elsewhere the volume's name is used, or the mount
        // path when the drive is no longer mounted.
        if (flags & SHGDN_FORADDRESSBAR)
            return CShellName::ForDisplay(s[1]);
        const auto d = DriveOf(s[1]);
        return d ? d->name : CShellName::ForDisplay(s[1]);
    }
    if (kind == Kind::Gio && s.size() == 2 && s[0] == NetworkSegment
        && s[1].contains(QLatin1String("://")))
        return s[1];
    return CShellName::ForDisplay(item.Last());
}

bool CShellNamespace::Snapshot(const CItemIdList &item, CShellItem *out)
{
    const Kind kind = KindOf(item);
    if (kind == Kind::Local || kind == Kind::Drive) {
        const QByteArray path = LocalPath(item);
        const qsizetype slash = path.lastIndexOf('/');
        // For "/etc" the slash is at 0, so dir is "/" and name is "etc"; for "/home/a/x" they are
        // "/home/a" and "x". The path "/" has no parent entry and is read as "." within itself.
        const QByteArray dir = slash <= 0 ? QByteArray("/") : path.left(slash);
        const QByteArray name = path == "/" ? QByteArray(".") : path.mid(slash + 1);
        const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // The folder's list of hidden names is consulted for ordinary items only; a drive is never
        // hidden by the folder it is mounted in.
        const bool listed
            = kind == Kind::Local && CFileSystemFolder::ReadHiddenList(fd).contains(item.Last());
        // Stats by the real file name but labels the result with the chain's last segment. The two
        // differ for a drive, whose segment is its whole mount path.
        const bool ok = CFileSystemFolder::StatItem(fd, name.constData(), item.Last(), listed, out);
        ::close(fd);
        // A mount point must not be renamed, deleted or moved from here, and it stays visible even
        // when its folder's name would hide it.
        if (ok && kind == Kind::Drive)
            out->SetAttributes((out->Attributes()
                                   & ~(SFGAO_HIDDEN | SFGAO_GHOSTED | SFGAO_CANRENAME
                                       | SFGAO_CANDELETE | SFGAO_CANMOVE))
                | SFGAO_FOLDER);
        return ok;
    }
    if (kind == Kind::Gio) {
        GFilePtr f = GioFile(item);
        if (!f)
            return false;
        // This query blocks until GIO answers; no time limit or cancellation applies. Links are
        // described as links, not as their targets.
        const GObjectPtr<GFileInfo> info(
            g_file_query_info(f.get(), CFileSystemFolder::GioAttributes(),
                G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr));
        if (!info)
            return false;
        *out = CFileSystemFolder::ItemFromInfo(item.Last(), info.get());
        return true;
    }
    if (kind == Kind::Root || kind == Kind::Computer) {
        *out = CShellItem(item.Last());
        // Virtual folders have fixed attributes and no disk access; size and times stay 0.
        out->SetAttributes(SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_HASPROPSHEET);
        return true;
    }
    return false;
}

bool CShellNamespace::Exists(const CItemIdList &item, int timeoutMs)
{
    // An empty CShellError tests false, so the negation reads as "no error, hence it exists". A
    // mount that does not answer counts as not existing here; use CheckExists to tell the two
    // apart.
    return !CheckExists(item, timeoutMs);
}

CShellError CShellNamespace::CheckExists(const CItemIdList &item, int timeoutMs)
{
    const Kind kind = KindOf(item);
    switch (kind) {
    case Kind::Root:
    case Kind::Computer:
        return {};
    case Kind::None:
        return CShellError::NotFound;
    case Kind::Drive:
    case Kind::Local: {
        const QByteArray path = LocalPath(item);
        QString fs;
        // Starts empty, unlike in LocalItem, so that even "/" with its length of 1 is longer and
        // sets the file system type.
        QByteArray best;
        for (const Drive &d : Drives()) {
            const QByteArray mp = CShellName::ToBytes(d.mountPath);
            if (IsUnder(path, mp) && mp.size() > best.size()) {
                best = mp;
                fs = d.fsType;
            }
        }
        // Only file systems that may hang pay for a pool thread and the time limit; others are
        // checked directly. Both use lstat, so a link with a missing target still exists.
        if (IsSlowFileSystem(fs) || StatHook())
            return LstatWithTimeout(path, timeoutMs);
        struct stat st;
        return FoundOrNot(::lstat(path.constData(), &st) == 0);
    }
    case Kind::Gio: {
        const QStringList &s = item.Segments();
        // The trash and the network themselves depend on whether the system offers them, not on a
        // file query.
        if (s.size() == 1)
            return FoundOrNot(s[0] == TrashSegment ? HasTrash() : HasNetwork());
        GFilePtr f = GioFile(item);
        return FoundOrNot(f
            && g_file_query_file_type(f.get(), G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr)
                != G_FILE_TYPE_UNKNOWN);
    }
    }
    return CShellError::NotFound;
}

quint32 CShellNamespace::GetAttributes(const CItemIdList &item, quint32 request)
{
    // Exists runs first because it can give up on a slow mount after the time limit, while
    // Snapshot opens the folder directly.
    if ((request & SFGAO_VALIDATE) && !Exists(item))
        return 0;
    CShellItem snap;
    if (!Snapshot(item, &snap))
        return 0;
    // SFGAO_VALIDATE is an instruction, not an attribute, so it is taken out of the mask. A result
    // of 0 can mean a failure or that none of the requested bits is set.
    return snap.Attributes() & (request & ~SFGAO_VALIDATE);
}

// Gives none for a folder that is not configured, missing or not offered by the system, so callers
// need not check again before showing it.
std::optional<CItemIdList> CShellNamespace::SpecialFolder(int csidl)
{
    auto local = [](const QByteArray &path) -> std::optional<CItemIdList> {
        if (path.isEmpty())
            return std::nullopt;
        struct stat st;
        // stat follows links, so a user folder that is a symbolic link to a directory is accepted.
        if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return std::nullopt;
        return LocalItem(path);
    };
    auto xdg = [](const char *env, const char *fallback) {
        QByteArray v = qgetenv(env);
        // A relative value is ignored like an unset one, and the fallback below the home folder is
        // used.
        if (v.isEmpty() || !v.startsWith('/'))
            v = HomePath() + fallback;
        return CleanPath(v);
    };
    switch (csidl) {
    // The desktop as a namespace is the root of all chains; CSIDL_DESKTOPDIRECTORY below is the
    // real folder on disk.
    case CSIDL_DESKTOP:
        return Root();
    case CSIDL_PERSONAL:
        return local(UserDir("DOCUMENTS"));
    case CSIDL_DESKTOPDIRECTORY:
        return local(DesktopPath());
    case CSIDL_DRIVES:
        return CItemIdList({ComputerSegment});
    case CSIDL_NETWORK:
        if (!HasNetwork())
            return std::nullopt;
        return CItemIdList({NetworkSegment});
    case CSIDL_BITBUCKET:
        if (!HasTrash())
            return std::nullopt;
        return CItemIdList({TrashSegment});
    case CSIDL_PROFILE:
        return local(HomePath());
    case CSIDL_TEMPLATES:
        return local(UserDir("TEMPLATES"));
    case CSIDL_MYMUSIC:
        return local(UserDir("MUSIC"));
    case CSIDL_MYVIDEO:
        return local(UserDir("VIDEOS"));
    case CSIDL_MYPICTURES:
        return local(UserDir("PICTURES"));
    case CSIDL_APPDATA:
        return local(xdg("XDG_CONFIG_HOME", "/.config"));
    case CSIDL_INTERNET_CACHE:
        return local(xdg("XDG_CACHE_HOME", "/.cache"));
    case CSIDL_RECENT:
        if (!IsSchemeSupported(QStringLiteral("recent")))
            return std::nullopt;
        // ParseItem has no branch for this scheme, so the result is a network chain with the
        // location's URI as its second segment, and only if GIO finds it.
        return PathToItem(QStringLiteral("recent:///"));
    default:
        return std::nullopt;
    }
}
