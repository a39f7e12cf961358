/*
 * Implements a shell folder over an in-memory tree instead of a disk. Folders hold the tree's
 * state through a shared pointer, so several can work on one tree, and its mutex is held for every
 * access to that state. The state also steers the folder: it can make listings fail, replace the
 * columns and run a callback during validation.
 */
#include "CFakeFolder.h"

#include "shellkit/core/CShellName.h"

CFakeFolder::CFakeFolder(CItemIdList id, std::shared_ptr<CFakeNamespace::State> state)
    : CShellFolder(std::move(id)), m_state(std::move(state))
{ }

bool CFakeFolder::EnumObjects(quint32 flags, QList<CShellItem> *items, CShellError *error)
{
    items->clear();
    QMutexLocker lock(&m_state->mutex);
    // Failed listings are counted too, because the counter rises before the checks. The list is
    // already cleared, so a failure leaves it empty.
    ++m_state->enumerations[m_id.Segments()];
    const auto node = m_state->Find(m_id, 1);
    if (!node || !node->isFolder || m_state->failing.contains(m_id.Segments())) {
        if (error)
            *error = CShellError::FromErrno(EACCES);
        return false;
    }
    for (const auto &child : node->children) {
        const CShellItem &i = child->item;
        if (i.IsHidden() && !(flags & SHCONTF_INCLUDEHIDDEN))
            continue;
        // Each kind needs its own flag, so SHCONTF_FOLDERS alone lists no files.
        if (i.IsFolder() ? !(flags & SHCONTF_FOLDERS) : !(flags & SHCONTF_NONFOLDERS))
            continue;
        items->append(i);
    }
    return true;
}

QString CFakeFolder::GetDisplayNameOf(const CShellItem &item, quint32 flags) const
{
    if ((flags & SHGDN_FORPARSING) && !(flags & SHGDN_INFOLDER)) {
        QStringList parts = m_id.Segments().mid(1);
        parts << item.Name();
        return QStringLiteral("fake:///") + parts.join(QLatin1Char('/'));
    }
    return (flags & SHGDN_FORPARSING) ? item.Name() : CShellName::ForDisplay(item.Name());
}

quint32 CFakeFolder::GetAttributesOf(const CShellItem &item, quint32 request) const
{
    if (request & SFGAO_VALIDATE) {
        std::function<void(const CItemIdList &)> gate;
        {
            QMutexLocker lock(&m_state->mutex);
            gate = m_state->validationGate;
        }
        // The gate runs without the mutex, so it can block or change the tree without a deadlock.
        // The lookup comes afterwards and sees such changes; an item that is gone yields 0.
        if (gate)
            gate(ChildId(item));
        QMutexLocker lock(&m_state->mutex);
        const auto node = m_state->Find(ChildId(item), 1);
        return node ? node->item.Attributes() & request & ~SFGAO_VALIDATE : 0;
    }
    return item.Attributes() & request;
}

QList<SHCOLUMNINFO> CFakeFolder::Columns() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->columns.isEmpty() ? FileSystemColumns() : m_state->columns;
}

bool CFakeFolder::SetNameOf(
    const CShellItem &item, const QString &newName, CShellItem *renamed, CShellError *error)
{
    const CShellError problem = CheckNewName(newName);
    QMutexLocker lock(&m_state->mutex);
    const auto parent = m_state->Find(m_id, 1);
    // Renaming an item to its own name passes, because only a different name can collide.
    if (problem || !parent || !parent->children.contains(item.Name())
        || (newName != item.Name() && parent->children.contains(newName))) {
        if (error)
            *error = problem
                ? problem
                : CShellError(CShellError::Other, QStringLiteral("fake rename refused"));
        return false;
    }
    // The same node goes back under the new key, so a renamed folder keeps its children. The key
    // and the item's name must stay equal, since lookups go by key.
    auto node = parent->children.take(item.Name());
    CShellItem moved(newName);
    moved.SetSnapshot(node->item.Attributes(), node->item.Mode(), node->item.Size(),
        node->item.Modified(), node->item.Created(), node->item.Accessed(), node->item.Uid(),
        node->item.Gid());
    node->item = moved;
    parent->children.insert(newName, node);
    if (renamed)
        *renamed = moved;
    return true;
}
