#include "CFolderSizeWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::function<void()> g_entryHook;

// Mount points as the kernel lists them (pseudo file systems included,
// which the walk must not enter either). Only needed where the kernel does
// not mark mount roots itself.
QSet<QByteArray> MountPoints()
{
    QSet<QByteArray> points;
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return points;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // Blanks and backslashes in the path come as octal escapes.
        const QByteArray &raw = fields[4];
        QByteArray path;
        path.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 3 < raw.size()) {
                path.append(char(raw.mid(i + 1, 3).toInt(nullptr, 8)));
                i += 3;
            } else {
                path.append(raw[i]);
            }
        }
        points.insert(path);
    }
    return points;
}

struct DirCloser
{
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// A folder found below the start, named by its path and identified by what
// the stat relative to its parent saw.
struct Pending
{
    std::string path;
    dev_t dev;
    ino_t ino;
};

// Opens a folder found earlier by its path. Only one folder is open at a
// time however deep the tree; the identity check makes sure that a folder
// swapped for a link on the way since (anywhere in the path) is not entered.
DirHandle OpenFound(const Pending &dir)
{
    const int fd = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    DIR *handle = nullptr;
    if (::fstat(fd, &st) == 0 && st.st_dev == dir.dev && st.st_ino == dir.ino)
        handle = ::fdopendir(fd);
    if (!handle)
        ::close(fd);
    return DirHandle(handle);
}

} // namespace

std::optional<qint64> CFolderSizeWalk::Measure(const QString &path, const std::atomic<bool> &cancel)
{
    const QFileInfo top(path);
    if (!top.exists() && !top.isSymLink())
        return std::nullopt;
    if (top.isSymLink())
        return 0;
    if (!top.isDir())
        return top.isFile() ? top.size() : 0;

    std::string start = QFile::encodeName(top.canonicalFilePath()).toStdString();
    struct stat st;
    if (::lstat(start.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    const dev_t device = st.st_dev;
    // Filled on first need: a kernel that marks mount roots needs no table.
    std::optional<QSet<QByteArray>> mounts;

    qint64 total = 0;
    std::vector<Pending> pending{{std::move(start), st.st_dev, st.st_ino}};
    while (!pending.empty()) {
        if (cancel.load(std::memory_order_relaxed))
            return std::nullopt;
        const Pending dir = std::move(pending.back());
        pending.pop_back();
        const DirHandle handle = OpenFound(dir);
        if (!handle)
            continue;
        const int fd = ::dirfd(handle.get());
        while (const struct dirent *entry = ::readdir(handle.get())) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (g_entryHook)
                g_entryHook();
            if (cancel.load(std::memory_order_relaxed))
                return std::nullopt;
            // Links, devices, pipes and sockets add nothing: no stat for them.
            if (entry->d_type != DT_REG && entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
                continue;
            struct statx stx;
            if (::statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                    STATX_TYPE | STATX_SIZE | STATX_INO, &stx)
                != 0)
                continue;
            if (S_ISREG(stx.stx_mode)) {
                total += qint64(stx.stx_size);
                continue;
            }
            if (!S_ISDIR(stx.stx_mode))
                continue;
            const dev_t dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
            if (dev != device)
                continue;
            std::string sub = dir.path;
            if (sub.back() != '/')
                sub += '/';
            sub += name;
            // A bind mount of the same file system keeps the device.
            if (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) {
                if (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT)
                    continue;
            } else {
                if (!mounts)
                    mounts = MountPoints();
                if (mounts->contains(QByteArray::fromStdString(sub)))
                    continue;
            }
            pending.push_back({std::move(sub), dev, ino_t(stx.stx_ino)});
        }
    }
    return total;
}

CFolderSizeWalk::Scaled CFolderSizeWalk::Scale(qint64 bytes)
{
    Scaled s;
    double value = double(bytes);
    for (int unit = 4; unit >= 1; --unit) {
        const double base = double(qint64(1) << (10 * unit));
        if (bytes >= qint64(1) << (10 * unit)) {
            s.unit = unit;
            value = double(bytes) / base;
            break;
        }
    }
    s.valueTimes1000 = qint64(value * 1000.0);
    return s;
}

QString CFolderSizeWalk::Format(const Scaled &size)
{
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    if (size.unit <= 0)
        return QString::asprintf("%6d Bytes ", int(size.valueTimes1000 / 1000));
    const double v = double(size.valueTimes1000) / 1000.0;
    return QString::asprintf("%6.2f ", v) + QLatin1String(units[qMin(size.unit, 4) - 1]);
}

void CFolderSizeWalk::SetEntryHookForTest(std::function<void()> hook)
{
    g_entryHook = std::move(hook);
}
