/*
 * Keeps tabs on two levels: group tabs are pages in the rows of one area widget, and each group
 * holds a strip of folder views. OpenWithOptions hands a request to the installed open entry or
 * straight to OpenFolder, which picks or creates a group and lets AddFolderTab get the view from
 * the factory. Group commands arrive as strings and end in ExecuteGroupCommand with a row and an
 * index. The area is held by a guarded pointer because a frame may own and destroy it. Menus and
 * dialogs run the event loop, so what was picked before one is checked again afterwards.
 */
#include "CFrameTabs.h"

#include "panes/CEditDlg.h"
#include "platform/CGroupTabArea.h"
#include "platform/CGroupTabRow.h"
#include "platform/CKeyState.h"
#include "platform/CPopupMenu.h"
#include "platform/CRedrawSuspended.h"
#include "platform/CWaitCursor.h"
#include "shellkit/CPluginView.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"
#include "tabs/CTabCloser.h"
#include "tabs/CTabCtrlEx.h"
#include "tabs/CTabSettings.h"
#include "tabs/CViewFactory.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QRubberBand>

// The threshold is warning, so the info line that OpenFolder writes stays off until a logging rule
// enables this category.
Q_LOGGING_CATEGORY(lcTabs, "kr.tabs", QtWarningMsg)

namespace {
// Entry 5 is the title of a sub-menu and has no command. AddSeveralMenu takes the four ids after
// the title, so 6 to 9 must stay consecutive and belong to the closing commands.
const CTabCtrlEx::MenuItem kGroupItems[] = {
    {1, "名前の変更(&N)", "GroupTab:Name"},
    {2, "前のグループへタブを配置", "GroupTab:RelocatePrevGroup"},
    {3, "次のグループへタブを配置", "GroupTab:RelocateNextGroup"},
    {4, "タブを閉じる(&C)", "GroupTab:Close"},
    {5, CTabCloser::SeveralCaption, nullptr},
    {6, CTabCloser::RightCaption, "GroupTab:CloseRight"},
    {7, CTabCloser::LeftCaption, "GroupTab:CloseLeft"},
    {8, CTabCloser::OtherCaption, "GroupTab:CloseOther"},
    {9, "全タブを閉じる(&A)", "GroupTab:CloseAllTabs"},
    {10, "タブの配置を変更", "GroupTab:Location"},
    {11, "お気に入りに追加(&F)", "GroupTab:Favorite"},
    {12, "グループを纏める", "GroupTab:Collect"},
    {13, "グループ内のタブを纏める", "GroupTab:CollectChild"},
    {14, "全グループタブを閉じる", "GroupTab:CloseAllGroups"},
    {17, "前のグループへ移動", "GroupTab:ActivatePrevGroup"},
    {18, "次のグループへ移動", "GroupTab:ActivateNextGroup"},
};
constexpr int kGroupItemCount = int(std::size(kGroupItems));

} // namespace

// The factory and the settings are borrowed and may be null: without a factory no view is made,
// without settings the headers and strips keep their own defaults.
CFrameTabs::CFrameTabs(CViewFactory *factory, const CTabSettings *settings, QObject *parent)
    : QObject(parent), m_factory(factory), m_settings(settings)
{
    // Created without a parent, which is how the destructor later tells whether a frame has taken
    // the rows over.
    m_area = new CGroupTabArea;
    m_area->setObjectName(QStringLiteral("GroupTabArea"));
    // A window of its own: a child would become a row of the splitter, and
    // the header may lie anywhere on the screen.
    m_dropFeedback = new QRubberBand(QRubberBand::Rectangle);
    m_dropFeedback->hide();
    connect(m_area, &CGroupTabArea::ActivePageChanged, this, &CFrameTabs::ActiveFolderChanged);
    // Header side is stored per row, so after a page changes rows the settings are applied to all
    // rows again, including one that has only just come into being.
    connect(m_area, &CGroupTabArea::PageMovedToRow, this, &CFrameTabs::ApplyGroupSettings);
    connect(m_area, &CGroupTabArea::CloseRequested, this,
        [this](QWidget *page) { CloseGroup(GroupOf(page)); });
    connect(m_area, &CGroupTabArea::HeaderContextMenu, this, &CFrameTabs::ShowGroupMenu);
}

CFrameTabs::~CFrameTabs()
{
    // Unless the frame took the rows as its central widget, they are ours.
    if (m_area && !m_area->parent())
        Shutdown();
    // The rubber band has no parent, so nobody else deletes it. After Shutdown the guarded pointer
    // is null and this delete does nothing.
    delete m_dropFeedback.data();
}

void CFrameTabs::Shutdown()
{
    // Set before anything is destroyed: code that runs while the views go down can ask for it, and
    // CreateGroupTab refuses to make a new group meanwhile.
    m_shuttingDown = true;
    delete m_area.data();
    delete m_dropFeedback.data();
}

CViewTabFrame *CFrameTabs::CreateGroupTab(const QString &name)
{
    if (!m_area || m_shuttingDown)
        return nullptr;
    auto *group = new CViewTabFrame(this);
    // The name lives in two places, in the group itself and as the label in the area. Whoever
    // changes one has to change the other, as GroupTab:Name does.
    group->SetName(name);
    if (m_settings)
        group->Strip()->ApplySettings(*m_settings);
    m_area->AddPage(group, name);
    ApplyHeaderSettings(group);
    if (m_settings) {
        // The row is known only once the page has been added, so its header side cannot be set any
        // earlier.
        if (CGroupTabRow *row = m_area->RowOf(group))
            row->SetHeadersOnTop(m_settings->m_groupTabTop != 0);
    }
    return group;
}

CPluginView *CFrameTabs::AddFolderTab(CViewTabFrame *group, const CItemIdList &item,
    CViewPlugin *plugin, bool activate, const QString &tabName)
{
    // A closed group lives on until its deferred deletion but is no longer in the area. The
    // Contains test keeps a new view from being put into such a group.
    if (!group || !m_factory || !m_area || !m_area->Contains(group))
        return nullptr;
    CViewTabCtrl *strip = group->Strip();
    CPluginView *view = m_factory->CreateView(strip, plugin);
    if (!view)
        return nullptr;
    // The view knows its folder before its tab can be activated.
    view->SetFolder(item);
    const QString label
        = tabName.isEmpty() ? CShellNamespace::DisplayName(item, SHGDN_NORMAL) : tabName;
    strip->InsertView(view, label, activate);
    return view;
}

// Without an active group one is created even if newGroup is false. A new group is named after the
// folder; tabName goes to the folder tab alone.
int CFrameTabs::OpenFolder(const CItemIdList &item, const QString &tabName, bool activate,
    bool newGroup, CViewPlugin *plugin)
{
    if (!(CShellNamespace::GetAttributes(item, SFGAO_FOLDER) & SFGAO_FOLDER))
        return 0;
    CViewTabFrame *group = ActiveGroup();
    if (newGroup || !group)
        group = CreateGroupTab(CShellNamespace::DisplayName(item, SHGDN_NORMAL));
    if (!group)
        return 0;
    if (!AddFolderTab(group, item, plugin, activate, tabName))
        return 0;
    if (lcTabs().isInfoEnabled()) {
        // The arrangement after each open, for whoever watches from outside.
        CViewTabFrame *active = ActiveGroup();
        CViewTabCtrl *strip = active ? active->Strip() : nullptr;
        QStringList labels;
        for (int i = 0; strip && i < strip->GetTabsNum(); ++i)
            labels.append(strip->GetTabLabel(i));
        // Labels are joined with a bar and nothing is quoted. Two groups with the tabs A and B in
        // the active group Docs, B in front, give: tabs groups=2 group=Docs tabs=A|B active=B.
        qCInfo(lcTabs).noquote().nospace()
            << "tabs groups=" << Groups().size() << " group=" << (active ? active->Name() : "")
            << " tabs=" << labels.join(u'|')
            << " active=" << (strip ? strip->GetTabLabel(strip->GetActiveTab()) : QString());
    }
    return 1;
}

int CFrameTabs::OpenWithOptions(QWidget *owner, const CItemIdList &item, const QString &tabName,
    bool activate, bool newGroup, bool choosePlugin)
{
    CViewPlugin *plugin = nullptr;
    if (choosePlugin) {
        // A cancelled choice ends the whole request with 0, so a null plug-in further down means
        // that none was asked for.
        plugin = m_factory ? m_factory->ChoosePlugin(owner) : nullptr;
        if (!plugin)
            return 0;
    }
    // The entry takes over completely and its result is returned. It must go on to OpenFolder and
    // not come back here, or the two would call each other without end.
    if (m_openEntry)
        return m_openEntry(item, tabName, activate, newGroup, plugin);
    return OpenFolder(item, tabName, activate, newGroup, plugin);
}

int CFrameTabs::OpenByModifierKeys(
    const QString &tabName, const CItemIdList &item, QWidget *owner, bool force)
{
    return OpenByModifierKeys(tabName, item, owner, force, CKeyState::Modifiers());
}

int CFrameTabs::OpenByModifierKeys(const QString &tabName, const CItemIdList &item, QWidget *owner,
    bool force, Qt::KeyboardModifiers keys)
{
    bool activate = true;
    bool newGroup = false;
    // Shift alone gives activate and newGroup both true. Shift with Ctrl makes both false, a
    // background tab in the active group. Ctrl alone, or force without either key, keeps the
    // initial values, an active tab in the active group. Alt by itself returns 0 before any
    // plug-in is asked for.
    if (keys & Qt::ShiftModifier) {
        activate = !(keys & Qt::ControlModifier);
        newGroup = activate;
    } else if (!(keys & Qt::ControlModifier) && !force) {
        return 0;
    }
    return OpenWithOptions(owner, item, tabName, activate, newGroup, keys & Qt::AltModifier);
}

// Goes past the open entry and the folder test of OpenFolder. The result is that of BrowseFolder,
// or 0 when there is no view to browse in.
int CFrameTabs::ShowInCurrentTab(const CItemIdList &item)
{
    CViewTabFrame *group = ActiveGroup();
    if (!group)
        group = CreateGroupTab(CShellNamespace::DisplayName(item, SHGDN_NORMAL));
    if (!group)
        return 0;
    // A negative index means an empty strip, as in a group just created above. It needs a tab
    // first, otherwise there would be no active view to send to the folder.
    if (group->Strip()->GetActiveTab() < 0)
        AddFolderTab(group, item, nullptr, true, QString());
    CPluginView *view = group->Strip()->GetActiveView();
    return view ? view->BrowseFolder(item) : 0;
}

CPluginView *CFrameTabs::AddView(const CItemIdList &item, bool activate)
{
    CViewTabFrame *group = ActiveGroup();
    if (!group)
        group = CreateGroupTab(CShellNamespace::DisplayName(item, SHGDN_NORMAL));
    // The group can still be null here, for instance after Shutdown; AddFolderTab turns that into
    // a null view.
    return AddFolderTab(group, item, nullptr, activate, QString());
}

CViewTabFrame *CFrameTabs::ActiveGroup() const
{
    return m_area ? GroupOf(m_area->ActivePage()) : nullptr;
}

CViewTabCtrl *CFrameTabs::ActiveStrip() const
{
    CViewTabFrame *group = ActiveGroup();
    return group ? group->Strip() : nullptr;
}

CPluginView *CFrameTabs::ActiveView() const
{
    CViewTabCtrl *strip = ActiveStrip();
    return strip ? strip->GetActiveView() : nullptr;
}

// The list is a snapshot, so callers may close groups while they walk through it.
QList<CViewTabFrame *> CFrameTabs::Groups() const
{
    QList<CViewTabFrame *> groups;
    if (m_area) {
        for (QWidget *page : m_area->Pages()) {
            if (CViewTabFrame *group = GroupOf(page))
                groups.append(group);
        }
    }
    return groups;
}

CViewTabFrame *CFrameTabs::GroupOf(const QWidget *page) const
{
    // The cast yields null for a null page and for a page of another type, so callers can pass on
    // what the area returns without testing it first.
    return qobject_cast<CViewTabFrame *>(const_cast<QWidget *>(page));
}

QStringList CFrameTabs::GroupCommandNames()
{
    // Collect and CollectChild are run by ExecuteGroupCommand but not listed here. A new command
    // needs its branch there and, to be listed, its name here.
    QStringList names;
    for (const char *name :
        {"Name", "RelocatePrevGroup", "RelocateNextGroup", "Close", "CloseRight", "CloseLeft",
            "CloseOther", "CloseAllTabs", "Location", "Favorite", "CloseAllGroups", "ActivateLeft",
            "ActivateRight", "ActivatePrevGroup", "ActivateNextGroup"})
        names.append(QStringLiteral("GroupTab:") + QLatin1String(name));
    return names;
}

int CFrameTabs::ExecuteGroupCommand(const QString &command)
{
    CGroupTabRow *row = m_area ? m_area->ActiveRow() : nullptr;
    return ExecuteGroupCommand(command, row ? row->CurrentIndex() : -1, row);
}

int CFrameTabs::ExecuteFolderTabCommand(const QString &command)
{
    CViewTabCtrl *strip = ActiveStrip();
    return strip ? strip->ExecuteCommand(command) : 0;
}

int CFrameTabs::ExecuteGroupCommand(const QString &command, int index, CGroupTabRow *row)
{
    // The row is dereferenced last, after the area has confirmed that it still holds it. An index
    // of -1, which the overload above passes when there is no row, ends here too.
    if (index < 0 || !row || !m_area || m_area->IndexOfRow(row) < 0 || index >= row->Count())
        return 0;
    // Commands below can empty the row or destroy the target. Both are therefore guarded, and
    // groupAt gives null once the row is gone, which CloseGroup accepts.
    const QPointer<CGroupTabRow> guard(row);
    auto groupAt = [this, &guard](int i) { return guard ? GroupOf(guard->Page(i)) : nullptr; };
    const QPointer<CViewTabFrame> target = groupAt(index);
    const int rowIndex = m_area->IndexOfRow(row);
    // A closed group leaves its row at once.
    const CTabCloser::Strip strip{[&guard] { return guard ? guard->Count() : 0; },
        [&guard, &target] { return guard && target ? guard->IndexOf(target) : -1; },
        [this, &groupAt](int i) { CloseGroup(groupAt(i)); }};
    auto closeRightOf = [&] {
        CRedrawSuspended suspended(row);
        CTabCloser::CloseRightOf(strip);
    };
    auto closeLeftOf = [&] {
        CRedrawSuspended suspended(row);
        CTabCloser::CloseLeftOf(strip);
        // Once everything to its left is closed, the kept group stands at index 0, and it becomes
        // the active page.
        if (guard && guard->Count() > 0)
            m_area->SetActivePage(guard->Page(0));
    };

    if (command == u"GroupTab:Name") {
        const std::optional<QString> text
            = CEditDlg::Ask(m_area, m_area->Label(target), m_area->Label(target));
        // The dialog may have outlived the group, so the target is tested again. Cancelling or
        // entering nothing keeps the old name, yet the result is 1 because the command was
        // recognised.
        if (text && !text->isEmpty() && target && m_area->Contains(target)) {
            m_area->SetLabel(target, *text);
            target->SetName(*text);
        }
        return 1;
    }
    if (command == u"GroupTab:Favorite") {
        AddGroupToFavorites(target);
        return 1;
    }
    // Comes after Name and Favorite, so that the dialog and the favourites receiver do not run
    // under a busy cursor.
    CWaitCursor wait;
    if (command == u"GroupTab:RelocatePrevGroup") {
        if (rowIndex > 0)
            m_area->MovePage(target, m_area->Row(rowIndex - 1));
    } else if (command == u"GroupTab:RelocateNextGroup") {
        // A lone group tab on the last row would only trade its row for a new one.
        const bool last = rowIndex == m_area->RowCount() - 1;
        if (!(last && row->Count() == 1)) {
            // The row below has to exist before the move. With two rows and three headers on the
            // second, rowIndex is 1: row 2 is inserted and the target moves there.
            if (last)
                m_area->InsertRow(rowIndex + 1);
            m_area->MovePage(target, m_area->Row(rowIndex + 1));
        }
    } else if (command == u"GroupTab:Close") {
        CloseGroup(target);
    } else if (command == u"GroupTab:CloseRight") {
        closeRightOf();
    } else if (command == u"GroupTab:CloseLeft") {
        closeLeftOf();
    } else if (command == u"GroupTab:CloseOther") {
        // Right before left: closeLeftOf also activates the group that is left over, so it has to
        // come last.
        closeRightOf();
        closeLeftOf();
    } else if (command == u"GroupTab:CloseAllTabs") {
        CRedrawSuspended suspended(row);
        // Covers the groups of this row only; CloseAllGroups below goes through all rows.
        CTabCloser::CloseAll(strip);
    } else if (command == u"GroupTab:CloseAllGroups") {
        CRedrawSuspended suspended(m_area);
        // Groups returns a copy and CloseGroup defers the deletion, so the pointers still to come
        // stay valid while pages leave the area.
        for (CViewTabFrame *group : Groups())
            CloseGroup(group);
    } else if (command == u"GroupTab:Location") {
        // Turns this one row and leaves the settings as they are. The next ApplyGroupSettings, for
        // instance after a page moved to another row, puts the configured side back.
        row->SetHeadersOnTop(!row->HeadersOnTop());
    } else if (command == u"GroupTab:Collect") {
        CRedrawSuspended suspended(m_area);
        // Runs from the last row up: if an emptied row disappears, only rows already handled
        // change their index.
        for (int r = m_area->RowCount() - 1; r >= 0; --r) {
            CGroupTabRow *other = m_area->Row(r);
            if (other == row)
                continue;
            while (other->Count() > 0 && m_area->MovePage(other->Page(0), row)) { }
        }
        if (target)
            m_area->SetActivePage(target);
    } else if (command == u"GroupTab:CollectChild") {
        CRedrawSuspended suspended(m_area);
        // Gathered before anything is closed, since each closed group shifts the indices in the
        // row.
        QList<QPointer<CViewTabFrame>> others;
        for (int i = 0; i < row->Count(); ++i) {
            if (groupAt(i) != target)
                others.append(groupAt(i));
        }
        // Works from the right end. For the groups A, target, B the target receives B's tabs first
        // and A's after them.
        for (qsizetype k = others.size() - 1; k >= 0 && target; --k) {
            CViewTabFrame *source = others[k];
            if (!source)
                continue;
            // Tab 0 is taken each time because the others move down after it, which keeps their
            // order. A refused move ends the loop.
            while (source->Strip()->GetTabsNum() > 0
                && MoveFolderTab(source->Strip(), 0, target->Strip(), false)) { }
            CloseGroup(source);
        }
    } else if (command == u"GroupTab:ActivateLeft") {
        if (index > 0)
            m_area->SetActivePage(row->Page(index - 1));
    } else if (command == u"GroupTab:ActivateRight") {
        if (index + 1 < row->Count())
            m_area->SetActivePage(row->Page(index + 1));
    } else if (command == u"GroupTab:ActivateNextGroup") {
        // Relies on Row giving null for an index outside the rows, so nothing wraps round at the
        // last row, or at the first one in the branch below.
        if (CGroupTabRow *next = m_area->Row(rowIndex + 1))
            m_area->SetActivePage(next->CurrentPage());
    } else if (command == u"GroupTab:ActivatePrevGroup") {
        if (CGroupTabRow *previous = m_area->Row(rowIndex - 1))
            m_area->SetActivePage(previous->CurrentPage());
    } else {
        // 0 means an unknown command. A known one gives 1 even if it had nothing to do, such as
        // ActivateLeft on the first header.
        return 0;
    }
    return 1;
}

void CFrameTabs::CloseGroup(CViewTabFrame *group)
{
    // The first call takes the group out of the area, so a second call for a group still waiting
    // for its deletion stops here.
    if (!group || !m_area || !m_area->Contains(group))
        return;
    // The rubber band is a separate window and would go on framing a header that is about to
    // vanish.
    HideDropFeedback();
    m_area->RemovePage(group);
    // Later: the close may have started inside one of its views.
    group->hide();
    group->deleteLater();
}

void CFrameTabs::ActivateGroup(CViewTabFrame *group)
{
    if (group && m_area && m_area->Contains(group) && m_area->ActivePage() != group)
        m_area->SetActivePage(group);
}

bool CFrameTabs::MoveFolderTab(CViewTabCtrl *from, int index, CViewTabCtrl *to, bool activate)
{
    if (!from || !to || from == to)
        return false;
    CPluginView *view = from->GetView(index);
    if (!view)
        return false;
    // Label and colour are read before the removal, after which the index belongs to another tab
    // or to none.
    const QString label = from->GetTabLabel(index);
    const QColor background = from->GetTabBkColor(index);
    if (!from->RemoveTab(index))
        return false;
    const int at = to->InsertView(view, label, activate);
    to->SetTabBkColor(at, background);
    return at >= 0;
}

void CFrameTabs::ShowDropFeedback(const QPoint &globalPos)
{
    if (!m_area || !m_dropFeedback)
        return;
    const CGroupTabArea::Header header = m_area->HeaderAt(globalPos);
    if (!header.row) {
        HideDropFeedback();
        return;
    }
    // The rectangle has to be in screen coordinates, as the band is a window of its own. It is
    // widened by 4 on each side: a header of 100 by 20 gets a frame of 108 by 28.
    const QRect rect = header.row->HeaderRect(header.index).adjusted(-4, -4, 4, 4);
    m_dropFeedback->setGeometry(rect);
    m_dropFeedback->show();
    m_dropFeedback->raise();
}

void CFrameTabs::HideDropFeedback()
{
    if (m_dropFeedback)
        m_dropFeedback->hide();
}

void CFrameTabs::DropFolderTab(CViewTabCtrl *source, const QPoint &globalPos)
{
    HideDropFeedback();
    if (!source || !m_area)
        return;
    // The tab that travels is the active one of the source strip; the caller names no index.
    const int active = source->GetActiveTab();
    if (active < 0)
        return;
    const CGroupTabArea::Header header = m_area->HeaderAt(globalPos);
    CViewTabFrame *target = header.row ? GroupOf(header.row->Page(header.index)) : nullptr;
    if (!target || target->Strip() == source)
        return;
    bool show = false;
    const Qt::KeyboardModifiers keys = CKeyState::Modifiers();
    // Ctrl moves the tab and leaves the shown group alone, even with Shift held as well. Shift
    // also shows the target group. Alt alone skips the menu and acts like Ctrl. With none of them
    // the menu decides.
    if (keys & Qt::ControlModifier) {
        show = false;
    } else if (keys & Qt::ShiftModifier) {
        show = true;
    } else if (!(keys & Qt::AltModifier)) {
        QMenu menu(m_area);
        menu.addAction(QString::fromUtf8("移動"))->setData(1);
        menu.addAction(QString::fromUtf8("移動して表示"))->setData(2);
        const QPointer<CViewTabCtrl> sourceGuard(source);
        const QPointer<CViewTabFrame> targetGuard(target);
        QAction *chosen = CPopupMenu::Exec(menu, globalPos);
        // While the menu was open either side may have been destroyed or the source emptied. The
        // active index is read again below for the same reason.
        if (!chosen || !sourceGuard || !targetGuard || sourceGuard->GetActiveTab() < 0)
            return;
        show = chosen->data().toInt() == 2;
    }
    // The tab becomes the active one within the target strip in both cases; show only decides
    // whether the target group itself comes to the front.
    if (!MoveFolderTab(source, source->GetActiveTab(), target->Strip(), true))
        return;
    if (show)
        m_area->SetActivePage(target);
}

void CFrameTabs::ApplyHeaderSettings(CViewTabFrame *group)
{
    if (!m_settings || !m_area)
        return;
    // Applies to the whole area, although the colours below are set for one group. Invalid colours
    // there mean that the group has none of its own.
    m_area->SetAutoColor(m_settings->m_groupAutoColor != 0);
    if (m_settings->m_groupUseDefaultColor)
        m_area->SetHeaderColors(group, QColor(), QColor());
    else
        m_area->SetHeaderColors(
            group, m_settings->m_groupTabTextColor, m_settings->m_groupTabBkColor);
}

void CFrameTabs::ApplyGroupSettings()
{
    if (!m_settings || !m_area)
        return;
    for (CViewTabFrame *group : Groups())
        ApplyHeaderSettings(group);
    for (int r = 0; r < m_area->RowCount(); ++r)
        m_area->Row(r)->SetHeadersOnTop(m_settings->m_groupTabTop != 0);
}

void CFrameTabs::ReapplySettings()
{
    ApplyGroupSettings();
    if (!m_settings)
        return;
    for (CViewTabFrame *group : Groups()) {
        // Settings go in first, so that the labels are set again under the new values.
        group->Strip()->ApplySettings(*m_settings);
        group->Strip()->ReapplyLabels();
    }
}

void CFrameTabs::AddFolderTabToFavorites(CViewTabFrame *group, int index)
{
    if (!group || !m_favoriteSink)
        return;
    CPluginView *view = group->Strip()->GetView(index);
    if (!view)
        return;
    // The entry keeps the parsing name, not the display name, as its path. The label serves both
    // as the favourite's name and as that of its single entry.
    m_favoriteSink(group->Strip()->GetTabLabel(index),
        {{group->Strip()->GetTabLabel(index), CShellNamespace::ParsingName(view->GetFolder())}},
        false);
}

void CFrameTabs::AddGroupToFavorites(CViewTabFrame *group)
{
    if (!group || !m_favoriteSink || !m_area)
        return;
    QList<FavoriteEntry> entries;
    CViewTabCtrl *strip = group->Strip();
    for (int i = 0; i < strip->GetTabsNum(); ++i) {
        CPluginView *view = strip->GetView(i);
        // The first index without a view ends the list. What was gathered so far is still handed
        // over, and an empty group reaches the sink with an empty list.
        if (!view)
            break;
        entries.append({strip->GetTabLabel(i), CShellNamespace::ParsingName(view->GetFolder())});
    }
    m_favoriteSink(m_area->Label(group), entries, true);
}

void CFrameTabs::OnActiveViewChanged(CViewTabFrame *group)
{
    // Changes in a group behind the active one are not reported. When such a group comes forward,
    // the area's ActivePageChanged raises the same signal.
    if (group == ActiveGroup())
        Q_EMIT ActiveFolderChanged();
}

void CFrameTabs::ShowGroupMenu(CGroupTabRow *row, int index, const QPoint &globalPos)
{
    // The result is dereferenced without a test, so each id used in this function must exist in
    // the table.
    auto item = [](int id) { return *CTabCtrlEx::FindMenuItem(kGroupItems, kGroupItemCount, id); };
    QMenu menu(m_area);
    CTabCtrlEx::AddMenuItem(menu, item(4));
    CTabCtrlEx::AddSeveralMenu(menu, kGroupItems, kGroupItemCount, 5);
    // Collecting is offered here only, so it has its place in this menu.
    for (int id : {1, 2, 3, 12, 13, 10})
        CTabCtrlEx::AddMenuItem(menu, item(id));
    menu.addSeparator();
    CTabCtrlEx::AddMenuItem(menu, item(11));
    const QPointer<CGroupTabRow> rowGuard(row);
    const QPointer<QWidget> page(row->Page(index));
    QAction *chosen = CPopupMenu::Exec(menu, globalPos);
    if (!chosen || !rowGuard || !page)
        return;
    const CTabCtrlEx::MenuItem *picked
        = CTabCtrlEx::FindMenuItem(kGroupItems, kGroupItemCount, chosen->data().toInt());
    // The index is looked up again because headers may have moved while the menu was open. An
    // entry without a command, such as the sub-menu title, is passed over.
    if (picked && picked->command)
        ExecuteGroupCommand(QString::fromUtf8(picked->command), rowGuard->IndexOf(page), rowGuard);
}
