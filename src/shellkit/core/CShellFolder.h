#pragma once

#include "CItemIdList.h"
#include "CShellCancel.h"
#include "CShellError.h"
#include "CShellItem.h"
#include "ShellDefs.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// A bound folder of the namespace: enumerates its children and answers
// names, attributes, comparison and column details for them. Enumeration may
// run on any thread (the worker that asks); one object is used by one thread
// at a time.
class CShellFolder
{
public:
    using Factory = std::function<std::unique_ptr<CShellFolder>(const CItemIdList &)>;

    explicit CShellFolder(CItemIdList id) : m_id(std::move(id)) { }
    virtual ~CShellFolder() = default;

    // none when the item is no folder or no longer exists.
    static std::unique_ptr<CShellFolder> Bind(const CItemIdList &folder);
    // Folders whose chain starts with firstSegment come from factory (test
    // namespaces); an empty factory removes the provider.
    static void SetProvider(const QString &firstSegment, Factory factory);

    const CItemIdList &Id() const { return m_id; }
    CItemIdList ChildId(const CShellItem &item) const { return m_id.Child(item.Name()); }

    // flags: SHCONTF_FOLDERS, SHCONTF_NONFOLDERS, SHCONTF_INCLUDEHIDDEN. The
    // order is the folder's own; callers sort. error gets a Japanese text.
    virtual bool EnumObjects(quint32 flags, QList<CShellItem> *items, CShellError *error = nullptr)
        = 0;
    // The same items handed to sink in batches as they are read, so a large
    // folder is never held twice; by default one batch of EnumObjects.
    using ItemSink = std::function<void(QList<CShellItem> &batch)>;
    virtual bool EnumObjectsInBatches(
        quint32 flags, const ItemSink &sink, CShellError *error = nullptr);
    // Enumerations of this object stop early, failing, once cancel is cancelled.
    void SetCancel(std::shared_ptr<const CShellCancel> cancel) { m_cancel = std::move(cancel); }
    bool IsCancelled() const { return m_cancel && m_cancel->IsCancelled(); }
    // Does the folder hold at least one sub-folder (under the same hidden
    // rule)? Stops reading at the first one.
    virtual bool HasSubFolders(bool includeHidden);
    virtual QString GetDisplayNameOf(const CShellItem &item, quint32 flags) const;
    // From the snapshot; with SFGAO_VALIDATE the item is checked afresh and 0
    // returned when it has gone.
    virtual quint32 GetAttributesOf(const CShellItem &item, quint32 request) const;
    // Column 0: folders first, then names in natural order ignoring case,
    // ties by exact bytes. Other columns by value, then as column 0.
    virtual int CompareIDs(int column, const CShellItem &a, const CShellItem &b) const;

    // The text column 0 orders by (precompute CNameSortKey::Make of it for bulk sorts).
    virtual QString SortName(const CShellItem &item) const { return item.Name(); }

    virtual QList<SHCOLUMNINFO> Columns() const;
    bool MapColumnToSCID(int column, SHCOLUMNID *key) const;
    bool GetDefaultColumnState(int column, quint32 *state) const;
    // Title for no item, else the item's text; empty when unknown.
    virtual QString GetDetailsOf(const CShellItem *item, int column) const;

    // Renames without replacing anything; refuses "/" and empty names.
    virtual bool SetNameOf(
        const CShellItem &item, const QString &newName, CShellItem *renamed, CShellError *error);

    static QList<SHCOLUMNINFO> FileSystemColumns();
    // Validates a new name; empty text when it is acceptable.
    static CShellError CheckNewName(const QString &name);

protected:
    int CompareByName(const CShellItem &a, const CShellItem &b) const;
    QString StandardDetail(const CShellItem &item, const SHCOLUMNID &key) const;

    const CShellCancel *Cancel() const { return m_cancel.get(); }

    CItemIdList m_id;

private:
    std::shared_ptr<const CShellCancel> m_cancel;
};
