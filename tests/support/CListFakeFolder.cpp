/*
 * Serves a fixed set of items as a folder. Scope registers a provider for the first segment, and
 * each folder it binds gets its own copy of the content.
 */
#include "CListFakeFolder.h"

CListFakeFolder::CListFakeFolder(CItemIdList id, Content content)
    : CShellFolder(std::move(id)), m_content(std::move(content))
{ }

CShellItem CListFakeFolder::Item(const QString &name, qint64 size, bool folder)
{
    CShellItem item(name);
    item.SetSnapshot(
        folder ? quint32(SFGAO_FOLDER) : 0u, folder ? 040755 : 0100644, size, 0, 0, 0, 0, 0);
    return item;
}

CListFakeFolder::Scope::Scope(Content content)
{
    CShellFolder::SetProvider(
        Id().Segments().front(), [content](const CItemIdList &id) -> std::unique_ptr<CShellFolder> {
            // Only the exact id is bound; ids below it give null, so a folder item in the content
            // cannot itself be opened.
            return id == Id() ? std::make_unique<CListFakeFolder>(id, content) : nullptr;
        });
}

CListFakeFolder::Scope::~Scope()
{
    // Clears the provider by segment and not by instance, so two scopes must not overlap.
    CShellFolder::SetProvider(Id().Segments().front(), {});
}

bool CListFakeFolder::EnumObjects(quint32 flags, QList<CShellItem> *items, CShellError *)
{
    items->clear();
    for (const CShellItem &item : m_content.items) {
        // Folders need SHCONTF_FOLDERS and other items SHCONTF_NONFOLDERS; with neither flag the
        // result is empty.
        if (item.IsFolder() ? (flags & SHCONTF_FOLDERS) : (flags & SHCONTF_NONFOLDERS))
            items->append(item);
    }
    return true;
}

QString CListFakeFolder::GetDisplayNameOf(const CShellItem &item, quint32) const
{
    return item.Name();
}
