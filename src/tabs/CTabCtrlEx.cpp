/*
 * Shows a set of windows one at a time, with a tab bar to choose among them and a stack that holds
 * them. A record list runs parallel to the bar, and index i must mean the same tab in both;
 * records are changed before the bar because its signals arrive in the middle of the call.
 * OnCurrentChanged brings stack, colours and the ActiveTabChanged signal into line with the bar.
 * Mouse, wheel and drag events are caught by an event filter on the bar, and many of them become
 * named commands that pass through ExecuteCommand to ExecuteTabCommand.
 */
#include "CTabCtrlEx.h"

#include "panes/CEditDlg.h"
#include "platform/CColorTabBar.h"
#include "platform/CPopupMenu.h"
#include "platform/CRedrawSuspended.h"
#include "platform/CWaitCursor.h"
#include "tabs/CTabCloser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <optional>

namespace {
// Must equal the number of entries in baseItems: with a larger value the rest would be zeroed
// entries with null captions, a smaller one does not compile.
constexpr int kBaseItemCount = 11;

// The tab and the count of the drag-over switch, shared by every strip:
// only one drag runs at a time.
struct DragHover
{
    // Guarded, so that a strip destroyed in mid-drag cannot be mistaken for a new one at the same
    // address.
    QPointer<CTabCtrlEx> strip;
    int tab = -1;
    int count = 0;
};
DragHover &dragHover()
{
    static DragHover hover;
    return hover;
}

QString trimmedRight(QString label)
{
    // Removes plain spaces only; a label of nothing but spaces becomes empty.
    while (label.endsWith(u' '))
        label.chop(1);
    return label;
}

QString menuText(QString text)
{
    // Menus read a single ampersand as a shortcut mark. Doubled, a folder called R&D appears as it
    // is written.
    return text.replace(u'&', QStringLiteral("&&"));
}
} // namespace

namespace {
const CTabCtrlEx::MenuItem *baseItems()
{
    // Entry 3 is the sub-menu title and has no command. AddSeveralMenu expects its four entries
    // under the ids right after it, 4 to 7.
    static const CTabCtrlEx::MenuItem items[kBaseItemCount] = {
        {1, "名前の変更(&N)", "FolderTab:Name"},
        {2, "タブを閉じる(&C)", "FolderTab:Close"},
        {3, CTabCloser::SeveralCaption, nullptr},
        {4, CTabCloser::RightCaption, "FolderTab:CloseRight"},
        {5, CTabCloser::LeftCaption, "FolderTab:CloseLeft"},
        {6, CTabCloser::OtherCaption, "FolderTab:CloseOther"},
        {7, "全てのタブを閉じる(&A)", "FolderTab:CloseAll"},
        {8, "タブの配置を変更", "FolderTab:Location"},
        {9, "タブの変更", "FolderTab:Change"},
        {10, "右のタブへ移動", "FolderTab:ActivateRight"},
        {11, "左のタブへ移動", "FolderTab:ActivateLeft"},
    };
    return items;
}
} // namespace

CTabCtrlEx::CTabCtrlEx(QWidget *parent) : QWidget(parent)
{
    m_bar = new CColorTabBar(this);
    // The user can reorder tabs in the bar itself; OnTabMoved then makes the same move in the
    // records.
    m_bar->setMovable(true);
    m_bar->setUsesScrollButtons(true);
    m_bar->setExpanding(false);
    m_bar->setDocumentMode(true);
    m_bar->SetBoldCurrent(true);
    // Without tracking, moves would arrive only while a button is held, and OnBarMouseMove would
    // miss the rest.
    m_bar->setMouseTracking(true);
    // Drops are refused later on, but without this the bar would get no drag events and could not
    // switch tabs under a drag.
    m_bar->setAcceptDrops(true);
    // Right-button presses and releases then reach the bar as plain mouse events, which the filter
    // needs to open the menu on release.
    m_bar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_bar->installEventFilter(this);
    // Visible only while there are tabs: InsertTab shows the bar, and the two paths that remove a
    // tab hide it after the last one.
    m_bar->hide();
    m_stack = new QStackedWidget(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    m_layout->addWidget(m_stack, 1);
    connect(m_bar, &QTabBar::currentChanged, this, &CTabCtrlEx::OnCurrentChanged);
    connect(m_bar, &QTabBar::tabMoved, this, &CTabCtrlEx::OnTabMoved);
    m_dragTimer.setInterval(kDragTickMs);
    connect(&m_dragTimer, &QTimer::timeout, this, [this] { DragOver(m_dragPos); });
}

CTabCtrlEx::~CTabCtrlEx()
{
    // The windows go with the stack after this; their end must not reach
    // a half-destroyed strip.
    for (const Tab &tab : std::as_const(m_tabs)) {
        if (tab.window)
            disconnect(tab.window, nullptr, this, nullptr);
    }
    m_bar->disconnect(this);
    // The override cursor belongs to the whole application and would remain if the strip went away
    // during a drag.
    StopDragOut();
}

int CTabCtrlEx::InsertTab(QWidget *window, const QString &label, int position)
{
    // A window can have only one tab, since records are found by window.
    if (!window || GetTabFromWnd(window) >= 0)
        return -1;
    if (position < 0 || position > GetTabsNum())
        position = GetTabsNum();
    // The second field keeps the plain address: by the time a window reports its destruction, the
    // guarded pointer to it is already null.
    m_tabs.insert(position, Tab{window, window, QColor(), false});
    connect(window, &QObject::destroyed, this, &CTabCtrlEx::OnWindowDestroyed);
    m_stack->addWidget(window);
    m_bar->show();
    // The bar reports its first tab as a change; the record is in place.
    m_bar->InsertLabel(position, trimmedRight(label));
    // Called directly as well, because the bar need not report a change when a tab is added beside
    // the current one, and the new tab still needs its colours. A repeat for the same window emits
    // nothing.
    OnCurrentChanged(m_bar->currentIndex());
    OnTabsChanged();
    return position;
}

bool CTabCtrlEx::RemoveTab(int index)
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    // Taken out before the bar loses its tab, so that a change the bar reports from within
    // removeTab meets records that already fit.
    const Tab tab = m_tabs.takeAt(index);
    if (tab.window) {
        disconnect(tab.window, nullptr, this, nullptr);
        // The stack only lets go of the window and does not delete it. What becomes of it is the
        // caller's affair: CloseTab destroys it.
        m_stack->removeWidget(tab.window);
    }
    m_bar->removeTab(index);
    if (m_tabs.isEmpty())
        m_bar->hide();
    OnCurrentChanged(m_bar->currentIndex());
    OnTabsChanged();
    return true;
}

bool CTabCtrlEx::SetActiveTab(int index)
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    m_bar->setCurrentIndex(index);
    // The bar stays silent if the index was current already; this call brings the right window
    // forward in that case too.
    OnCurrentChanged(index);
    if (QWidget *window = GetTabWnd(index))
        window->setFocus(Qt::OtherFocusReason);
    return true;
}

int CTabCtrlEx::GetActiveTab() const
{
    return m_tabs.isEmpty() ? -1 : m_bar->currentIndex();
}

QWidget *CTabCtrlEx::GetTabWnd(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs[index].window.data() : nullptr;
}

int CTabCtrlEx::GetTabFromWnd(const QWidget *window) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        // Compares the stored address without following it, so a window that is just being
        // destroyed can still be looked up. Null is never found.
        if (window && m_tabs[i].key == window)
            return i;
    }
    return -1;
}

QString CTabCtrlEx::GetTabLabel(int index) const
{
    if (index < 0 || index >= GetTabsNum())
        return QString();
    return trimmedRight(m_bar->Label(index));
}

bool CTabCtrlEx::SetTabLabel(int index, const QString &label)
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    m_bar->SetLabel(index, trimmedRight(label));
    return true;
}

void CTabCtrlEx::ReapplyLabels()
{
    // Width and labels are written back unchanged; the calls are made for what the setters redo in
    // the bar.
    m_bar->SetFixedTabWidth(m_bar->FixedTabWidth());
    for (int i = 0; i < GetTabsNum(); ++i)
        SetTabLabel(i, GetTabLabel(i));
}

void CTabCtrlEx::SetTabBkColor(int index, const QColor &color)
{
    if (index < 0 || index >= GetTabsNum())
        return;
    // An invalid colour takes the tab's own background away, and the tab falls back to the active
    // or inactive one.
    m_tabs[index].background = color;
    UpdateColors();
}

QColor CTabCtrlEx::GetTabBkColor(int index) const
{
    return index >= 0 && index < GetTabsNum() ? m_tabs[index].background : QColor();
}

bool CTabCtrlEx::IsTabMarked(int index) const
{
    return index >= 0 && index < GetTabsNum() && m_tabs[index].marked;
}

void CTabCtrlEx::SetTabMarked(int index, bool marked)
{
    if (index < 0 || index >= GetTabsNum())
        return;
    m_tabs[index].marked = marked;
    UpdateColors();
}

void CTabCtrlEx::SetStateColors(const QColor &activeText, const QColor &activeBk,
    const QColor &inactiveText, const QColor &inactiveBk)
{
    m_activeText = activeText;
    m_activeBk = activeBk;
    m_inactiveText = inactiveText;
    m_inactiveBk = inactiveBk;
    UpdateColors();
}

void CTabCtrlEx::SetFixedTabWidth(int width)
{
    m_bar->SetFixedTabWidth(width);
}

int CTabCtrlEx::GetFixedTabWidth() const
{
    return m_bar->FixedTabWidth();
}

void CTabCtrlEx::SetLocationTop(bool top)
{
    if (m_top == top)
        return;
    m_top = top;
    m_bar->SetOnTop(top);
    m_layout->removeWidget(m_bar);
    // With the bar removed the stack is the only item in the layout, so position 0 is above it and
    // position 1 below.
    m_layout->insertWidget(top ? 0 : 1, m_bar);
}

int CTabCtrlEx::TabAt(const QPoint &globalPos) const
{
    if (m_tabs.isEmpty())
        return -1;
    return m_bar->tabAt(m_bar->mapFromGlobal(globalPos));
}

int CTabCtrlEx::ExecuteCommand(const QString &command)
{
    return ExecuteCommand(GetActiveTab(), command);
}

int CTabCtrlEx::ExecuteCommand(int index, const QString &command)
{
    if (index < 0 || index >= GetTabsNum())
        return 0;
    // Dialogs, questions and menus show the normal cursor.
    std::optional<CWaitCursor> wait;
    // The optional lives until the return, so the wait cursor covers the whole command, including
    // a loop that closes many tabs.
    if (command != u"FolderTab:Name" && command != u"FolderTab:Change"
        && command != u"FolderTab:Favorite")
        wait.emplace();
    return ExecuteTabCommand(index, command);
}

bool CTabCtrlEx::CloseTab(int index)
{
    QWidget *window = GetTabWnd(index);
    const QWidget *focus = QApplication::focusWidget();
    // Taken before the removal, which may itself move the focus. It counts whether the focus is on
    // the window or on anything inside it.
    const bool focused = window && focus && (window == focus || window->isAncestorOf(focus));
    if (!RemoveTab(index))
        return false;
    if (window) {
        // Deferred: the command may come from inside this very view.
        window->hide();
        window->deleteLater();
    }
    // The keyboard stays in the tabs: the tab shown now takes the focus.
    if (QWidget *shown = focused ? GetTabWnd(GetActiveTab()) : nullptr)
        shown->setFocus(Qt::OtherFocusReason);
    return true;
}

QStringList CTabCtrlEx::CommandNames()
{
    // A name listed here does nothing by itself; it also needs its branch in ExecuteTabCommand.
    return {QStringLiteral("FolderTab:Name"), QStringLiteral("FolderTab:Close"),
        QStringLiteral("FolderTab:CloseRight"), QStringLiteral("FolderTab:CloseLeft"),
        QStringLiteral("FolderTab:CloseOther"), QStringLiteral("FolderTab:CloseAll"),
        QStringLiteral("FolderTab:Location"), QStringLiteral("FolderTab:Change"),
        QStringLiteral("FolderTab:ActivateRight"), QStringLiteral("FolderTab:ActivateLeft")};
}

int CTabCtrlEx::ExecuteTabCommand(int index, const QString &command)
{
    // The closing loops ask for this tab's index again at each step, as it changes when tabs to
    // its left go. Once the window is destroyed the answer is -1.
    const QPointer<QWidget> kept = GetTabWnd(index);
    const CTabCloser::Strip strip{[this] { return GetTabsNum(); },
        [this, &kept] { return kept ? GetTabFromWnd(kept) : -1; }, [this](int i) { CloseTab(i); }};
    if (command == u"FolderTab:Name") {
        QPointer<QWidget> window = GetTabWnd(index);
        const std::optional<QString> text
            = CEditDlg::Ask(this, GetTabLabel(index), GetTabLabel(index));
        // The dialog ran the event loop: find the tab again.
        const int now = window ? GetTabFromWnd(window) : -1;
        if (text && !text->isEmpty() && now >= 0)
            SetTabLabel(now, *text);
    } else if (command == u"FolderTab:Close") {
        CloseTab(index);
    } else if (command == u"FolderTab:CloseRight") {
        CRedrawSuspended suspended(this);
        CTabCloser::CloseRightOf(strip);
    } else if (command == u"FolderTab:CloseLeft") {
        CRedrawSuspended suspended(this);
        CTabCloser::CloseLeftOf(strip);
        // With the left side closed, the tab of the command is at index 0. On an empty strip the
        // call is refused.
        SetActiveTab(0);
    } else if (command == u"FolderTab:CloseOther") {
        CRedrawSuspended suspended(this);
        // Right first, then left, so the remaining tab ends at index 0 for the activation below.
        CTabCloser::CloseRightOf(strip);
        CTabCloser::CloseLeftOf(strip);
        SetActiveTab(0);
    } else if (command == u"FolderTab:CloseAll") {
        CRedrawSuspended suspended(this);
        CTabCloser::CloseAll(strip);
    } else if (command == u"FolderTab:Location") {
        SetLocationTop(!m_top);
    } else if (command == u"FolderTab:Change") {
        ShowChangeMenu(index);
    } else if (command == u"FolderTab:ActivateRight") {
        ActivateNeighbour(index, +1);
    } else if (command == u"FolderTab:ActivateLeft") {
        ActivateNeighbour(index, -1);
    } else {
        // Reports an unknown command. Known ones return 1 even when nothing changed, for example
        // after a cancelled rename.
        return 0;
    }
    return 1;
}

void CTabCtrlEx::ActivateNeighbour(int index, int step)
{
    const int target = index + step;
    // There is no wrapping: a step beyond the first or last tab does nothing.
    if (target >= 0 && target < GetTabsNum())
        SetActiveTab(target);
}

QAction *CTabCtrlEx::AddMenuItem(QMenu &menu, const MenuItem &item)
{
    const QString caption = QString::fromUtf8(item.caption);
    if (caption.isEmpty())
        return nullptr;
    QAction *action = menu.addAction(caption);
    // The id travels as the action's data and is what the menu's caller gets back to find the
    // command.
    action->setData(item.id);
    return action;
}

const CTabCtrlEx::MenuItem *CTabCtrlEx::FindMenuItem(const MenuItem *items, int count, int id)
{
    for (int i = 0; i < count; ++i) {
        if (items[i].id == id)
            return &items[i];
    }
    return nullptr;
}

void CTabCtrlEx::AddSeveralMenu(QMenu &menu, const MenuItem *items, int count, int titleId)
{
    // The title and the four ids after it are dereferenced without a test and must all be in the
    // table. Title 3 of the folder menu brings in 4 to 7, title 5 of the group menu 6 to 9.
    QMenu *several = menu.addMenu(QString::fromUtf8(FindMenuItem(items, count, titleId)->caption));
    for (int id = titleId + 1; id <= titleId + 4; ++id)
        AddMenuItem(*several, *FindMenuItem(items, count, id));
}

// Runs after the built-in entries have been added. An entry added here needs an id outside 1 to
// 11, or CommandForMenuId would return a built-in command for it.
void CTabCtrlEx::AppendMenuItems(QMenu &)
{ }

QString CTabCtrlEx::CommandForMenuId(int id) const
{
    const MenuItem *item = FindMenuItem(baseItems(), kBaseItemCount, id);
    // Empty both for an id that is not in the table and for the sub-menu title; ShowContextMenu
    // then runs nothing.
    return item && item->command ? QString::fromUtf8(item->command) : QString();
}

QString CTabCtrlEx::TabToolTip(int) const
{
    // An empty text makes the event filter hide the tooltip instead of showing one.
    return QString();
}

// Called for each mouse move over the bar, with or without a button held; the point is in the
// bar's coordinates.
void CTabCtrlEx::OnBarMouseMove(const QPoint &)
{ }

// Called after a tab was added or removed, when records, bar and active window agree again.
// Reordering does not call it.
void CTabCtrlEx::OnTabsChanged()
{ }

void CTabCtrlEx::ShowContextMenu(int index, const QPoint &globalPos)
{
    const MenuItem *items = baseItems();
    auto item = [items](int id) { return *FindMenuItem(items, kBaseItemCount, id); };
    QMenu menu(this);
    AddMenuItem(menu, item(2));
    AddSeveralMenu(menu, items, kBaseItemCount, 3);
    for (int id : {1, 9, 8})
        AddMenuItem(menu, item(id));
    AppendMenuItems(menu);
    // The window is remembered, not the index, because tabs can move or close while the menu is
    // open. If it has left the strip, the lookup gives -1 and ExecuteCommand refuses.
    QPointer<QWidget> window = GetTabWnd(index);
    QAction *chosen = CPopupMenu::Exec(menu, globalPos);
    if (!chosen || !window)
        return;
    const QString command = CommandForMenuId(chosen->data().toInt());
    if (!command.isEmpty())
        ExecuteCommand(GetTabFromWnd(window), command);
}

void CTabCtrlEx::ShowChangeMenu(int index)
{
    QMenu menu(this);
    // Ids start at 1, so an action without data, which reads as 0, selects no tab. The third tab
    // gets id 3 and is found as windows[2].
    for (int i = 0; i < GetTabsNum(); ++i)
        menu.addAction(menuText(GetTabLabel(i)))->setData(i + 1);
    // A snapshot in menu order, since the strip's own order may have changed by the time an entry
    // is chosen.
    QList<QPointer<QWidget>> windows;
    for (int i = 0; i < GetTabsNum(); ++i)
        windows.append(GetTabWnd(i));
    const QPoint centre = m_bar->mapToGlobal(m_bar->tabRect(index).center());
    QAction *chosen = CPopupMenu::Exec(menu, centre);
    if (!chosen)
        return;
    const int id = chosen->data().toInt();
    if (id >= 1 && id <= windows.size() && windows[id - 1])
        SetActiveTab(GetTabFromWnd(windows[id - 1]));
}

void CTabCtrlEx::OnCurrentChanged(int index)
{
    // The window decides whether the active tab changed, not the index. With A, B and C and C
    // active, closing A moves the index from 2 to 1 but leaves the key the same, so no signal goes
    // out.
    QObject *key = nullptr;
    if (index >= 0 && index < m_tabs.size()) {
        key = m_tabs[index].key;
        if (m_tabs[index].window)
            m_stack->setCurrentWidget(m_tabs[index].window);
    }
    // Comes before the early return because a shifted index needs fresh colours even though the
    // window is the same.
    UpdateColors();
    // The bar also reports removals left of the current tab, which move the
    // index but keep the window.
    if (key == m_lastActiveKey)
        return;
    // Stored before the signal, so that a receiver who switches tabs meets the current state and
    // is not sent the same change twice.
    m_lastActiveKey = key;
    Q_EMIT ActiveTabChanged(key ? index : -1);
}

void CTabCtrlEx::OnTabMoved(int from, int to)
{
    // Without the same move here, an index from the bar would lead to another tab's window,
    // background and mark.
    if (from >= 0 && from < m_tabs.size() && to >= 0 && to < m_tabs.size())
        m_tabs.move(from, to);
    UpdateColors();
}

void CTabCtrlEx::OnWindowDestroyed(QObject *object)
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        // The object is already partly destroyed, so only its address is compared. As in
        // RemoveTab, the record goes before the bar's tab.
        if (m_tabs[i].key == object) {
            m_tabs.removeAt(i);
            m_bar->removeTab(i);
            if (m_tabs.isEmpty())
                m_bar->hide();
            OnCurrentChanged(m_bar->currentIndex());
            OnTabsChanged();
            return;
        }
    }
}

void CTabCtrlEx::UpdateColors()
{
    const int current = m_bar->currentIndex();
    // Bounded by both counts, because the bar can signal in the middle of an insertion or removal,
    // when the two differ by one.
    for (int i = 0; i < m_tabs.size() && i < m_bar->count(); ++i) {
        const Tab &tab = m_tabs[i];
        const bool active = i == current;
        // A mark outranks the active state for the text, as a background of its own does for the
        // back. A marked active tab without one has the marked text on the active background.
        const QColor text = tab.marked ? m_markedText : (active ? m_activeText : m_inactiveText);
        // A tab with a background of its own (a locked one) keeps it.
        const QColor background
            = tab.background.isValid() ? tab.background : (active ? m_activeBk : m_inactiveBk);
        m_bar->SetColors(i, text, background);
    }
}

// Returning true keeps an event from the bar; the cases that break let the bar do its own work
// afterwards, such as selecting or reordering tabs.
bool CTabCtrlEx::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_bar)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            // Kept in screen coordinates, the same ones TabMoving and TabMove deliver to their
            // receivers.
            m_pressPoint = global;
            m_buttonDown = true;
            m_dragging = false;
            Q_EMIT ActivateRequested();
            if (mouse->modifiers() & Qt::AltModifier) {
                // Marking only: no activation, and no drag of the active tab.
                m_buttonDown = false;
                const int index = m_bar->tabAt(mouse->position().toPoint());
                if (index >= 0)
                    SetTabMarked(index, !IsTabMarked(index));
                return true;
            }
        } else if (mouse->button() == Qt::RightButton) {
            // The menu opens on release, and only if the press was seen here too.
            m_rightDown = true;
            Q_EMIT ActivateRequested();
        } else if (mouse->button() == Qt::MiddleButton) {
            const int index = m_bar->tabAt(mouse->position().toPoint());
            if (index >= 0)
                ExecuteCommand(index, QStringLiteral("FolderTab:Close"));
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (m_buttonDown && (mouse->buttons() & Qt::LeftButton)) {
            const QPoint d = global - m_pressPoint;
            // Straight-line distance from the press: 30 across and 40 down count as 50. Once
            // exceeded, the drag lasts until the button is released, even if the pointer returns
            // to the bar.
            if (!m_dragging && std::hypot(double(d.x()), double(d.y())) > kDragOutDistance) {
                m_dragging = true;
                m_dragCursor = true;
                QGuiApplication::setOverrideCursor(Qt::DragMoveCursor);
            }
            if (m_dragging)
                Q_EMIT TabMoving(global);
        }
        OnBarMouseMove(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            // The drag state and cursor are cleared before TabMove, since its receiver may open a
            // menu or destroy this strip. In the latter case no member may be touched, hence the
            // guard.
            const bool dragging = m_dragging;
            m_buttonDown = false;
            StopDragOut();
            if (dragging) {
                QPointer<CTabCtrlEx> self(this);
                Q_EMIT TabMove(global);
                if (!self)
                    return true;
            }
        } else if (mouse->button() == Qt::RightButton && m_rightDown) {
            m_rightDown = false;
            const int index = m_bar->tabAt(mouse->position().toPoint());
            if (index >= 0)
                ShowContextMenu(index, global);
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        return HandleWheel(static_cast<QWheelEvent *>(event));
    case QEvent::ContextMenu: {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        // The Menu key and Shift+F10; the mouse's menu comes on release.
        if (menu->reason() == QContextMenuEvent::Keyboard && GetActiveTab() >= 0) {
            const int index = GetActiveTab();
            ShowContextMenu(index, m_bar->mapToGlobal(m_bar->tabRect(index).center()));
        }
        // Swallowed in either case, so that no parent widget opens a menu of its own over the bar.
        return true;
    }
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = m_bar->tabAt(help->pos());
        const QString text = index >= 0 ? TabToolTip(index) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            // Paths are data: never read as markup.
            QToolTip::showText(help->globalPos(),
                QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()),
                m_bar);
        }
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return HandleDrag(event);
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CTabCtrlEx::StopDragOut()
{
    m_dragging = false;
    // Override cursors are stacked, so each one set must be restored exactly once. The flag makes
    // further calls harmless.
    if (m_dragCursor) {
        m_dragCursor = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

bool CTabCtrlEx::HandleWheel(QWheelEvent *event)
{
    // The bar's own switching on the wheel is replaced, never added to.
    if (GetActiveTab() < 0)
        return true;
    const Qt::KeyboardModifiers keys = event->modifiers();
    // One step per notch: fine-grained wheels and touchpads add up to it.
    auto steps = [](int &rest, int delta) {
        if (delta == 0)
            return 0;
        // A change of direction drops the remainder. With 30 left over, a delta of -40 starts
        // again at -40, not at -10.
        if ((rest > 0) != (delta > 0))
            rest = 0;
        rest += delta;
        // Whole notches of 120 are taken out and the rest is kept: three deltas of 50 give no
        // step, no step, then one step with 30 left. The division rounds towards zero, so it works
        // in both directions.
        const int n = rest / 120;
        rest -= n * 120;
        return n;
    };
    // A step may switch or close tabs, and whoever listens may destroy the strip, so both loops
    // and the code between them check for it.
    QPointer<CTabCtrlEx> self(this);
    const int vertical = steps(m_wheelRest, event->angleDelta().y());
    for (int i = 0; i < std::abs(vertical) && self; ++i)
        WheelStep(vertical > 0, keys);
    if (!self)
        return true;
    // Tilting left gives a positive x delta.
    const int horizontal = steps(m_hWheelRest, event->angleDelta().x());
    for (int i = 0; i < std::abs(horizontal) && self; ++i) {
        // Tilting ignores the modifier keys. The active tab is read again for each step, so
        // several steps move several tabs along.
        ExecuteCommand(horizontal > 0 ? QStringLiteral("FolderTab:ActivateLeft")
                                      : QStringLiteral("FolderTab:ActivateRight"));
    }
    return true;
}

void CTabCtrlEx::WheelStep(bool up, Qt::KeyboardModifiers keys)
{
    const int active = GetActiveTab();
    if (active < 0)
        return;
    const bool shift = keys & Qt::ShiftModifier;
    const bool ctrl = keys & Qt::ControlModifier;
    // Shift moves the active tab and Ctrl closes one; with both held neither happens.
    if (shift && ctrl)
        return;
    if (shift) {
        const int target = up ? active - 1 : active + 1;
        // The bar answers with tabMoved, through which OnTabMoved carries the records along.
        if (target >= 0 && target < GetTabsNum())
            m_bar->moveTab(active, target);
    } else if (ctrl) {
        // Closes the tab next to the active one, never the active one itself. With tab 2 active, a
        // step up closes tab 1, and the active tab becomes number 1.
        const int neighbour = up ? active - 1 : active + 1;
        if (neighbour >= 0 && neighbour < GetTabsNum())
            CloseTab(neighbour);
    } else {
        ExecuteCommand(active,
            up ? QStringLiteral("FolderTab:ActivateLeft")
               : QStringLiteral("FolderTab:ActivateRight"));
    }
}

bool CTabCtrlEx::HandleDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        // Accepted so that moves keep coming; the answer is "no drop here".
        drag->accept();
        m_dragPos = drag->position().toPoint();
        // Ticks repeat DragOver with the last known position until the drag leaves or drops.
        m_dragTimer.start();
        DragOver(m_dragPos);
        return true;
    }
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        m_dragPos = drag->position().toPoint();
        DragOver(m_dragPos);
        // Tells the source that nothing can be dropped here, while the accepted entry keeps the
        // moves coming.
        drag->setDropAction(Qt::IgnoreAction);
        drag->ignore();
        return true;
    }
    case QEvent::DragLeave:
        // Otherwise the ticks would go on counting at the old position and switch tabs after the
        // pointer had gone.
        m_dragTimer.stop();
        return true;
    case QEvent::Drop: {
        m_dragTimer.stop();
        auto *drop = static_cast<QDropEvent *>(event);
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

void CTabCtrlEx::DragOver(const QPoint &barPos)
{
    DragHover &hover = dragHover();
    const int tab = m_bar->tabAt(barPos);
    // Another strip, another tab or the space beside the tabs starts the count anew. The first
    // event on a tab counts as 1, so only an unbroken stay leads to a switch.
    if (tab < 0 || hover.strip != this || hover.tab != tab) {
        hover.strip = this;
        hover.tab = tab;
        hover.count = tab < 0 ? 0 : 1;
        return;
    }
    // X11 repeats no drag events while the pointer rests: the timer's ticks
    // count as events, so a resting pointer switches too.
    if (++hover.count > kDragSwitchCount) {
        hover.count = 0;
        if (tab != GetActiveTab())
            SetActiveTab(tab);
    }
}
