/*
 * Keeps a toolbar of item buttons in step with a list of paths in the ini file and lets the user
 * reorder, remove and extend it. Load reads the list and passes it to Fill, which builds the
 * buttons; Save goes the other way, from the buttons back to paths. Clicks, menu choices and drops
 * are sorted out here and handed to the derived class through virtual methods. Inserting and
 * removing must both keep the separator index equal to the number of item buttons, since positions
 * are checked against it.
 */
#include "CItemBar.h"

#include "bars/CBarButtonPlaces.h"
#include "bars/CItemBarButton.h"
#include "platform/CIniFile.h"
#include "platform/CPopupMenu.h"
#include "platform/CProfile.h"
#include "platform/Tr.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CShellNamespace.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QTextDocument>

CItemBar::CItemBar(const char *title, int id, const QString &section, const QString &key,
    bool editable, QWidget *parent)
    : QToolBar(Tr(title), parent), m_section(section), m_key(key), m_editable(editable)
{
    // QMainWindow identifies toolbars by object name when it saves and restores their layout, so
    // the id must stay stable.
    setObjectName(QString::number(id));
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAcceptDrops(true);
    connect(this, &QToolBar::actionTriggered, this, &CItemBar::OnTriggered);
    CBarButtonPlaces::Watch(this);
}

void CItemBar::RemoveAll()
{
    // Clearing a toolbar takes its actions off without deleting them, so the list is copied first
    // and the buttons are deleted by hand.
    const QList<QAction *> old = actions();
    clear();
    qDeleteAll(old);
    m_separatorIndex = -1;
}

void CItemBar::Fill(const QStringList &paths)
{
    // This also resets the separator index to -1, which makes the inserts below append at the end.
    RemoveAll();
    for (const QString &path : paths) {
        if (const std::optional<CItemIdList> item = CShellNamespace::PathToItem(path))
            InsertItemButton(*item);
    }
    if (m_editable) {
        // Taken before the separator is added: with three items the index is 3, the separator sits
        // at 3 and the add button at 4.
        m_separatorIndex = int(actions().size());
        addSeparator();
        auto *add = new CItemBarButton(this);
        add->setToolTip(AddTip());
        addAction(add);
    }
    adjustSize();
}

void CItemBar::Load(const CIniFile &ini)
{
    QStringList entries;
    CProfile::ReadList(ini, m_section, m_key, entries);
    QStringList paths;
    for (const QString &entry : entries)
        paths.append(CProfile::PathFromListEntry(entry));
    Fill(paths);
}

bool CItemBar::Save(CIniFile &ini) const
{
    // Having nothing to store counts as success, so a read-only copy does not look like a failed
    // save.
    if (!m_editable)
        return true;
    QStringList entries;
    for (const QString &path : Paths())
        entries.append(CProfile::ListEntryForPath(path));
    // An empty bar that never had a list adds nothing to the file.
    if (entries.isEmpty() && !ini.HasKey(m_section, m_key))
        return true;
    // An empty list is still written when the key exists; otherwise a bar the user has emptied
    // would get its old buttons back on the next load.
    return CProfile::WriteList(ini, m_section, m_key, entries);
}

QStringList CItemBar::Paths() const
{
    QStringList paths;
    for (const CItemBarButton *button : ItemButtons())
        paths.append(CShellNamespace::ParsingName(button->Item()));
    return paths;
}

QList<CItemBarButton *> CItemBar::ItemButtons() const
{
    QList<CItemBarButton *> buttons;
    for (QAction *action : actions()) {
        auto *button = qobject_cast<CItemBarButton *>(action);
        if (button && !button->IsAddButton())
            buttons.append(button);
    }
    return buttons;
}

CItemBarButton *CItemBar::AddButton() const
{
    for (QAction *action : actions()) {
        auto *button = qobject_cast<CItemBarButton *>(action);
        if (button && button->IsAddButton())
            return button;
    }
    return nullptr;
}

// A position outside 0 to the separator falls back to the end of the items. With the separator at
// 2, positions -1 and 5 both become 2, and the new button lands just before the separator.
void CItemBar::InsertItemButton(const CItemIdList &item, int position)
{
    const QList<QAction *> all = actions();
    const int end = m_separatorIndex == -1 ? int(all.size()) : m_separatorIndex;
    const int used = position >= 0 && position <= end ? position : end;
    auto *button = new CItemBarButton(item, this);
    // A null "before" action makes Qt append, which is the case on a bar without separator when
    // inserting at the end.
    insertAction(used < all.size() ? all[used] : nullptr, button);
    if (m_separatorIndex != -1)
        ++m_separatorIndex;
    Renumber();
}

bool CItemBar::MoveButton(int index, bool up)
{
    const QList<CItemBarButton *> buttons = ItemButtons();
    if (index < 0 || index >= buttons.size() || (up && index <= 0)
        || (!up && index + 1 >= m_separatorIndex))
        return false;
    // Copied because RemoveButton deletes the button that owns the item. Moving is remove and
    // insert: A of A, B, C moved down leaves B, C and goes in at 1, giving B, A, C, while the
    // separator index goes from 3 to 2 and back.
    const CItemIdList item = buttons[index]->Item();
    RemoveButton(index);
    InsertItemButton(item, up ? index - 1 : index + 1);
    adjustSize();
    return true;
}

// Deletes the button, so pointers to it and lists from ItemButtons() taken earlier must not be
// used afterwards.
bool CItemBar::RemoveButton(int index)
{
    const QList<CItemBarButton *> buttons = ItemButtons();
    if (index < 0 || index >= buttons.size())
        return false;
    removeAction(buttons[index]);
    delete buttons[index];
    if (m_separatorIndex >= 0)
        --m_separatorIndex;
    Renumber();
    adjustSize();
    return true;
}

// Command ids follow the position, so they are handed out afresh after each insert or removal: the
// first button gets 39001, the third 39003.
void CItemBar::Renumber()
{
    const QList<CItemBarButton *> buttons = ItemButtons();
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->SetCommandId(FirstCommandId + i);
}

void CItemBar::OnTriggered(QAction *action)
{
    auto *button = qobject_cast<CItemBarButton *>(action);
    bool &busy = ClickGuard();
    // Opening may run a nested loop (the plug-in choice); a second click of
    // this kind of bar meanwhile is dropped.
    if (!button || button->IsAddButton() || busy)
        return;
    busy = true;
    // A copy, since the button may be deleted while the handler runs a nested loop.
    const CItemIdList item = button->Item();
    OnItemClicked(item);
    busy = false;
}

CItemBarButton *CItemBar::MenuButtonAt(const QPoint &pos) const
{
    // Empty space and the separator fail the cast and give null, just as the add button and a
    // read-only bar do.
    auto *button = qobject_cast<CItemBarButton *>(actionAt(pos));
    return m_editable && button && !button->IsAddButton() ? button : nullptr;
}

void CItemBar::contextMenuEvent(QContextMenuEvent *event)
{
    CItemBarButton *button = MenuButtonAt(event->pos());
    if (!button) {
        // Off the item buttons the frame's menu of bars and panes shows.
        event->ignore();
        return;
    }
    // Accepting a mouse request too keeps it from reaching the frame, whose menu would show as
    // well as the one opened by mouseReleaseEvent.
    event->accept();
    // X11 sends the mouse's request on the press: the menu opens on the
    // release. The Menu key's opens at once.
    if (event->reason() != QContextMenuEvent::Mouse) {
        const QWidget *widget = widgetForAction(button);
        RunMenu(button, widget->mapToGlobal(widget->rect().center()));
    }
}

void CItemBar::mouseReleaseEvent(QMouseEvent *event)
{
    CItemBarButton *button
        = event->button() == Qt::RightButton ? MenuButtonAt(event->position().toPoint()) : nullptr;
    if (!button) {
        QToolBar::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    RunMenu(button, event->globalPosition().toPoint());
}

void CItemBar::RunMenu(CItemBarButton *button, const QPoint &globalPos)
{
    const int index = int(ItemButtons().indexOf(button));
    if (!m_editable || index < 0)
        return;
    // The button may go while the menu runs its own loop.
    const CItemIdList item = button->Item();
    QMenu menu(this);
    AddOpenMenuItems(menu);
    menu.addAction(Tr("上に移動(&U)"))->setData(int(MoveUp));
    menu.addAction(Tr("下に移動(&D)"))->setData(int(MoveDown));
    menu.addSeparator();
    menu.addAction(Tr("削除(&R)"))->setData(int(Remove));
    const QAction *chosen = CPopupMenu::Exec(menu, globalPos);
    // A dismissed menu gives 0, which is why the entries' ids, including those of derived classes,
    // must not be 0.
    const int id = chosen ? chosen->data().toInt() : 0;
    // Find the button again: the bar may have changed meanwhile.
    const int now = int(ItemButtons().indexOf(button));
    switch (id) {
    case 0:
        break;
    case MoveUp:
    case MoveDown:
        if (now == index)
            MoveButton(index, id == MoveUp);
        break;
    case Remove:
        if (now == index)
            RemoveButton(index);
        break;
    default:
        OnOpenMenuCommand(id, item);
        break;
    }
}

void CItemBar::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    const bool offersItems
        = data->hasFormat(CDataObject::IdListFormat) || data->hasFormat(CDataObject::UriListFormat);
    // Decided once here: the items are not looked at again on every move.
    m_dragAccepted = offersItems && (event->possibleActions() & Qt::LinkAction)
        && AcceptsDrag(CDataObject::ReadItems(data));
    if (!m_dragAccepted) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void CItemBar::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dragAccepted) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void CItemBar::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Forgets the verdict, so it cannot carry over to the next drag.
    m_dragAccepted = false;
    event->accept();
}

void CItemBar::dropEvent(QDropEvent *event)
{
    const bool accepted = m_dragAccepted;
    m_dragAccepted = false;
    // The whole bar may accept the drag, but a drop needs a button under the pointer; gaps and the
    // separator refuse it.
    auto *target = qobject_cast<CItemBarButton *>(actionAt(event->position().toPoint()));
    if (!accepted || !target) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
    OnDrop(target, CDataObject::ReadItems(event->mimeData()));
}
