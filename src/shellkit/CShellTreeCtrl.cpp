#include "shellkit/CShellTreeCtrl.h"

#include "platform/CMessageBox.h"
#include "platform/CPopupMenu.h"
#include "platform/CRegisteredMessage.h"
#include "shellkit/CNameSortKey.h"
#include "shellkit/CShellClipboard.h"
#include "shellkit/CShellFolder.h"
#include "shellkit/CShellMenuProvider.h"
#include "shellkit/CShellNamespace.h"
#include "shellkit/CZEdit.h"
#include "shellkit/ShellDefs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {
const QEvent::Type kListedEventType = QEvent::Type(QEvent::registerEventType());
using T = CShellNamespace;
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

// Hands the rename box to the tree's hooks and the new name to the
// namespace; the model never takes the text itself.
class CShellTreeCtrl::CRenameDelegate : public QStyledItemDelegate
{
public:
    explicit CRenameDelegate(CShellTreeCtrl *tree) : QStyledItemDelegate(tree), m_tree(tree) { }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        QLineEdit *editor = m_tree->CreateRenameEditor(parent);
        m_tree->OnRenameStart(editor, m_tree->m_model->IdOf(index));
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(m_tree->EditingName(m_tree->m_model->IdOf(index)));
    }
    void setModelData(
        QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        QString error;
        if (line && !m_tree->RenameItem(m_tree->m_model->IdOf(index), line->text(), &error)
            && !error.isEmpty())
            CMessageBox::Show(m_tree, error);
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_tree->OnRenameEnd(qobject_cast<QLineEdit *>(editor), m_tree->m_model->IdOf(index));
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    CShellTreeCtrl *m_tree;
};

class CShellTreeCtrl::CListedEvent : public QEvent
{
public:
    CListedEvent() : QEvent(kListedEventType) { }
    EnumRequest request;
    QList<CShellTreeModel::Entry> listing;
    bool ok = false;
};

CShellTreeCtrl::CShellTreeCtrl(QWidget *parent)
    : QTreeView(parent)
    , m_model(new CShellTreeModel(this))
    , m_enumWorker(
          [this](EnumRequest &request) {
              auto *listed = new CListedEvent;
              listed->listing = ListFolders(request.path, request.showHidden, &listed->ok);
              listed->request = std::move(request);
              QCoreApplication::postEvent(this, listed);
          },
          std::chrono::milliseconds(5000))
{
    setHeaderHidden(true);
    setModel(m_model);
    setItemDelegate(new CRenameDelegate(this));
    // F2 comes through the fixed keys and a double click expands; only a
    // click on the selected item starts an edit by itself.
    setEditTriggers(QAbstractItemView::SelectedClicked);
    // Menus open on the right button's release, so right drags can start.
    setContextMenuPolicy(Qt::PreventContextMenu);
    SetIconSize(0);
    connect(this, &QTreeView::expanded, this, &CShellTreeCtrl::OnExpanded);
}

QEvent::Type CShellTreeCtrl::ChangeNotifyMessage()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("UWM_ON_SHELL_TREE_CHANGE_NOTIFY"));
    return type;
}

CShellTreeCtrl::~CShellTreeCtrl()
{
    // The worker posts to this object: it must be gone before the object is.
    m_enumWorker.Stop();
}

QString CShellTreeCtrl::CleanPath(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

QList<CShellTreeModel::Entry> CShellTreeCtrl::ListFolders(
    const QString &path, bool showHidden, bool *ok)
{
    QDir dir(path);
    *ok = dir.exists();
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (showHidden)
        filters |= QDir::Hidden;
    QList<CShellTreeModel::Entry> entries;
    const QFileInfoList infos = dir.entryInfoList(filters, QDir::Unsorted);
    for (const QFileInfo &info : infos)
        entries.append({CleanPath(info.absoluteFilePath()), info.fileName()});
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return CNameSortKey::CompareNames(a.name, b.name) < 0;
    });
    return entries;
}

void CShellTreeCtrl::InitializeTree(const QString &rootPath)
{
    // Requests for the old tree name ids that will never exist again; drop
    // them rather than list folders nobody looks at.
    m_enumWorker.Clear();
    CQuietSelection quiet(this);
    const QString root = CleanPath(rootPath);
    QString name = QFileInfo(root).fileName();
    if (name.isEmpty())
        name = root;
    const quint64 id = m_model->Reset({root, name});
    RequestChildren(id, true, true, {});
}

void CShellTreeCtrl::RequestChildren(
    quint64 id, bool expandAfter, bool selectAfter, const QString &target)
{
    if (!m_model->Contains(id))
        return;
    EnumRequest request;
    request.id = id;
    request.path = m_model->KeyOf(id);
    request.showHidden = m_showHidden;
    request.expandAfter = expandAfter;
    request.selectAfter = selectAfter;
    request.target = target;
    m_enumWorker.Push(std::move(request));
}

bool CShellTreeCtrl::event(QEvent *event)
{
    if (event->type() == kListedEventType) {
        OnListed(*static_cast<CListedEvent *>(event));
        return true;
    }
    return QTreeView::event(event);
}

void CShellTreeCtrl::OnListed(const CListedEvent &listed)
{
    const EnumRequest &request = listed.request;
    // A node removed since the request (rebuild, vanished folder) is gone
    // for good: its id is never given to another node.
    if (!m_model->Contains(request.id))
        return;
    // Removing the current item makes a sibling current: not the user's choice.
    CQuietSelection quiet(this);
    m_model->MergeChildren(
        request.id, listed.ok ? listed.listing : QList<CShellTreeModel::Entry>());
    bool onTheWay = false;
    if (!request.target.isEmpty()) {
        // The child on the way to the target goes in even when hidden items
        // are not shown, so that the target can be reached.
        const QString folder = m_model->KeyOf(request.id);
        QString step = request.target;
        while (QFileInfo(step).path() != folder && step != QFileInfo(step).path())
            step = QFileInfo(step).path();
        if (QFileInfo(step).path() == folder && QFileInfo(step).isDir())
            onTheWay = m_model->EnsureChild(request.id, {step, QFileInfo(step).fileName()}) != 0;
    }
    if (request.expandAfter)
        ExpandQuietly(request.id);
    if (request.selectAfter)
        setCurrentIndex(m_model->IndexOf(request.id));
    Q_EMIT ChildrenMerged(request.id);
    // Only with a step made, or a folder vanishing on the way would loop.
    if (onTheWay)
        SelectFolder(request.target);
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
    RequestChildren(id, false, false, {});
    for (quint64 child : m_model->ChildrenOf(id))
        RefreshExpanded(child);
}

void CShellTreeCtrl::RefreshExpanded(quint64 id)
{
    if (!isExpanded(m_model->IndexOf(id)))
        return;
    RequestChildren(id, false, false, {});
    for (quint64 child : m_model->ChildrenOf(id))
        RefreshExpanded(child);
}

void CShellTreeCtrl::RefreshTree()
{
    const quint64 root = m_model->RootId();
    const QString rootPath = m_model->KeyOf(root);
    QString existing = rootPath;
    // Bounded checks: a dead mount counts as gone rather than freezing.
    while (!CShellNamespace::Exists(CShellNamespace::LocalItem(QFile::encodeName(existing)))) {
        const QString up = QFileInfo(existing).path();
        if (up == existing)
            return;
        existing = up;
    }
    if (existing != rootPath) {
        InitializeTree(existing);
        NotifyOwner(ItemFolder(m_model->RootId()));
        Q_EMIT RootRebuilt(existing);
        return;
    }
    RequestChildren(root, false, false, {});
    for (quint64 child : m_model->ChildrenOf(root))
        RefreshExpanded(child);
}

bool CShellTreeCtrl::SelectFolder(const QString &path)
{
    const QString folder = CleanPath(path);
    // Bounded wait: a folder on a dead mount counts as missing.
    if (!CShellNamespace::Exists(CShellNamespace::LocalItem(QFile::encodeName(folder))))
        return false;
    QString step = folder;
    quint64 found = m_model->IdOfKey(step);
    while (found == 0) {
        const QString up = QFileInfo(step).path();
        if (up == step)
            return false;
        step = up;
        found = m_model->IdOfKey(step);
    }
    if (step == folder)
        RequestChildren(found, false, true, {});
    else
        RequestChildren(found, true, false, folder);
    return true;
}

QString CShellTreeCtrl::SelectedPath() const
{
    return m_model->KeyOf(m_model->IdOf(currentIndex()));
}

bool CShellTreeCtrl::InitializeTree(const CItemIdList &root)
{
    const QByteArray path = CShellNamespace::LocalPath(root);
    if (path.isEmpty())
        return false;
    InitializeTree(QFile::decodeName(path));
    return true;
}

bool CShellTreeCtrl::SelectFolder(const CItemIdList &folder)
{
    const QByteArray path = CShellNamespace::LocalPath(folder);
    return !path.isEmpty() && SelectFolder(QFile::decodeName(path));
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
    return CShellNamespace::LocalItem(QFile::encodeName(key));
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
    const quint64 item = ItemAt(event->position().toPoint());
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

void CShellTreeCtrl::mouseReleaseEvent(QMouseEvent *event)
{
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
    if (item != 0)
        ShowItemMenu(item, globalPos);
    else
        ShowOwnMenu(globalPos);
}

void CShellTreeCtrl::ShowOwnMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    QMenu *icons = menu.addMenu(T::Tr("アイコン"));
    icons->addAction(T::Tr("小さいアイコン"))->setData(int(IdSmallIcon));
    icons->addAction(T::Tr("大きいアイコン"))->setData(int(IdLargeIcon));
    icons->addAction(T::Tr("特大アイコン"))->setData(int(IdExtraLarge));
    menu.addSeparator();
    menu.addAction(T::Tr("更新"))->setData(int(IdRefresh));
    QAction *autoRefresh = menu.addAction(T::Tr("自動更新"));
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
    CShellNamespace::Snapshot(folder, &shellItem);
    provider.QueryItemMenu(folder.Parent(), {shellItem});
    QMenu menu(this);
    provider.FillMenu(&menu);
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
        edit(m_model->IndexOf(item));
        return;
    }
    QString error;
    switch (provider.InvokeCommand(id, this, &error)) {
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
            CShellClipboard::DeleteItems(
                this, {ItemFolder(item)}, command == QLatin1String("Delete"), true);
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
        if (item != 0)
            edit(m_model->IndexOf(item));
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
        problem = T::Tr("フォルダーが見つかりません。");
    } else {
        CShellItem shellItem(folder.Last());
        if (!parent->SetNameOf(shellItem, newName, &renamed, &problem) && problem.isEmpty())
            problem = T::Tr("名前を変更できません。");
    }
    if (!parent || renamed.IsNull()) {
        if (error)
            *error = problem;
        return false;
    }
    const CItemIdList newFolder = parent->ChildId(renamed);
    const QString newKey = QFile::decodeName(CShellNamespace::LocalPath(newFolder));
    m_model->Rekey(item, {newKey, QFileInfo(newKey).fileName()});
    NotifyOwner(newFolder);
    return true;
}
