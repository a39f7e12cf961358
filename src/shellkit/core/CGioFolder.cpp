/*
 * Serves a folder through GIO from its URI. Enumeration turns each GFileInfo into a CShellItem and
 * records display names that differ from the stored segment; GetDisplayNameOf and SortName later
 * read that map, so before an enumeration they fall back to the item's own name. The trash scheme
 * gets two extra columns, whose text is queried per item on demand, and refuses renames. Calls
 * into GIO here are synchronous.
 */
#include "CGioFolder.h"

#include "CFileSystemFolder.h"
#include "CShellDetails.h"
#include "CShellName.h"
#include "CShellNamespace.h"
#include "platform/GLibPtr.h"
#include "platform/Tr.h"

#include <QDateTime>
#include <gio/gio.h>

CGioFolder::CGioFolder(CItemIdList id, QString uri)
    : CShellFolder(std::move(id)), m_uri(std::move(uri))
{ }

bool CGioFolder::IsTrash() const
{
    return m_uri.startsWith(QLatin1String("trash:"));
}

// Clears the list and the name map first, so a repeated call starts afresh. On failure the list
// keeps the items read before the error.
bool CGioFolder::EnumObjects(quint32 flags, QList<CShellItem> *items, CShellError *error)
{
    items->clear();
    m_displayNames.clear();
    const QByteArray uri = m_uri.toUtf8();
    const GObjectPtr<GFile> file(g_file_new_for_uri(uri.constData()));
    GErrorPtr err;
    // A slow server answers a cancelled call at once with an error.
    GCancellable *cancellable = Cancel() ? Cancel()->Gio() : nullptr;
    // Cancellation takes precedence over whatever GError came with it; e may be null when the
    // cancel is noticed without one.
    auto failure = [this](const GError *e) {
        return IsCancelled() ? CShellError(CShellError::Cancelled) : CShellError::FromGError(e);
    };
    // NOFOLLOW makes a symbolic link describe itself rather than its target.
    const GObjectPtr<GFileEnumerator> en(
        g_file_enumerate_children(file.get(), CFileSystemFolder::GioAttributes(),
            G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, cancellable, err.out()));
    if (!en) {
        const CShellError text = failure(err.get());
        if (error)
            *error = text;
        return false;
    }
    while (GFileInfo *info = g_file_enumerator_next_file(en.get(), cancellable, err.out())) {
        // Releases the info at the end of each pass, including the passes that skip the item with
        // continue.
        const GObjectPtr<GFileInfo> owned(info);
        const QString segment = CShellName::FromBytes(QByteArray(g_file_info_get_name(info)));
        CShellItem item = CFileSystemFolder::ItemFromInfo(segment, info);
        const char *display
            = g_file_info_has_attribute(info, G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME)
            ? g_file_info_get_display_name(info)
            : nullptr;
        // Stores only names that differ, and does so before the filters below, so a skipped item
        // still has its display name.
        if (display && segment != QString::fromUtf8(display))
            m_displayNames.insert(segment, QString::fromUtf8(display));
        if (item.IsHidden() && !(flags & SHCONTF_INCLUDEHIDDEN))
            continue;
        // A folder needs SHCONTF_FOLDERS and anything else SHCONTF_NONFOLDERS; with neither flag
        // the list stays empty.
        if (item.IsFolder() ? !(flags & SHCONTF_FOLDERS) : !(flags & SHCONTF_NONFOLDERS))
            continue;
        items->append(std::move(item));
    }
    // The enumerator returns null both at the end and on an error, so err tells a complete listing
    // from a broken one.
    if (err || IsCancelled()) {
        const CShellError text = failure(err.get());
        if (error)
            *error = text;
        return false;
    }
    return true;
}

QString CGioFolder::GetDisplayNameOf(const CShellItem &item, quint32 flags) const
{
    // Parsing and address bar names must identify the item, so they bypass the display map.
    if (!(flags & SHGDN_FORPARSING) && !(flags & SHGDN_FORADDRESSBAR)) {
        auto it = m_displayNames.constFind(item.Name());
        if (it != m_displayNames.constEnd())
            return CShellName::ForDisplay(*it);
    }
    return CShellFolder::GetDisplayNameOf(item, flags);
}

QString CGioFolder::SortName(const CShellItem &item) const
{
    return m_displayNames.value(item.Name(), item.Name());
}

QList<SHCOLUMNINFO> CGioFolder::Columns() const
{
    QList<SHCOLUMNINFO> cols = FileSystemColumns();
    if (IsTrash()) {
        // Inserting at 1 and then 2 keeps the name column first and moves the remaining file
        // system columns two places right.
        cols.insert(1,
            {{FMTID_Displaced, PID_DISPLACED_FROM}, Tr("元の場所"),
                SHCOLSTATE_TYPE_STR | SHCOLSTATE_ONBYDEFAULT});
        cols.insert(2,
            {{FMTID_Displaced, PID_DISPLACED_DATE}, Tr("削除日時"),
                SHCOLSTATE_TYPE_DATE | SHCOLSTATE_ONBYDEFAULT});
    }
    return cols;
}

QString CGioFolder::GetDetailsOf(const CShellItem *item, int column) const
{
    SHCOLUMNID key;
    // A null item, an unmapped column or a column outside the trash pair is left to the base
    // class.
    if (!item || !MapColumnToSCID(column, &key) || key.fmtid != FMTID_Displaced)
        return CShellFolder::GetDetailsOf(item, column);
    const QByteArray uri = CShellNamespace::Uri(ChildId(*item)).toUtf8();
    const GObjectPtr<GFile> file(g_file_new_for_uri(uri.constData()));
    // Runs a blocking query without a cancellable on each call; a failed query gives empty text.
    const GObjectPtr<GFileInfo> owned(g_file_query_info(file.get(),
        "trash::orig-path,trash::deletion-date", G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    GFileInfo *info = owned.get();
    if (!info)
        return {};
    QString text;
    if (key.pid == PID_DISPLACED_FROM) {
        const char *orig
            = g_file_info_get_attribute_byte_string(info, G_FILE_ATTRIBUTE_TRASH_ORIG_PATH);
        if (orig) {
            QByteArray dir(orig);
            // Keeps the parent directory: "/home/u/a.txt" has its last slash at 7 and becomes
            // "/home/u". For "/a.txt" the slash is at 0, and the minimum of 1 keeps "/".
            dir.truncate(qMax<qsizetype>(1, dir.lastIndexOf('/')));
            text = CShellName::ForDisplay(CShellName::FromBytes(dir));
        }
    } else {
        const char *date
            = g_file_info_get_attribute_string(info, G_FILE_ATTRIBUTE_TRASH_DELETION_DATE);
        if (date) {
            // A date without an offset is read as local time; an unparsable one leaves the text
            // empty.
            const QDateTime dt = QDateTime::fromString(QString::fromUtf8(date), Qt::ISODate);
            if (dt.isValid())
                text = CShellDetails::FormatDate(dt.toMSecsSinceEpoch());
        }
    }
    return text;
}

bool CGioFolder::SetNameOf(
    const CShellItem &item, const QString &newName, CShellItem *renamed, CShellError *error)
{
    // The name is checked before the trash test, so a bad name reports its own error even in the
    // trash.
    const CShellError problem = CheckNewName(newName);
    if (problem || IsTrash()) {
        if (error)
            *error = problem ? problem : CShellError(CShellError::CannotRename);
        return false;
    }
    const QByteArray uri = CShellNamespace::Uri(ChildId(item)).toUtf8();
    const GObjectPtr<GFile> file(g_file_new_for_uri(uri.constData()));
    GErrorPtr err;
    const QByteArray name = newName.toUtf8();
    const GObjectPtr<GFile> result(
        g_file_set_display_name(file.get(), name.constData(), nullptr, err.out()));
    if (!result) {
        const CShellError text = CShellError::FromGError(err.get());
        if (error)
            *error = text;
        return false;
    }
    // The name is taken from the returned file, since GIO may store it differently from the text
    // that was passed.
    const QString segment
        = CShellName::FromBytes(QByteArray(GCharPtr(g_file_get_basename(result.get())).get()));
    // The rename has already succeeded here, so a failed snapshot still returns true and leaves an
    // item built from the name alone.
    if (renamed && !CShellNamespace::Snapshot(m_id.Child(segment), renamed))
        *renamed = CShellItem(segment);
    return true;
}
