/*
 * Adds tab-opening commands to the shell tree, reached by command strings, menu entries, mouse
 * clicks and four buttons that follow the hovered row. Each way turns a row into its folder and
 * hands that to m_tabs, which may be null, in which case nothing opens. m_hoverItem names the row
 * the buttons serve, 0 for none: mouse moves set it, while leaving, scrolling, the wheel or a
 * resize clears it through HideButtons. Rows are held as item ids, and model indexes are looked up
 * at the moment of use.
 */
#include "CFolderTreeCtrl.h"

#include "panes/CFolderOpenButton.h"
#include "panes/CFolderOpenSwitchButton.h"
#include "platform/CKeyState.h"
#include "platform/Tr.h"
#include "shellkit/CIconResources.h"
#include "shellkit/core/CShellMenuProvider.h"
#include "shellkit/core/CShellNamespace.h"
#include "tabs/CFrameTabs.h"

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

Q_LOGGING_CATEGORY(lcFolderTree, "kr.foldertree", QtWarningMsg)

// A provider entry must never be taken for one of the pane's commands or
// the tree's own ids.
static_assert(CShellMenuProvider::LastId < CShellTreeCtrl::IdAutoRefresh);
static_assert(CShellMenuProvider::FirstId > 0);

// The one table behind the menu entries, their ids and the command strings. Its order is the order
// in the menu, and an entry added here also needs a case in ExecuteCommand, or it is accepted
// without doing anything.
const std::array<CFolderTreeCtrl::MenuCommand, 5> &CFolderTreeCtrl::MenuCommands()
{
    static const std::array<MenuCommand, 5> table{{
        {IdUpdate, "タブを更新", "Folder:Update"},
        {IdOpenTab, "新しいタブで開く(&W)", "Folder:OpenTab"},
        {IdOpenTabGroup, "新しいグループタブで開く(&G)", "Folder:OpenTabGroup"},
        {IdOpenTabBackGround, "バックグラウンドで開く(&B)", "Folder:OpenTabBackGround"},
        {IdOpenTabFromPlugin, "プラグインを選択して開く(&Q)", "Folder:OpenTabFromPlugin"},
    }};
    return table;
}

CFolderTreeCtrl::CFolderTreeCtrl(CFrameTabs *tabs, QWidget *parent)
    : CShellTreeCtrl(parent), m_tabs(tabs)
{
    CIconResources::Initialize();
    struct ButtonSpec
    {
        CFolderOpenButton::Kind kind;
        const char *name;
        CIconResources::IconId icon;
        const char *tip;
    };
    static const ButtonSpec specs[] = {
        {CFolderOpenButton::OpenTab, "FolderOpenTabButton", CIconResources::OpenTab,
            "新しいタブで開く\nホイールクリック\nCtrl+左クリック"},
        {CFolderOpenButton::OpenGroupTab, "FolderOpenGroupTabButton", CIconResources::OpenGroupTab,
            "新しいグループタブで開く\nShift+左クリック"},
        {CFolderOpenButton::OpenPlugin, "FolderOpenPluginButton", CIconResources::OpenPlugin,
            "プラグインを選択して開く\nCtrl or Shift+Alt+左クリック"},
        {CFolderOpenButton::Update, "FolderUpdateButton", CIconResources::Update, "タブを更新"},
    };
    // The order of specs matters: UpdateButtons places the buttons by the same index, and the
    // control ids 1 to 4 come from it. As children of the viewport they take its coordinates, the
    // same ones visualRect gives.
    for (int i = 0; i < 4; ++i) {
        auto *button = new CFolderOpenButton(specs[i].kind, i + 1, viewport());
        button->setObjectName(QString::fromLatin1(specs[i].name));
        button->SetIcon(CIconResources::Icon(specs[i].icon));
        button->setToolTip(Tr(specs[i].tip));
        button->setToolTipDuration(32767);
        connect(
            button, &QAbstractButton::clicked, this, [this, button] { OnButtonClicked(button); });
        m_buttons[i] = button;
    }
    m_switch = new CFolderOpenSwitchButton(this, viewport());
    m_switch->setObjectName(QStringLiteral("FolderOpenSwitchButton"));
    // Without tracking, moves arrive only while a mouse button is held, and the hover buttons
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
    connect(this, &CShellTreeCtrl::ChildrenMerged, this, &CFolderTreeCtrl::LogRowsSoon);
}

// Several triggers before the next turn of the event loop give one log line, written once the
// pending layout work has had a chance to run. Nothing is queued unless the info level is on.
void CFolderTreeCtrl::LogRowsSoon()
{
    if (!lcFolderTree().isInfoEnabled() || m_rowsLogPending)
        return;
    m_rowsLogPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rowsLogPending = false;
        if (!isVisible())
            return;
        // Where each shown row's label lies on the screen, for tests that click.
        QStringList rows;
        // Walks down from the row at the top of the viewport and stops at the first one that
        // starts below its bottom edge.
        for (QModelIndex index = indexAt(QPoint(1, 1)); index.isValid();
             index = indexBelow(index)) {
            const QRect rect = visualRect(index);
            if (rect.top() >= viewport()->height())
                break;
            const QPoint label = viewport()->mapToGlobal(
                QPoint(rect.left() + iconSize().width() + 8, rect.center().y()));
            rows.append(QStringLiteral("%1@%2,%3")
                            .arg(index.data().toString())
                            .arg(label.x())
                            .arg(label.y()));
        }
        qCInfo(lcFolderTree).noquote() << "folder tree rows:" << rows.join(QLatin1String("; "));
    });
}

// The buttons and the switch are children of the viewport, so Qt deletes them with it.
CFolderTreeCtrl::~CFolderTreeCtrl() = default;

// Hiding empties the four buttons but leaves m_hoverItem set, so the switch can be resized on its
// row. In a viewport 300 wide it goes from x 291, width 6, to x 289, width 8, and its right end
// stays at 297.
void CFolderTreeCtrl::SetShowButtons(bool show)
{
    m_showButtons = show;
    if (!show) {
        for (CFolderOpenButton *button : m_buttons) {
            button->ReleaseItem();
            button->hide();
        }
    }
    // The buttons come back at the next move; the switch follows at once.
    if (m_switch->isVisible()) {
        const QRect row = visualRect(TreeModel()->IndexOf(m_hoverItem));
        const int w = viewport()->width();
        m_switch->setGeometry(show ? w - 9 : w - 11, row.top(), show ? 6 : 8, 16);
    }
    m_switch->update();
}

quint64 CFolderTreeCtrl::CommandTarget() const
{
    // A highlighted drop row wins over the selection.
    return DropHighlightItem() != 0 ? DropHighlightItem() : SelectedItem();
}

bool CFolderTreeCtrl::ExecuteCommand(const QString &command)
{
    if (!command.startsWith(QLatin1String("Folder:")))
        return CShellTreeCtrl::ExecuteCommand(command);
    // 0 stands for no match, so an unknown "Folder:" command still reaches the base class.
    int id = 0;
    for (const MenuCommand &entry : MenuCommands()) {
        if (command == QLatin1String(entry.command))
            id = entry.id;
    }
    if (id == 0)
        return CShellTreeCtrl::ExecuteCommand(command);
    const quint64 target = CommandTarget();
    // The command counts as handled even when there is no row or no tabs to act on.
    if (target == 0 || !m_tabs)
        return true;
    const CItemIdList item = ItemFolder(target);
    switch (id) {
    case IdOpenTab:
        m_tabs->OpenWithOptions(this, item, QString(), true, false, false);
        break;
    case IdOpenTabBackGround:
        m_tabs->OpenWithOptions(this, item, QString(), false, false, false);
        break;
    case IdOpenTabGroup:
        m_tabs->OpenWithOptions(this, item, QString(), true, true, false);
        break;
    case IdOpenTabFromPlugin:
        m_tabs->OpenWithOptions(this, item, QString(), true, true, true);
        break;
    case IdUpdate:
        m_tabs->ShowInCurrentTab(item);
        break;
    default:
        break;
    }
    return true;
}

// Goes through the command string, so a menu entry and its command cannot behave differently.
bool CFolderTreeCtrl::ExecuteMenuId(int id)
{
    for (const MenuCommand &entry : MenuCommands()) {
        if (entry.id == id)
            return ExecuteCommand(QLatin1String(entry.command));
    }
    return CShellTreeCtrl::ExecuteMenuId(id);
}

void CFolderTreeCtrl::AddItemMenuItems(QMenu *menu, quint64)
{
    // Each entry goes in before the same old first action, which keeps the table's order and puts
    // the separator after the last one. In an empty menu this is null, and insertAction then
    // appends.
    QAction *first = menu->actions().value(0);
    for (const MenuCommand &entry : MenuCommands()) {
        auto *action = new QAction(Tr(entry.text), menu);
        action->setData(entry.id);
        menu->insertAction(first, action);
    }
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(first, separator);
}

void CFolderTreeCtrl::mousePressEvent(QMouseEvent *event)
{
    // Other buttons and clicks beside the rows count as 0 and get the base handling alone.
    const quint64 item
        = event->button() == Qt::LeftButton ? ItemAt(event->position().toPoint()) : 0;
    if (item == 0) {
        CShellTreeCtrl::mousePressEvent(event);
        return;
    }
    // The tree's own handling first, without Ctrl: a Ctrl+click would take
    // the selection away instead of keeping it.
    const Qt::KeyboardModifiers keys = event->modifiers() | CKeyState::Modifiers();
    QMouseEvent plain(event->type(), event->position(), event->scenePosition(),
        event->globalPosition(), event->button(), event->buttons(),
        event->modifiers() & ~Qt::ControlModifier, event->pointingDevice());
    CShellTreeCtrl::mousePressEvent(&plain);
    // The base class worked on the copy, so its answer is carried back to the real event.
    event->setAccepted(plain.isAccepted());
    // The base handling may have changed the tree, so the row is checked again before its folder
    // is read.
    if (m_tabs && TreeModel()->Contains(item))
        m_tabs->OpenByModifierKeys(QString(), ItemFolder(item), this, false, keys);
}

bool CFolderTreeCtrl::OnItemMiddlePress(quint64 item, QMouseEvent *)
{
    if (m_tabs)
        m_tabs->OpenWithOptions(this, ItemFolder(item), QString(), true, false, false);
    return false;
}

void CFolderTreeCtrl::OnButtonClicked(CFolderOpenButton *button)
{
    // A copy, because hiding the buttons while the folder opens would empty the button's own item.
    const CItemIdList item = button->Item();
    if (!m_tabs || button->isHidden())
        return;
    switch (button->GetKind()) {
    case CFolderOpenButton::OpenTab:
        m_tabs->OpenByModifierKeys(QString(), item, this, true);
        break;
    case CFolderOpenButton::OpenGroupTab:
        m_tabs->OpenWithOptions(this, item, QString(), true, true, false);
        break;
    case CFolderOpenButton::OpenPlugin:
        m_tabs->OpenWithOptions(this, item, QString(), true, true, true);
        break;
    case CFolderOpenButton::Update:
        m_tabs->ShowInCurrentTab(item);
        break;
    }
}

void CFolderTreeCtrl::mouseMoveEvent(QMouseEvent *event)
{
    CShellTreeCtrl::mouseMoveEvent(event);
    UpdateButtons(event->position().toPoint());
}

// Moves the buttons to the row under the point and gives each that row's folder. The offsets set
// them side by side: in a viewport 300 wide they start at 227, 243, 259 and 275, and the last ends
// at 291, where the switch begins.
void CFolderTreeCtrl::UpdateButtons(const QPoint &point)
{
    const quint64 item = ItemAt(point);
    if (item == 0) {
        HideButtons();
        return;
    }
    // Both the row left and the row entered are repainted, but only when the row changes, not at
    // every move.
    if (item != m_hoverItem) {
        if (m_hoverItem != 0)
            update(TreeModel()->IndexOf(m_hoverItem));
        m_hoverItem = item;
        update(TreeModel()->IndexOf(item));
    }
    const QRect row = visualRect(TreeModel()->IndexOf(item));
    const int w = viewport()->width();
    static const int kOffsets[] = {73, 57, 41, 25};
    const CItemIdList folder = ItemFolder(item);
    for (int i = 0; i < 4; ++i) {
        CFolderOpenButton *button = m_buttons[i];
        if (m_showButtons) {
            button->SetItem(folder);
            button->setGeometry(w - kOffsets[i], row.top(), 16, 16);
            button->show();
            button->update();
        } else {
            button->ReleaseItem();
            button->hide();
        }
    }
    m_switch->setGeometry(m_showButtons ? w - 9 : w - 11, row.top(), m_showButtons ? 6 : 8, 16);
    m_switch->show();
    // Keeps the switch on top of the other children of the viewport.
    m_switch->raise();
}

void CFolderTreeCtrl::HideButtons()
{
    // The old row has to be repainted before its id is cleared below.
    if (m_hoverItem != 0)
        update(TreeModel()->IndexOf(m_hoverItem));
    m_hoverItem = 0;
    for (CFolderOpenButton *button : m_buttons) {
        button->ReleaseItem();
        button->hide();
    }
    m_switch->hide();
}

bool CFolderTreeCtrl::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        HideButtons();
    return CShellTreeCtrl::viewportEvent(event);
}

void CFolderTreeCtrl::showEvent(QShowEvent *event)
{
    CShellTreeCtrl::showEvent(event);
    LogRowsSoon();
}

void CFolderTreeCtrl::resizeEvent(QResizeEvent *event)
{
    // The buttons were placed for the old width; the next mouse move places them again.
    HideButtons();
    LogRowsSoon();
    CShellTreeCtrl::resizeEvent(event);
}

void CFolderTreeCtrl::scrollContentsBy(int dx, int dy)
{
    // Hidden before the contents move, as the row under the pointer is about to change and the
    // buttons would serve the wrong one.
    HideButtons();
    LogRowsSoon();
    CShellTreeCtrl::scrollContentsBy(dx, dy);
}

void CFolderTreeCtrl::wheelEvent(QWheelEvent *event)
{
    // A wheel turn at the end of the range scrolls nothing and so never reaches scrollContentsBy;
    // the buttons are hidden in that case too.
    HideButtons();
    CShellTreeCtrl::wheelEvent(event);
}
