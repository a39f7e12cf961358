/*
 * Extends the general tab strip with views, a lock per tab and a hover close button. A set of
 * object addresses records which windows were inserted as views, and a window is cast to a view
 * only if it is in that set. Mouse moves over the bar put the button on the tab under the pointer;
 * leaving the bar or a change in the tabs hides it. Commands are offered to the base class first,
 * and those left over are handled here, mostly by emitting a signal with the tab index.
 */
#include "CViewTabCtrl.h"

#include "platform/CColorTabBar.h"
#include "shellkit/CPluginView.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"
#include "tabs/CTabSettings.h"
#include "tabs/CViewCloseButton.h"

#include <QEvent>
#include <QMenu>

namespace {
// The id ties a menu entry to its command: AppendMenuItems picks entries by id, and
// CommandForMenuId turns the chosen id back into the command text.
const CTabCtrlEx::MenuItem kViewItems[] = {
    {20, "タブのロック", "FolderTab:Lock"},
    {21, "設定(&S)", "FolderTab:ViewSetting"},
    {22, "お気に入りに追加(&F)", "FolderTab:Favorite"},
};
constexpr int kViewItemCount = int(std::size(kViewItems));
constexpr int kButtonSize = 16;
} // namespace

CViewTabCtrl::CViewTabCtrl(QWidget *parent) : CTabCtrlEx(parent)
{
    m_closeButton = new CViewCloseButton(this);
    // The hover button covers the end of the tab, not its label.
    TabBar()->SetTrailingSpace(kButtonSize + 4);
    // A new label or width moves the tab's end: the button follows it.
    connect(TabBar(), &CColorTabBar::LayoutChanged, this, [this] {
        if (m_closeButton->isVisible())
            PlaceCloseButton(m_closeButton->Tab());
    });
}

void CViewTabCtrl::ApplySettings(const CTabSettings &settings)
{
    if (settings.m_tabUseDefaultColor)
        SetStateColors(QColor(), QColor(), QColor(), QColor());
    else
        SetStateColors(settings.m_activeTabTextColor, settings.m_activeTabBkColor,
            settings.m_tabTextColor, settings.m_tabBkColor);
    SetFixedTabWidth(settings.m_tabWidth);
    SetLocationTop(settings.m_tabTop != 0);
}

int CViewTabCtrl::InsertView(CPluginView *view, const QString &label, bool activate)
{
    if (!view)
        return -1;
    // Registered before the insertion, so that a slot running during InsertTab can already find
    // the view with GetView. A failed insertion takes it out again.
    m_views.insert(view);
    const int index = InsertTab(view, label);
    if (index < 0) {
        m_views.remove(view);
        return -1;
    }
    if (activate)
        SetActiveTab(index);
    return index;
}

CPluginView *CViewTabCtrl::GetView(int index) const
{
    QWidget *window = GetTabWnd(index);
    // Never a cast by type information: the view's class belongs to the plug-in.
    return window && m_views.contains(window) ? static_cast<CPluginView *>(window) : nullptr;
}

bool CViewTabCtrl::IsTabLocked(int index) const
{
    // The background colour is the lock state itself, with no separate flag. Giving a tab
    // LockColor by another route therefore locks it too.
    return GetTabBkColor(index) == LockColor;
}

int CViewTabCtrl::ExecuteTabCommand(int index, const QString &command)
{
    // A command the base class recognises never reaches the branches below, so a name used there
    // cannot be given a second meaning here.
    if (CTabCtrlEx::ExecuteTabCommand(index, command))
        return 1;
    if (command == u"FolderTab:Lock") {
        const bool locked = !IsTabLocked(index);
        // Unlocking goes back to the default background; a colour the tab had before it was locked
        // is not remembered.
        SetTabBkColor(index, locked ? LockColor : QColor());
        Q_EMIT TabLock(index, locked);
        TabBar()->update();
    } else if (command == u"FolderTab:ViewSetting") {
        Q_EMIT TabSetting(index);
    } else if (command == u"FolderTab:Favorite") {
        Q_EMIT FavoriteRequested(index);
    } else {
        return 0;
    }
    return 1;
}

void CViewTabCtrl::AppendMenuItems(QMenu &menu)
{
    menu.addSeparator();
    // Both ids must stay in kViewItems, because the entries found are dereferenced directly.
    AddMenuItem(menu, *FindMenuItem(kViewItems, kViewItemCount, 22));
    AddMenuItem(menu, *FindMenuItem(kViewItems, kViewItemCount, 21));
}

QString CViewTabCtrl::CommandForMenuId(int id) const
{
    if (const MenuItem *item = FindMenuItem(kViewItems, kViewItemCount, id))
        return QString::fromUtf8(item->command);
    return CTabCtrlEx::CommandForMenuId(id);
}

QString CViewTabCtrl::TabToolTip(int index) const
{
    CPluginView *view = GetView(index);
    if (!view)
        return QString();
    return CShellNamespace::DisplayName(view->GetFolder(), SHGDN_FORADDRESSBAR | SHGDN_FORPARSING);
}

void CViewTabCtrl::OnBarMouseMove(const QPoint &pos)
{
    // A flick can carry the pointer across other tabs. Moving the button then would change the tab
    // that the release acts on.
    if (m_closeButton->IsPressed())
        return;
    PlaceCloseButton(TabBar()->tabAt(pos));
}

void CViewTabCtrl::PlaceCloseButton(int index)
{
    CColorTabBar *bar = TabBar();
    if (index < 0 || index >= bar->count()) {
        HideCloseButton();
        return;
    }
    // At the tab's end, inside it, centred on its height.
    const QRect tab = bar->tabRect(index);
    // For a tab at x 100, 80 wide and 24 high, right() is 179, so the button starts at x 160 and y
    // 4 and covers 160 to 175. The 4 pixels left over plus the button make up the trailing space
    // reserved in the constructor.
    const QRect at(
        QPoint(tab.right() - kButtonSize - 3, tab.top() + (tab.height() - kButtonSize) / 2),
        QSize(kButtonSize, kButtonSize));
    // A tab cut off by the edge of the bar gets no button unless the whole square fits.
    if (!bar->rect().contains(at)) {
        HideCloseButton();
        return;
    }
    m_closeButton->SetTab(index);
    m_closeButton->move(at.topLeft());
    m_closeButton->show();
    m_closeButton->raise();
    m_closeButton->update();
}

void CViewTabCtrl::HideCloseButton()
{
    // With the index at -1, a release that still arrives runs no command.
    m_closeButton->SetTab(-1);
    m_closeButton->hide();
}

bool CViewTabCtrl::eventFilter(QObject *watched, QEvent *event)
{
    // A flick in progress keeps its button until the release.
    if (watched == TabBar() && event->type() == QEvent::Leave && !m_closeButton->IsPressed())
        HideCloseButton();
    // The Leave event is only observed here; the base class still sees it and decides whether it
    // is consumed.
    return CTabCtrlEx::eventFilter(watched, event);
}

void CViewTabCtrl::OnTabsChanged()
{
    // Rebuilt from the tabs still present, so the address of a removed view is forgotten.
    // Otherwise another widget created later at the same address could be taken for a view.
    QSet<const QObject *> present;
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (m_views.contains(GetTabWnd(i)))
            present.insert(GetTabWnd(i));
    }
    m_views = present;
    // The remembered index may name another tab now.
    HideCloseButton();
}
