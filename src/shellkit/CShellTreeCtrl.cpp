#include "shellkit/CShellTreeCtrl.h"

#include "platform/CKeyMap.h"
#include "platform/CKeyTranslator.h"
#include "platform/CMessageBox.h"
#include "platform/CPopupMenu.h"
#include "platform/CRegisteredMessage.h"
#include "platform/Tr.h"
#include "shellkit/CDropSource.h"
#include "shellkit/CShellDialogs.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/CShellMenu.h"
#include "shellkit/CShellTreeDelegate.h"
#include "shellkit/CShellTreeDropTarget.h"
#include "shellkit/CShellTreeKey.h"
#include "shellkit/CZEdit.h"
#include "shellkit/TREENOTIFYENUMINFO.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CNameSortKey.h"
#include "shellkit/core/CSHChangeNotifyRegister.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellClipboard.h"
#include "shellkit/core/CShellClipboardMarks.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellMenuProvider.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CShellSettings.h"
#include "shellkit/core/CSystemImageList.h"
#include "shellkit/core/ShellDefs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

Q_LOGGING_CATEGORY(lcShellTree, "kr.tree", QtWarningMsg)

namespace {
const QEvent::Type kShellChangeEvent
    = CRegisteredMessage::Register(QStringLiteral("CShellTreeCtrl::ShellChange"));
} // namespace

class CShellTreeCtrl::CQuietSelection
{
public:
    explicit CQuietSelection(CShellTreeCtrl *tree) : m_tree(tree) { ++m_tree->m_quietSelect; }
    ~CQuietSelection() { --m_tree->m_quietSelect; }
    CQuietSelection(const CQuietSelection &) = delete;
    CQuietSelection &operator=(const CQuietSelection &) = delete;

private:
    CShellTreeCtrl *m_tree;
};

// What the drop target asks of the tree; items are the tree's node ids.
class CShellTreeCtrl::CDropHost : public CShellTreeDropHost
{
public:
    explicit CDropHost(CShellTreeCtrl *tree) : m_tree(tree) { }

    Part HitTest(const QPoint &point, int *item) const override
    {
        bool onLabel = false;
        const quint64 id = m_tree->ItemAt(point, &onLabel);
        *item = int(id);
        if (id == 0)
            return Nowhere;
        if (onLabel)
            return OnLabel;
        const QRect row = m_tree->visualRect(m_tree->m_model->IndexOf(id));
        if (point.x() >= row.left() && point.x() < row.left() + m_tree->iconSize().width() + 4)
            return OnIcon;
        *item = 0;
        return Nowhere;
    }
    CItemIdList ItemFolder(int item) const override { return m_tree->ItemFolder(quint64(item)); }
    CItemIdList RootFolder() const override
    {
        return m_tree->ItemFolder(m_tree->m_model->RootId());
    }
    void SetDropHighlight(int item) override
    {
        if (m_tree->m_dropHighlight == quint64(item))
            return;
        m_tree->m_dropHighlight = quint64(item);
        m_tree->viewport()->update();
    }
    void ToggleExpanded(int item) override
    {
        const QModelIndex index = m_tree->m_model->IndexOf(quint64(item));
        m_tree->setExpanded(index, !m_tree->isExpanded(index));
    }
    QRect ScrollArea() const override { return m_tree->viewport()->rect(); }
    QScrollBar *VerticalBar() const override { return m_tree->verticalScrollBar(); }
    QScrollBar *HorizontalBar() const override { return m_tree->horizontalScrollBar(); }
    QObject *Owner() const override { return m_tree; }

private:
    CShellTreeCtrl *m_tree;
};

CShellTreeCtrl::CShellTreeCtrl(QWidget *parent)
    : QTreeView(parent)
    , m_model(new CShellTreeModel(this))
    , m_notify(std::make_unique<CSHChangeNotifyRegister>(this, kShellChangeEvent))
    , m_workers(std::make_unique<CShellTreeWorkers>(static_cast<IShellTreeWorkerSink *>(this)))
{
    // The shell core's questions and messages reach the user as dialogs.
    CShellDialogs::Install();
    setHeaderHidden(true);
    // Every row is as high as the first: a row's place is then found without
    // summing the rows above it (a folder of 10,000 would stall on each).
    setUniformRowHeights(true);
    setModel(m_model);
    setItemDelegate(new CShellTreeDelegate(this));
    // F2 comes through the fixed keys and a double click expands; only a
    // click on the selected item starts an edit by itself.
    setEditTriggers(QAbstractItemView::SelectedClicked);
    // Menus open on the right button's release, so right drags can start.
    setContextMenuPolicy(Qt::PreventContextMenu);
    SetIconSize(0);
    // Drags are started by the tree itself, only from a label.
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    m_dropHost = std::make_unique<CDropHost>(this);
    m_dropTarget = new CShellTreeDropTarget(m_dropHost.get(), this);
    connect(this, &QTreeView::expanded, this, &CShellTreeCtrl::OnExpanded);
    connect(this, &QTreeView::collapsed, this, [this] { SyncWatches(); });
    m_clipboardMarks = new CShellClipboardMarks(this);
    connect(m_clipboardMarks, &CShellClipboardMarks::Changed, viewport(),
        QOverload<>::of(&QWidget::update));
    // The user switched hidden files on or off: list every open folder again.
    connect(CShellSettings::Instance(), &CShellSettings::ShowAllObjectsChanged, this, [this] {
        if (!m_showHidden)
            RefreshTree();
    });
}

QEvent::Type CShellTreeCtrl::ChangeNotifyMessage()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("UWM_ON_SHELL_TREE_CHANGE_NOTIFY"));
    return type;
}

CShellTreeCtrl::~CShellTreeCtrl()
{
    // The workers post to this object: they must be gone before it is. File
    // operations started from the tree are not waited for: their answers go
    // to the engine's owner pointer, which forgets a destroyed tree.
    m_workers->Stop();
}

QString CShellTreeCtrl::CleanPath(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool CShellTreeCtrl::IsShowingHidden() const
{
    return m_showHidden.value_or(CShellSettings::ShowAllObjects());
}

void CShellTreeCtrl::InitializeTree(const QString &rootPath)
{
    InitializeTree(CShellNamespace::LocalItem(CShellName::ToBytes(CleanPath(rootPath))));
}

bool CShellTreeCtrl::InitializeTree(const CItemIdList &root)
{
    if (CShellNamespace::KindOf(root) == CShellNamespace::Kind::None)
        return false;
    // Requests for the old tree name ids that will never exist again; drop
    // them rather than work for nodes nobody looks at.
    m_workers->ClearRequests();
    CQuietSelection quiet(this);
    ReadDriveRoots();
    // A folder until its snapshot comes: never drawn as a document meanwhile.
    const quint64 id = m_model->Reset({CShellTreeKey::KeyOf(root),
        CShellNamespace::DisplayName(root, SHGDN_INFOLDER), SFGAO_FOLDER});
    qCInfo(lcShellTree).noquote() << "tree root" << CShellNamespace::ParsingName(root);
    m_notify->Deregister();
    m_notify->Register(root);
    RequestChildren(id, {.expand = true, .select = true, .target = {}});
    return true;
}

void CShellTreeCtrl::ReadDriveRoots()
{
    m_driveRoots.clear();
    for (const CShellNamespace::Drive &drive : CShellNamespace::Drives())
        m_driveRoots.insert(drive.mountPath);
}

void CShellTreeCtrl::RequestChildren(quint64 id, const TREEENUMINFO::After &after)
{
    if (!m_model->Contains(id))
        return;
    TREEENUMINFO request;
    request.item = id;
    request.path = m_model->KeyOf(id);
    request.showHidden = IsShowingHidden();
    request.after = after;
    request.snapshotFolder = id == m_model->RootId();
    m_workers->List(std::move(request));
}

void CShellTreeCtrl::RequestIcon(quint64 id)
{
    if (!m_model->TakeIconRequest(id))
        return;
    TREEITEMICONINFO request;
    request.item = id;
    request.absolute = ItemFolder(id);
    request.shellItem = CShellItem(request.absolute.Last());
    request.shellItem.SetAttributes(m_model->AttributesOf(id));
    m_workers->RequestIcon(std::move(request));
}

bool CShellTreeCtrl::IsDriveRoot(quint64 id) const
{
    return m_driveRoots.contains(CShellTreeKey::ParsingName(m_model->KeyOf(id)));
}

bool CShellTreeCtrl::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && PreTranslateEvent(event))
        return true;
    if (type == kShellChangeEvent) {
        OnShellChange(*static_cast<CShellChangeEvent *>(event));
        return true;
    }
    return QTreeView::event(event);
}

void CShellTreeCtrl::OnWorkerFailed(const QString &worker)
{
    CMessageBox::Show(this, worker, QMessageBox::Ok, QMessageBox::Critical);
}

void CShellTreeCtrl::OnSettled()
{
    try {
        ReadDriveRoots();
        RefreshTree();
    } catch (...) {
        CMessageBox::Show(this, QStringLiteral("ShellTree OnShellChange failed"));
    }
}

void CShellTreeCtrl::OnRootChecked(quint64 root, const QString &existing)
{
    // A rebuild meanwhile made the answer moot.
    if (root != m_model->RootId() || existing.isEmpty())
        return;
    if (existing != m_model->KeyOf(root)) {
        InitializeTree(CShellTreeKey::ItemOf(existing));
        NotifyOwner(ItemFolder(m_model->RootId()));
        Q_EMIT RootRebuilt(CShellTreeKey::ParsingName(existing));
        return;
    }
    RequestChildren(root);
    for (quint64 child : m_model->ChildrenOf(root))
        RefreshExpanded(child);
}

void CShellTreeCtrl::OnIcon(quint64 item, int iconIndex)
{
    // Results for nodes removed meanwhile find nothing: ids are not reused.
    if (m_model->Contains(item))
        m_model->SetIconIndex(item, iconIndex);
}

void CShellTreeCtrl::OnChecked(quint64 item, bool exists, int hasSubfolders)
{
    if (!m_model->Contains(item))
        return;
    if (!exists) {
        CQuietSelection quiet(this);
        m_model->RemoveNode(item);
        return;
    }
    // A folder listed meanwhile knows better than the check.
    if (hasSubfolders >= 0 && m_model->ChildrenOf(item).empty())
        m_model->SetHasChildren(item, hasSubfolders == 1);
}

void CShellTreeCtrl::OnListed(const TREENOTIFYENUMINFO &listed)
{
    const TREEENUMINFO &request = listed.request;
    // A node removed since the request (rebuild, vanished folder) is gone
    // for good: its id is never given to another node.
    if (!m_model->Contains(request.item))
        return;
    // Removing the current item makes a sibling current: not the user's choice.
    CQuietSelection quiet(this);
    if (listed.folderAttributes != 0)
        m_model->SetAttributes(request.item, listed.folderAttributes);
    m_model->MergeChildren(
        request.item, listed.ok ? listed.listing : QList<CShellTreeModel::Entry>());
    bool onTheWay = false;
    const QString &target = request.after.target;
    if (!target.isEmpty()) {
        // The child on the way to the target goes in even when hidden items
        // are not shown, so that the target can be reached.
        const CItemIdList folder = ItemFolder(request.item);
        const CItemIdList goal = CShellTreeKey::ItemOf(target);
        if (folder.IsParentOf(goal)) {
            const CItemIdList step = folder.Child(goal.Segments().at(folder.Count()));
            onTheWay = m_model->EnsureChild(request.item,
                           {CShellTreeKey::KeyOf(step),
                               CShellNamespace::DisplayName(step, SHGDN_INFOLDER), SFGAO_FOLDER})
                != 0;
        }
    }
    // Expand buttons start optimistic; the validation worker corrects them.
    for (quint64 child : m_model->ChildrenOf(request.item)) {
        if (IsDriveRoot(child))
            continue; // never touch a drive in the background
        TREEDELETEITEMINFO check;
        check.item = child;
        check.path = m_model->KeyOf(child);
        check.checkSubfolders = true;
        check.showHidden = request.showHidden;
        m_workers->Check(std::move(check));
    }
    if (request.after.expand)
        ExpandQuietly(request.item);
    if (request.after.select) {
        setCurrentIndex(m_model->IndexOf(request.item));
        qCInfo(lcShellTree).noquote()
            << "tree selected" << CShellTreeKey::ParsingName(m_model->KeyOf(request.item));
    }
    SyncWatches();
    Q_EMIT ChildrenMerged(request.item);
    // Only with a step made, or a folder vanishing on the way would loop.
    if (onTheWay)
        SelectFolder(CShellTreeKey::ItemOf(target));
}

void CShellTreeCtrl::ExpandQuietly(quint64 id)
{
    // Our own expansion must not come back as a user expansion that lists
    // the folder again.
    m_quietExpand = true;
    expand(m_model->IndexOf(id));
    m_quietExpand = false;
}

void CShellTreeCtrl::OnExpanded(const QModelIndex &index)
{
    if (m_quietExpand)
        return;
    const quint64 id = m_model->IdOf(index);
    RequestChildren(id);
    for (quint64 child : m_model->ChildrenOf(id))
        RefreshExpanded(child);
}

void CShellTreeCtrl::RefreshExpanded(quint64 id)
{
    if (!isExpanded(m_model->IndexOf(id)))
        return;
    RequestChildren(id);
    for (quint64 child : m_model->ChildrenOf(id))
        RefreshExpanded(child);
}

void CShellTreeCtrl::RefreshTree()
{
    const quint64 root = m_model->RootId();
    if (root == 0)
        return;
    // Whether the root is still there is asked off the UI thread; the
    // answer either refreshes it or rebuilds on the nearest ancestor.
    TREEDELETEITEMINFO check;
    check.item = root;
    check.path = m_model->KeyOf(root);
    check.rootCheck = true;
    m_workers->Check(std::move(check));
}

void CShellTreeCtrl::CollectWatched(quint64 id, QSet<QString> *keys) const
{
    keys->insert(m_model->KeyOf(id));
    for (quint64 child : m_model->ChildrenOf(id)) {
        if (isExpanded(m_model->IndexOf(child)))
            CollectWatched(child, keys);
    }
}

void CShellTreeCtrl::SyncWatches()
{
    // Watches are not recursive: the root and every expanded folder are
    // watched; a collapsed one is listed afresh when it opens.
    const quint64 root = m_model->RootId();
    if (root == 0)
        return;
    QSet<QString> wanted;
    CollectWatched(root, &wanted);
    for (const CItemIdList &folder : m_notify->Folders()) {
        if (!wanted.remove(CShellTreeKey::KeyOf(folder)))
            m_notify->RemoveFolder(folder);
    }
    for (const QString &key : std::as_const(wanted))
        m_notify->AddFolder(CShellTreeKey::ItemOf(key));
}

void CShellTreeCtrl::OnShellChange(const CShellChangeEvent &change)
{
    if (!m_autoRefresh)
        return;
    // Only the root and the expanded folders are watched: every change
    // (local, remote, a drive coming or going) concerns the tree.
    Q_UNUSED(change);
    NoteChange();
}

void CShellTreeCtrl::NoteChange()
{
    m_workers->NoteChange();
}

CShellTreeCtrl::PokeMark CShellTreeCtrl::PokeWorkersForTest()
{
    return m_workers->Poke();
}

bool CShellTreeCtrl::WorkersPassedForTest(const PokeMark &mark) const
{
    return m_workers->HasPassedSince(mark);
}

bool CShellTreeCtrl::SelectFolder(const QString &path)
{
    return SelectFolder(CShellNamespace::LocalItem(CShellName::ToBytes(CleanPath(path))));
}

bool CShellTreeCtrl::SelectFolder(const CItemIdList &folder)
{
    // The answer is wanted now; a folder on a dead mount counts as missing
    // after a bounded wait.
    if (!CShellNamespace::Exists(folder))
        return false;
    CItemIdList step = folder;
    quint64 found = m_model->IdOfKey(CShellTreeKey::KeyOf(step));
    while (found == 0) {
        if (step.IsRoot())
            return false;
        step = step.Parent();
        found = m_model->IdOfKey(CShellTreeKey::KeyOf(step));
    }
    if (step == folder)
        RequestChildren(found, {.expand = false, .select = true, .target = {}});
    else
        RequestChildren(found, {.expand = true, .target = CShellTreeKey::KeyOf(folder)});
    return true;
}

QString CShellTreeCtrl::SelectedPath() const
{
    const QString key = m_model->KeyOf(m_model->IdOf(currentIndex()));
    return key.isEmpty() ? key : CShellTreeKey::ParsingName(key);
}

// ---- clipboard marks and drawing -------------------------------------------

quint32 CShellTreeCtrl::ClipboardEffectOf(quint64 item) const
{
    return quint32(m_clipboardMarks->MarkOf(CShellTreeKey::ParsingName(m_model->KeyOf(item))));
}

CShellTreeDelegate::Look CShellTreeCtrl::LookOfItem(quint64 item, bool plain) const
{
    return CShellTreeDelegate::LookOf(
        m_colors, m_model->AttributesOf(item), IsDriveRoot(item), ClipboardEffectOf(item), plain);
}

void CShellTreeCtrl::ClearSelection()
{
    CQuietSelection quiet(this);
    setCurrentIndex({});
    clearSelection();
}

quint64 CShellTreeCtrl::SelectedItem() const
{
    return m_model->IdOf(currentIndex());
}

CItemIdList CShellTreeCtrl::ItemFolder(quint64 item) const
{
    const QString key = m_model->KeyOf(item);
    if (key.isEmpty())
        return {};
    return CShellTreeKey::ItemOf(key);
}

CItemIdList CShellTreeCtrl::SelectedFolder() const
{
    return ItemFolder(SelectedItem());
}

quint64 CShellTreeCtrl::ItemAt(const QPoint &point, bool *onLabel) const
{
    const QModelIndex index = indexAt(point);
    if (onLabel) {
        // The label is the text part of the row: past the icon, up to the
        // text's width.
        const QRect rect = visualRect(index);
        const int iconWidth = iconSize().isValid() ? iconSize().width() + 4 : 20;
        const int textWidth = fontMetrics().horizontalAdvance(index.data().toString()) + 6;
        const QRect label(rect.left() + iconWidth, rect.top(), textWidth, rect.height());
        *onLabel = index.isValid() && label.contains(point);
    }
    return m_model->IdOf(index);
}

void CShellTreeCtrl::NotifyOwner(const CItemIdList &folder)
{
    if (!m_notifyWindow)
        return;
    // The folder is valid only during the call; the owner copies it.
    const CItemIdList copy = folder;
    CMessageEvent e(ChangeNotifyMessage(), quintptr(&copy), 0);
    QCoreApplication::sendEvent(m_notifyWindow, &e);
}

void CShellTreeCtrl::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // Clearing the selection is no choice of a folder.
    if (m_quietSelect > 0 || !m_selectionNotify || !current.isValid())
        return;
    NotifyOwner(ItemFolder(m_model->IdOf(current)));
}

void CShellTreeCtrl::dataChanged(
    const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    // The expand button lies left of the item's rectangle, which is all the
    // view repaints by itself: a corrected button must show too.
    const QRect rows = visualRect(topLeft).united(visualRect(bottomRight));
    if (!rows.isEmpty())
        viewport()->update(QRect(0, rows.top(), viewport()->width(), rows.height()));
}

// ---- mouse, menus, commands ------------------------------------------------

bool CShellTreeCtrl::OnItemLeftPress(quint64, QMouseEvent *)
{
    return false;
}

bool CShellTreeCtrl::OnItemMiddlePress(quint64, QMouseEvent *)
{
    return false;
}

void CShellTreeCtrl::AddItemMenuItems(QMenu *, quint64)
{ }

QLineEdit *CShellTreeCtrl::CreateRenameEditor(QWidget *parent)
{
    return new CZEdit(parent);
}

void CShellTreeCtrl::OnRenameStart(QLineEdit *, quint64)
{ }

void CShellTreeCtrl::OnRenameEnd(QLineEdit *, quint64)
{ }

void CShellTreeCtrl::mousePressEvent(QMouseEvent *event)
{
    bool onLabel = false;
    const quint64 item = ItemAt(event->position().toPoint(), &onLabel);
    m_dragItem
        = onLabel && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        ? item
        : 0;
    m_dragStart = event->position().toPoint();
    if (item != 0) {
        if (event->button() == Qt::LeftButton && OnItemLeftPress(item, event)) {
            event->accept();
            return;
        }
        if (event->button() == Qt::MiddleButton && OnItemMiddlePress(item, event)) {
            event->accept();
            return;
        }
    }
    if (event->button() == Qt::RightButton && m_contextMenus) {
        // A right click does not select: the menu opens on the release for
        // the item pressed on.
        m_rightPressed = true;
        m_rightPressItem = item;
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CShellTreeCtrl::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragItem != 0 && (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        && (event->position().toPoint() - m_dragStart).manhattanLength()
            >= QApplication::startDragDistance()) {
        const quint64 item = m_dragItem;
        m_dragItem = 0;
        // A right drag is no right click: no menu when the button is let go.
        m_rightPressed = false;
        StartItemDrag(item);
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void CShellTreeCtrl::StartItemDrag(quint64 item)
{
    if (!m_model->Contains(item))
        return;
    auto *data = new CDataObject({ItemFolder(item)});
    QPixmap image;
    if (const int icon = m_model->IconIndex(item); icon >= 0)
        image = CSystemImageList::Instance().Pixmap(icon, CSystemImageList::Size(m_iconSizeKind));
    CDropSource::DoDragDrop(this, data, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, image);
}

void CShellTreeCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    const Qt::DropAction action
        = m_dropTarget->DragEnter(event->mimeData(), event->position().toPoint(),
            event->modifiers(), event->buttons(), event->possibleActions());
    // Taken even while nothing is under the pointer, so that the moves keep
    // coming while it goes on to a folder.
    event->setDropAction(action);
    event->accept();
}

void CShellTreeCtrl::dragMoveEvent(QDragMoveEvent *event)
{
    const Qt::DropAction action = m_dropTarget->DragOver(event->position().toPoint(),
        event->modifiers(), event->buttons(), event->possibleActions());
    event->setDropAction(action);
    if (action == Qt::IgnoreAction)
        event->ignore();
    else
        event->accept();
}

void CShellTreeCtrl::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropTarget->DragLeave();
    event->accept();
}

void CShellTreeCtrl::dropEvent(QDropEvent *event)
{
    const Qt::DropAction action
        = m_dropTarget->Drop(event->position().toPoint(), event->modifiers());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The effect is carried out here; the source deletes nothing after it.
    event->setDropAction(action);
    event->accept();
}

void CShellTreeCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragItem = 0;
    if (event->button() == Qt::RightButton && m_rightPressed) {
        m_rightPressed = false;
        const quint64 item = ItemAt(event->position().toPoint());
        event->accept();
        ShowContextMenu(item == m_rightPressItem ? item : 0, event->globalPosition().toPoint());
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void CShellTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    if (m_contextMenus
        && (event->key() == Qt::Key_Menu
            || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier))) {
        const quint64 item = SelectedItem();
        const QRect rect = visualRect(m_model->IndexOf(item));
        ShowContextMenu(item, viewport()->mapToGlobal(item ? rect.center() : QPoint()));
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CShellTreeCtrl::ShowContextMenu(quint64 item, const QPoint &globalPos)
{
    if (item == 0) {
        ShowOwnMenu(globalPos);
        return;
    }
    // The item stays marked as the drop target while its menu is open, and
    // the commands chosen there act on it (a right click selects nothing).
    const QPointer<CShellTreeCtrl> alive(this);
    const quint64 before = m_dropHighlight;
    m_dropHighlight = item;
    viewport()->update();
    ShowItemMenu(item, globalPos);
    if (!alive)
        return;
    m_dropHighlight = before;
    viewport()->update();
}

void CShellTreeCtrl::ShowOwnMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    QMenu *icons = menu.addMenu(Tr("アイコン"));
    icons->addAction(Tr("小さいアイコン"))->setData(int(IdSmallIcon));
    icons->addAction(Tr("大きいアイコン"))->setData(int(IdLargeIcon));
    icons->addAction(Tr("特大アイコン"))->setData(int(IdExtraLarge));
    menu.addSeparator();
    menu.addAction(Tr("更新"))->setData(int(IdRefresh));
    QAction *autoRefresh = menu.addAction(Tr("自動更新"));
    autoRefresh->setData(int(IdAutoRefresh));
    autoRefresh->setCheckable(true);
    autoRefresh->setChecked(m_autoRefresh);
    if (QAction *chosen = CPopupMenu::Exec(menu, globalPos))
        ExecuteMenuId(chosen->data().toInt());
}

void CShellTreeCtrl::ShowItemMenu(quint64 item, const QPoint &globalPos)
{
    // One item menu at a time, across every tree.
    static bool open = false;
    if (open)
        return;
    open = true;
    const CItemIdList folder = ItemFolder(item);
    CShellMenuProvider provider;
    CShellItem shellItem(folder.Last());
    // Remote items are not asked on the UI thread: the listing's look will do.
    const CShellNamespace::Kind kind = CShellNamespace::KindOf(folder);
    if (kind != CShellNamespace::Kind::Local && kind != CShellNamespace::Kind::Drive)
        shellItem.SetAttributes(m_model->AttributesOf(item));
    else if (!CShellNamespace::Snapshot(folder, &shellItem))
        shellItem.SetAttributes(m_model->AttributesOf(item));
    provider.QueryItemMenu(folder.Parent(), {shellItem});
    QMenu menu(this);
    CShellMenu::Fill(&menu, provider);
    AddItemMenuItems(&menu, item);
    QAction *chosen = CPopupMenu::Exec(menu, globalPos);
    open = false;
    if (!chosen)
        return;
    const int id = chosen->data().toInt();
    // Namespace entries keep their own range, so an id names one action.
    if (!provider.EntryOf(id)) {
        ExecuteMenuId(id);
        return;
    }
    const QString verb = provider.VerbOf(id);
    if (verb == QLatin1String("rename")) {
        StartRename(item);
        return;
    }
    QString error;
    switch (CShellMenu::Invoke(provider, id, this, &error)) {
    case CShellMenuProvider::CallerHandles: {
        // The clipboard and file commands act on the item the menu was for.
        CQuietSelection quiet(this);
        setCurrentIndex(m_model->IndexOf(item));
        if (verb == QLatin1String("cut"))
            ExecuteCommand(QStringLiteral("Cut"));
        else if (verb == QLatin1String("copy"))
            ExecuteCommand(QStringLiteral("Copy"));
        else if (verb == QLatin1String("paste"))
            ExecuteCommand(QStringLiteral("Paste"));
        else if (verb == QLatin1String("delete"))
            ExecuteCommand(QStringLiteral("Delete"));
        else if (verb == QLatin1String("deletecomplete"))
            ExecuteCommand(QStringLiteral("DeleteComplete"));
        else if (verb == QLatin1String("copypath"))
            CShellClipboard::CopyPaths({ItemFolder(item)});
        break;
    }
    case CShellMenuProvider::Failed:
        if (!error.isEmpty())
            CMessageBox::Show(this, error);
        break;
    default:
        break;
    }
}

bool CShellTreeCtrl::ExecuteMenuId(int id)
{
    switch (id) {
    case IdAutoRefresh:
        return ExecuteCommand(QStringLiteral("AutoRefresh"));
    case IdRefresh:
        return ExecuteCommand(QStringLiteral("Refresh"));
    case IdSmallIcon:
        return ExecuteCommand(QStringLiteral("SmallIcon"));
    case IdLargeIcon:
        return ExecuteCommand(QStringLiteral("LargeIcon"));
    case IdExtraLarge:
        return ExecuteCommand(QStringLiteral("ExtraLarge"));
    default:
        return false;
    }
}

bool CShellTreeCtrl::ExecuteCommand(const QString &command)
{
    const quint64 item = SelectedItem();
    if (command == QLatin1String("Copy") || command == QLatin1String("Cut")) {
        if (item != 0) {
            const QList<CItemIdList> items{ItemFolder(item)};
            if (command == QLatin1String("Copy"))
                CShellClipboard::CopyToClipboard(items);
            else
                CShellClipboard::CutToClipboard(items);
        }
        return true;
    }
    if (command == QLatin1String("Paste")) {
        if (item != 0) {
            const CItemIdList target = ItemFolder(item);
            CShellClipboard::PasteFromClipboard(this, &target);
        }
        return true;
    }
    if (command == QLatin1String("Delete") || command == QLatin1String("DeleteComplete")) {
        if (item != 0)
            CShellClipboard::DeleteItems(this, {ItemFolder(item)},
                {.allowUndo = command == QLatin1String("Delete"), .inBackground = true});
        return true;
    }
    if (command == QLatin1String("Undo"))
        return true;
    if (command == QLatin1String("Refresh")) {
        RefreshTree();
        return true;
    }
    if (command == QLatin1String("AutoRefresh")) {
        SetAutoRefresh(!m_autoRefresh);
        return true;
    }
    if (command == QLatin1String("Rename")) {
        StartRename(item);
        return true;
    }
    if (command == QLatin1String("SmallIcon") || command == QLatin1String("LargeIcon")
        || command == QLatin1String("ExtraLarge")) {
        SetIconSize(command == QLatin1String("SmallIcon")
                ? 0
                : (command == QLatin1String("LargeIcon") ? 1 : 2));
        return true;
    }
    return false;
}

void CShellTreeCtrl::SetIconSize(int size)
{
    static const int kPixels[] = {16, 32, 48};
    static const int kIndent[] = {19, 35, 51};
    size = std::clamp(size, 0, 2);
    m_iconSizeKind = size;
    setIconSize(QSize(kPixels[size], kPixels[size]));
    setIndentation(kIndent[size]);
}

// ---- renaming --------------------------------------------------------------

void CShellTreeCtrl::StartRename(quint64 item)
{
    // Only folders their parent lets rename; the root's parent is not shown.
    if (item == 0 || item == m_model->RootId() || !(m_model->AttributesOf(item) & SFGAO_CANRENAME))
        return;
    edit(m_model->IndexOf(item));
}

QString CShellTreeCtrl::EditingName(quint64 item) const
{
    const CItemIdList folder = ItemFolder(item);
    const QString name = CShellNamespace::DisplayName(folder, SHGDN_INFOLDER | SHGDN_FOREDITING);
    return name.isEmpty() ? m_model->data(m_model->IndexOf(item)).toString() : name;
}

bool CShellTreeCtrl::RenameItem(quint64 item, const QString &newName, QString *error)
{
    if (!m_model->Contains(item) || item == m_model->RootId())
        return false;
    const CItemIdList folder = ItemFolder(item);
    if (newName == EditingName(item))
        return false;
    std::unique_ptr<CShellFolder> parent = CShellFolder::Bind(folder.Parent());
    QString problem;
    CShellItem renamed;
    if (!parent) {
        problem = Tr("フォルダーが見つかりません。");
    } else {
        CShellItem shellItem(folder.Last());
        CShellError why;
        if (!parent->SetNameOf(shellItem, newName, &renamed, &why))
            problem = why ? CShellErrorText::Message(why) : Tr("名前を変更できません。");
    }
    if (!parent || renamed.IsNull()) {
        if (error)
            *error = problem;
        return false;
    }
    const CItemIdList newFolder = parent->ChildId(renamed);
    m_model->Rekey(item,
        {CShellTreeKey::KeyOf(newFolder), parent->GetDisplayNameOf(renamed, SHGDN_INFOLDER),
            renamed.Attributes()});
    SyncWatches();
    NotifyOwner(newFolder);
    return true;
}

// ---- fixed keys ------------------------------------------------------------

namespace {
QString KeyStringOf(const QKeyEvent *event)
{
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    if (!key.virtualKey)
        return {};
    return CKeyMap().GetKeyString(key.virtualKey, key.shift, key.ctrl, key.alt);
}
} // namespace

QString CShellTreeCtrl::FixedKeyCommand(const QString &keyString)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("Ctrl+C"), QStringLiteral("Copy")},
        {QStringLiteral("Ctrl+X"), QStringLiteral("Cut")},
        {QStringLiteral("Ctrl+V"), QStringLiteral("Paste")},
        {QStringLiteral("Ctrl+Z"), QStringLiteral("Undo")},
        {QStringLiteral("Delete"), QStringLiteral("Delete")},
        {QStringLiteral("Shift+Delete"), QStringLiteral("DeleteComplete")},
        {QStringLiteral("F2"), QStringLiteral("Rename")},
    };
    return table.value(keyString);
}

bool CShellTreeCtrl::WantsKey(const QKeyEvent *event) const
{
    return state() != EditingState && !FixedKeyCommand(KeyStringOf(event)).isEmpty();
}

bool CShellTreeCtrl::PreTranslateKey(QKeyEvent *event)
{
    // Keys the rename box leaves come up to the tree; they stay the box's.
    if (state() == EditingState)
        return false;
    const QString key = KeyStringOf(event);
    const QString command = FixedKeyCommand(key);
    if (command.isEmpty())
        return false;
    ExecuteCommand(command);
    // The key goes on to the tree, except that the view's own Ctrl+C would
    // replace the items just copied with the label's text.
    return key == QLatin1String("Ctrl+C");
}
