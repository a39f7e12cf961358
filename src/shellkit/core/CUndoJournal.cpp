/*
 * Takes back the most recent file operation of the shell layer. Operations are appended to one
 * bounded list; UndoLast takes the newest off, reverts its entries through UndoEntry and puts back
 * those that failed. A reversal is either a move that refuses an occupied destination or a move to
 * the trash. The mutex covers only access to the list, not the file work, so other threads can
 * record while an undo is running.
 */
#include "CUndoJournal.h"

#include "CShellName.h"
#include "CShellNamespace.h"
#include "platform/GLibPtr.h"
#include "platform/Tr.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <gio/gio.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Name(const QByteArray &path)
{
    return CShellName::ForDisplay(CShellName::FromBytes(path.mid(path.lastIndexOf('/') + 1)));
}

// Moves without replacing: a rename on one file system, else a GIO move of a
// file (folders across file systems are refused rather than half-moved).
bool MoveNoReplace(const QByteArray &from, const QByteArray &to, CShellError *error)
{
    // The kernel checks the destination and renames in one step, so a file that appears there at
    // the last moment is not overwritten.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only EXDEV, a move between file systems, goes on to GIO. Any other failure, such as EEXIST
    // for an occupied destination, ends here.
    if (errno != EXDEV) {
        *error = CShellError::FromErrno(errno);
        return false;
    }
    const GObjectPtr<GFile> src(g_file_new_for_path(from.constData()));
    const GObjectPtr<GFile> dst(g_file_new_for_path(to.constData()));
    GErrorPtr err;
    // G_FILE_COPY_OVERWRITE is left out, so this path refuses an existing destination too. A
    // symbolic link is moved as a link, not as its target.
    const bool ok = g_file_move(src.get(), dst.get(),
        GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA), nullptr, nullptr,
        nullptr, err.out());
    if (!ok)
        *error = {CShellError::UndoMoveFailed, QString::fromUtf8(err->message)};
    return ok;
}

bool TrashPath(const QByteArray &path, CShellError *error)
{
    const GObjectPtr<GFile> f(g_file_new_for_path(path.constData()));
    GErrorPtr err;
    const bool ok = g_file_trash(f.get(), nullptr, err.out());
    if (!ok) {
        if (err->domain == G_IO_ERROR && err->code == G_IO_ERROR_NOT_FOUND)
            return true; // already gone: nothing to undo
        *error = {CShellError::UndoTrashFailed, QString::fromUtf8(err->message)};
    }
    return ok;
}

} // namespace

CUndoJournal &CUndoJournal::Instance()
{
    static CUndoJournal journal;
    return journal;
}

QByteArray CUndoJournal::HomeTrashPath()
{
    QByteArray data = qgetenv("XDG_DATA_HOME");
    // A relative value is ignored: "/data" gives "/data/Trash", while "data" falls back to the
    // home directory.
    if (data.isEmpty() || !data.startsWith('/'))
        data = CShellNamespace::HomePath() + "/.local/share";
    return data + "/Trash";
}

void CUndoJournal::Record(const Operation &op)
{
    // An operation without entries would make CanUndo true although there is nothing to revert.
    if (op.entries.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    m_operations.append(op);
    // With 32 operations stored, the next one pushes out the oldest.
    while (m_operations.size() > MaxDepth)
        m_operations.removeFirst();
}

void CUndoJournal::Record(Kind kind, const QByteArray &from, const QByteArray &to)
{
    Record(Operation{kind, {Entry{from, to}}});
}

bool CUndoJournal::CanUndo() const
{
    QMutexLocker lock(&m_mutex);
    return !m_operations.isEmpty();
}

std::optional<CUndoJournal::Operation> CUndoJournal::Last() const
{
    // The result is a copy, so the caller can read it after the lock is released and the list has
    // changed.
    QMutexLocker lock(&m_mutex);
    if (m_operations.isEmpty())
        return std::nullopt;
    return m_operations.back();
}

QString CUndoJournal::UndoText() const
{
    const auto op = Last();
    if (!op)
        return {};
    // Indexed by Kind, so the order must follow the enum: Rename is 2 and picks the third text.
    static const char *names[]
        = {"コピー", "移動", "名前の変更", "新しいフォルダー", "新しいファイル", "削除"};
    return Tr("元に戻す - ") + Tr(names[op->kind]);
}

void CUndoJournal::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_operations.clear();
}

bool CUndoJournal::UndoEntry(Kind kind, const Entry &e, CShellError *error)
{
    switch (kind) {
    case Move:
    case Rename:
        return MoveNoReplace(e.to, e.from, error);
    case Copy:
    case NewFolder:
    case NewFile:
        return TrashPath(e.to, error);
    case Trash: {
        // Find the newest home-trash entry whose original path is e.from.
        const QByteArray trash = HomeTrashPath();
        QDir info(QFile::decodeName(trash + "/info"));
        QString best;
        QDateTime bestDate;
        // Percent-encoded form with slashes kept, so "/home/a b" becomes "/home/a%20b".
        const QString wanted
            = QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(e.from), "/"));
        for (const QString &file : info.entryList({QStringLiteral("*.trashinfo")}, QDir::Files)) {
            QFile f(info.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QString path;
            QDateTime date;
            for (const QByteArray &line : f.readAll().split('\n')) {
                if (line.startsWith("Path="))
                    path = QString::fromUtf8(line.mid(5).trimmed());
                else if (line.startsWith("DeletionDate="))
                    date = QDateTime::fromString(
                        QString::fromUtf8(line.mid(13).trimmed()), Qt::ISODate);
            }
            const QByteArray decoded = QByteArray::fromPercentEncoding(path.toUtf8());
            // One path can have been trashed several times, and the latest deletion date wins. The
            // first match is taken whatever its date.
            if ((decoded == e.from || path == wanted) && (best.isEmpty() || date > bestDate)) {
                best = file;
                bestDate = date;
            }
        }
        if (best.isEmpty()) {
            *error = {CShellError::NotInTrash, {}, Name(e.from)};
            return false;
        }
        // ".trashinfo" has 10 characters, so "a.txt.trashinfo" leads to "files/a.txt".
        const QByteArray stored = trash + "/files/" + QFile::encodeName(best.chopped(10));
        if (!MoveNoReplace(stored, e.from, error))
            return false;
        // The info record goes only once the file is back; after a failed move both stay for
        // another try.
        QFile::remove(info.filePath(best));
        return true;
    }
    }
    return false;
}

QList<CShellError> CUndoJournal::UndoLast()
{
    Operation op;
    {
        QMutexLocker lock(&m_mutex);
        if (m_operations.isEmpty())
            return {CShellError(CShellError::NothingToUndo)};
        // Taken off the list before any file work, so a second caller cannot start on the same
        // operation.
        op = m_operations.takeLast();
    }
    Operation left{op.kind, {}};
    QList<CShellError> problems;
    // Newest first, so a folder made and then filled comes apart in order.
    for (qsizetype i = op.entries.size() - 1; i >= 0; --i) {
        CShellError why;
        if (!UndoEntry(op.kind, op.entries[i], &why)) {
            // The loop runs backwards, so prepending restores the recorded order: if entries 2 and
            // 0 fail, the list becomes 0, 2.
            left.entries.prepend(op.entries[i]);
            why.item = Name(op.kind == Trash ? op.entries[i].from : op.entries[i].to);
            problems << why;
        }
    }
    if (!left.entries.isEmpty()) {
        QMutexLocker lock(&m_mutex);
        m_operations.append(left);
    }
    return problems;
}
