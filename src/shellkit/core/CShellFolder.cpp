/*
 * Chooses the folder object that serves a place in the namespace and supplies the behaviour folder
 * kinds share. Bind asks the registered providers first and then picks a class by the kind of
 * place, returning null for what cannot be opened as a folder. The other methods are defaults
 * built on the virtual EnumObjects and Columns, so a subclass that changes its columns also
 * changes how column numbers are read in sorting and details. Column numbers are turned into keys,
 * and the keys decide which value is compared or shown.
 */
#include "CShellFolder.h"

#include "CFileSystemFolder.h"
#include "CGioFolder.h"
#include "CNameSortKey.h"
#include "CShellDetails.h"
#include "CShellName.h"
#include "CShellNamespace.h"
#include "CVirtualFolder.h"
#include "platform/Tr.h"

#include <QMap>
#include <QMutex>

namespace {
// Guards g_providers, since folders may be bound from several threads.
QMutex g_providerMutex;
QMap<QString, CShellFolder::Factory> g_providers;
} // namespace

void CShellFolder::SetProvider(const QString &firstSegment, Factory factory)
{
    QMutexLocker lock(&g_providerMutex);
    if (factory)
        g_providers.insert(firstSegment, std::move(factory));
    else
        g_providers.remove(firstSegment);
}

std::unique_ptr<CShellFolder> CShellFolder::Bind(const CItemIdList &folder)
{
    // The root is kept out because it has no first segment to look up.
    if (!folder.IsRoot()) {
        Factory factory;
        {
            QMutexLocker lock(&g_providerMutex);
            // Copies the factory, or gets an empty one for an unknown segment. The call then
            // happens outside the lock, so a factory may itself call Bind or SetProvider.
            factory = g_providers.value(folder.Segments().front());
        }
        // A provider has the last word: if it returns null, the built-in kinds are not tried.
        if (factory)
            return factory(folder);
    }
    switch (CShellNamespace::KindOf(folder)) {
    case CShellNamespace::Kind::Root:
    case CShellNamespace::Kind::Computer:
        return std::make_unique<CVirtualFolder>(folder);
    case CShellNamespace::Kind::Drive:
    case CShellNamespace::Kind::Local: {
        // A fresh snapshot turns away places that have gone and plain files, for which no folder
        // object may be made.
        CShellItem snap;
        if (!CShellNamespace::Snapshot(folder, &snap) || !snap.IsFolder())
            return nullptr;
        return std::make_unique<CFileSystemFolder>(folder, CShellNamespace::LocalPath(folder));
    }
    case CShellNamespace::Kind::Gio: {
        if (!CShellNamespace::Exists(folder))
            return nullptr;
        CShellItem snap;
        // The trash and network roots are folders whenever their scheme is served.
        if (folder.Count() > 1 && (!CShellNamespace::Snapshot(folder, &snap) || !snap.IsFolder()))
            return nullptr;
        return std::make_unique<CGioFolder>(folder, CShellNamespace::Uri(folder));
    }
    case CShellNamespace::Kind::None:
        break;
    }
    return nullptr;
}

bool CShellFolder::EnumObjectsInBatches(quint32 flags, const ItemSink &sink, CShellError *error)
{
    QList<CShellItem> items;
    const bool ok = EnumObjects(flags, &items, error);
    // The sink is called at most once, and not at all for an empty folder or after a failure. The
    // list is passed as non-const, so the sink may take its contents.
    if (ok && !items.isEmpty())
        sink(items);
    return ok;
}

bool CShellFolder::HasSubFolders(bool includeHidden)
{
    QList<CShellItem> items;
    // A failed enumeration answers false, the same as a folder without sub-folders. Kinds that can
    // stop early should override this.
    return EnumObjects(
               SHCONTF_FOLDERS | (includeHidden ? quint32(SHCONTF_INCLUDEHIDDEN) : 0u), &items)
        && !items.isEmpty();
}

QString CShellFolder::GetDisplayNameOf(const CShellItem &item, quint32 flags) const
{
    return CShellNamespace::DisplayName(ChildId(item), flags);
}

quint32 CShellFolder::GetAttributesOf(const CShellItem &item, quint32 request) const
{
    // The snapshot may be out of date, so validation asks the namespace again through the child's
    // full id.
    if (request & SFGAO_VALIDATE)
        return CShellNamespace::GetAttributes(ChildId(item), request);
    return item.Attributes() & request;
}

int CShellFolder::CompareByName(const CShellItem &a, const CShellItem &b) const
{
    if (a.IsFolder() != b.IsFolder())
        return a.IsFolder() ? -1 : 1;
    return CNameSortKey::CompareNames(SortName(a), SortName(b));
}

int CShellFolder::CompareIDs(int column, const CShellItem &a, const CShellItem &b) const
{
    SHCOLUMNID key;
    // Column 0 and unknown columns both sort by name, so a bad number still gives a usable order.
    if (column == 0 || !MapColumnToSCID(column, &key))
        return CompareByName(a, b);
    int r = 0;
    // Compares instead of subtracting, because the difference of two large values could overflow
    // or lose its sign when narrowed to int.
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (key.fmtid == FMTID_Storage) {
        switch (key.pid) {
        case PID_STG_SIZE:
            // Folders show no size, so they are kept together ahead of the files.
            if (a.IsFolder() != b.IsFolder())
                return a.IsFolder() ? -1 : 1;
            r = cmp(a.Size(), b.Size());
            break;
        case PID_STG_WRITETIME:
            r = cmp(a.Modified(), b.Modified());
            break;
        case PID_STG_CREATETIME:
            r = cmp(a.Created(), b.Created());
            break;
        case PID_STG_ACCESSTIME:
            r = cmp(a.Accessed(), b.Accessed());
            break;
        default:
            // Columns without a numeric value, such as type or attributes, are ordered by the text
            // they show.
            r = GetDetailsOf(&a, column).compare(GetDetailsOf(&b, column));
            break;
        }
    } else {
        r = GetDetailsOf(&a, column).compare(GetDetailsOf(&b, column));
    }
    // Reduces the result to -1, 0 or 1 and settles ties by name: two files of 4096 bytes appear in
    // name order.
    return r != 0 ? (r < 0 ? -1 : 1) : CompareByName(a, b);
}

QList<SHCOLUMNINFO> CShellFolder::FileSystemColumns()
{
    // The position in this list is the column number. The name has to stay first because
    // CompareIDs treats column 0 as the name.
    return {
        {{FMTID_Storage, PID_STG_NAME}, Tr("名前"), SHCOLSTATE_TYPE_STR | SHCOLSTATE_ONBYDEFAULT},
        {{FMTID_Storage, PID_STG_SIZE}, Tr("サイズ"), SHCOLSTATE_TYPE_INT | SHCOLSTATE_ONBYDEFAULT},
        {{FMTID_Storage, PID_STG_STORAGETYPE}, Tr("種類"),
            SHCOLSTATE_TYPE_STR | SHCOLSTATE_ONBYDEFAULT},
        {{FMTID_Storage, PID_STG_WRITETIME}, Tr("更新日時"),
            SHCOLSTATE_TYPE_DATE | SHCOLSTATE_ONBYDEFAULT},
        {{FMTID_Storage, PID_STG_CREATETIME}, Tr("作成日時"), SHCOLSTATE_TYPE_DATE},
        {{FMTID_Storage, PID_STG_ACCESSTIME}, Tr("アクセス日時"), SHCOLSTATE_TYPE_DATE},
        {{FMTID_Storage, PID_STG_ATTRIBUTES}, Tr("属性"), SHCOLSTATE_TYPE_STR},
        {{FMTID_Owner, PID_OWNER}, Tr("所有者"), SHCOLSTATE_TYPE_STR},
    };
}

QList<SHCOLUMNINFO> CShellFolder::Columns() const
{
    return FileSystemColumns();
}

bool CShellFolder::MapColumnToSCID(int column, SHCOLUMNID *key) const
{
    // Calls the virtual Columns, so the range and the keys are those of the actual folder kind.
    // The output is left untouched when the number is out of range.
    const QList<SHCOLUMNINFO> cols = Columns();
    if (column < 0 || column >= cols.size())
        return false;
    *key = cols[column].key;
    return true;
}

bool CShellFolder::GetDefaultColumnState(int column, quint32 *state) const
{
    const QList<SHCOLUMNINFO> cols = Columns();
    if (column < 0 || column >= cols.size())
        return false;
    *state = cols[column].state;
    return true;
}

QString CShellFolder::StandardDetail(const CShellItem &item, const SHCOLUMNID &key) const
{
    // The property id is checked together with its format id, as ids are unique only within one
    // format.
    if (key.fmtid == FMTID_Owner && key.pid == PID_OWNER)
        return CShellDetails::OwnerName(item.Uid());
    if (key.fmtid != FMTID_Storage)
        return {};
    switch (key.pid) {
    case PID_STG_NAME:
        return GetDisplayNameOf(item, SHGDN_INFOLDER);
    case PID_STG_SIZE:
        return item.IsFolder() ? QString() : CShellDetails::FormatSize(item.Size());
    case PID_STG_STORAGETYPE:
        return CShellDetails::TypeName(CShellDetails::ContentTypeOf(item));
    case PID_STG_WRITETIME:
        return CShellDetails::FormatDate(item.Modified());
    case PID_STG_CREATETIME:
        return CShellDetails::FormatDate(item.Created());
    case PID_STG_ACCESSTIME:
        return CShellDetails::FormatDate(item.Accessed());
    case PID_STG_ATTRIBUTES:
        // A mode of 0 means there is nothing to show; formatting it would give ten dashes.
        return item.Mode() ? CShellDetails::FormatMode(item.Mode()) : QString();
    default:
        return {};
    }
}

QString CShellFolder::GetDetailsOf(const CShellItem *item, int column) const
{
    const QList<SHCOLUMNINFO> cols = Columns();
    if (column < 0 || column >= cols.size())
        return {};
    // The range is checked before this, so an unknown column has neither a title nor a text.
    if (!item)
        return cols[column].title;
    return StandardDetail(*item, cols[column].key);
}

CShellError CShellFolder::CheckNewName(const QString &name)
{
    // "." and ".." name the folder itself and its parent, so they are refused with the same code
    // as an empty name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return CShellError::EmptyName;
    if (name.contains(QLatin1Char('/')))
        return CShellError::SlashInName;
    // A null character would end the name early in calls that take C strings.
    if (name.contains(QChar(0)))
        return CShellError::BadCharacterInName;
    // Counts bytes after conversion, not characters: 255 bytes pass and 256 are refused, so a name
    // in Japanese reaches the limit with fewer characters.
    if (CShellName::ToBytes(name).size() > 255)
        return CShellError::NameTooLong;
    // The default error has the code None and tests as false, which tells the caller the name is
    // acceptable.
    return {};
}

// The default for folder kinds that cannot rename: it fails and leaves the renamed item unset.
bool CShellFolder::SetNameOf(const CShellItem &, const QString &, CShellItem *, CShellError *error)
{
    if (error)
        *error = CShellError::CannotRename;
    return false;
}
