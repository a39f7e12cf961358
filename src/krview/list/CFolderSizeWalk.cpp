#include "CFolderSizeWalk.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace {

std::function<void()> g_entryHook;

// Mount points as the kernel lists them (pseudo file systems included,
// which the walk must not enter either).
QSet<QString> MountPoints()
{
    QSet<QString> points;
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
        points.insert(QFile::decodeName(path));
    }
    return points;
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

    const QString start = top.canonicalFilePath();
    const QSet<QString> mounts = MountPoints();
    qint64 total = 0;
    QStringList pending{start};
    while (!pending.isEmpty()) {
        if (cancel.load())
            return std::nullopt;
        const QString dir = pending.takeLast();
        QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            if (g_entryHook)
                g_entryHook();
            if (cancel.load())
                return std::nullopt;
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink())
                continue;
            if (info.isDir()) {
                const QString sub = info.filePath();
                if (!mounts.contains(sub))
                    pending.append(sub);
            } else if (info.isFile()) {
                total += info.size();
            }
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
