/*
 * Shows one folder in a tree and a file list side by side and runs the host's commands, searches
 * and settings menu on them. A move can start from the host or the history (ChangeFolder), from
 * the tree (a message, then a short timer) or from the list (a message). Each path sets m_folder
 * before it moves the other control, so a report of that same folder is recognised as an echo and
 * dropped. Create has to run first, then a folder must be set, and InitializeView fills the
 * controls once.
 */
#include "CKRShellView.h"

#include "krview/CKRColorSettings.h"
#include "krview/CKRFolderListCtrl.h"
#include "krview/CKRFolderTreeCtrl.h"
#include "krview/CKRHost.h"
#include "krview/CKRViewPropSheet.h"
#include "krview/CViewSettingManager.h"
#include "krview/CZSplitterWnd.h"
#include "krview/list/CListDetailsView.h"
#include "krview/list/CShellListModel.h"
#include "platform/CPopupMenu.h"
#include "platform/CRegisteredMessage.h"
#include "platform/CWildcard.h"
#include "shellkit/core/CShellNamespace.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

namespace {
constexpr int kTreeIdealWidth = 220;
constexpr int kTreeMinimumWidth = 30;
constexpr quint32 kVkLeft = 0x25;
constexpr quint32 kVkRight = 0x27;

// These five are the view's own commands. CommandMap maps them to themselves and RunViewCommand
// compares against them, so a changed spelling must be changed in the map as well.
const QString kBack = QStringLiteral("View:Back");
const QString kForward = QStringLiteral("View:Forward");
const QString kToggleTree = QStringLiteral("View:ToggleTree");
const QString kSaveSetting = QStringLiteral("View:SaveSetting");
const QString kSaveDefaultSetting = QStringLiteral("View:SaveDefaultSetting");

// Values read from the settings file go to the list only when it can show
// them.
int ClampedLayout(int layout)
{
    // An out-of-range value falls back to 1 (details), not to the nearest limit: 7 gives 1, not 4.
    return layout >= 0 && layout <= 4 ? layout : 1;
}

int ClampedThumbnailSize(int size)
{
    // The same fallback rule: 2000 gives 64, not 1024.
    return size >= 16 && size <= 1024 ? size : 64;
}

// Gives the folder's own setting or the default one. Without a loaded store a function-local one
// stands in, static so that the returned reference outlives the call. Writing through the result
// could change the default entry shared by other folders, which is why SaveViewSetting does not
// use it.
CViewSetting &SettingOf(const CItemIdList &folder)
{
    static CViewSettingManager fallback;
    CViewSettingManager *manager = CViewSettingManager::Instance();
    return (manager ? *manager : fallback).Lookup(CShellNamespace::ParsingName(folder));
}
} // namespace

// The single-shot timer puts off the list's move after a tree selection until the event loop runs
// again. Starting it anew while it waits restarts it, so several quick selections end in one
// navigation, to the last folder.
CKRShellView::CKRShellView()
{
    m_treeTimer.setSingleShot(true);
    m_treeTimer.setInterval(1);
    QObject::connect(&m_treeTimer, &QTimer::timeout, this, [this] { OnTreeTimer(); });
}

CKRShellView::~CKRShellView()
{
    // The host records the folder for its closed-tab history.
    if (m_hasFolder)
        CKRHost::CloseView(m_folder);
}

QEvent::Type CKRShellView::TreeChangedMessage()
{
    return CShellTreeCtrl::ChangeNotifyMessage();
}

CKRFolderListCtrl *CKRShellView::CreateList(QWidget *parent)
{
    return new CKRFolderListCtrl(parent);
}

bool CKRShellView::Create(QWidget *parent)
{
    // The parent first: a widget shown once without one is a window.
    setParent(parent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new CZSplitterWnd(this);
    m_tree = new CKRFolderTreeCtrl(m_splitter);
    m_list = CreateList(m_splitter);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_list);
    // A starting width until InitializeView applies the one stored for the folder.
    m_splitter->SetPaneInfo(0, kTreeIdealWidth, kTreeMinimumWidth);
    m_splitter->ApplyPaneSizes();
    layout->addWidget(m_splitter);
    // Focus given to the view as a whole lands in the file list.
    setFocusProxy(m_list);
    m_list->SetViewKeyHook([this](const CKeyTranslator::Key &key) { return OnViewKey(key); });
    return true;
}

// Records the folder without showing it. InitializeView does the showing, and the destructor
// reports a folder to the host only once one was set here or by a move.
CItemIdList CKRShellView::SetFolder(const CItemIdList &folder)
{
    m_folder = folder;
    m_hasFolder = true;
    return m_folder;
}

void CKRShellView::ApplyFolderSetting()
{
    const CViewSetting &setting = SettingOf(m_folder);
    m_list->SetLayout(ClampedLayout(setting.listView));
    m_list->SetThumbnailSize(ClampedThumbnailSize(setting.thumbnailSize));
    // Unlike the two values above, a bad icon mode has no substitute: the list keeps the mode it
    // already has.
    if (setting.listIcon >= 0 && setting.listIcon <= 3)
        m_list->SetIconMode(setting.listIcon);
}

void CKRShellView::ApplyColors()
{
    const CKRColorSettings *colors = CKRColorSettings::Instance();
    if (!colors)
        return;
    // A state the map lacks keeps the control's own colour.
    const auto take = [colors](const char *name, QColor &target) {
        const QString key = QLatin1String(name);
        if (colors->HasStateColor(key))
            target = colors->StateColor(key);
    };
    // A reference to the tree's own colours, so take writes straight into the control. Nothing
    // repaints by itself after that, hence the viewport update at the end.
    CShellTreeDelegate::Colors &tree = m_tree->Colors();
    take("DefaultTextColor", tree.normal);
    take("EncryptedColor", tree.encrypted);
    take("CompressedColor", tree.compressed);
    take("ReadOnlyColor", tree.readOnly);
    take("GhostedColor", tree.hidden);
    take("CopyColor", tree.copied);
    take("CutColor", tree.cut);
    // The list draws from its own copy, so editing the plug-in's maps later
    // does not recolour views already open.
    CKRColorSettings listColors = m_list->ItemColors();
    for (const char *name : {"DefaultTextColor", "EncryptedColor", "CompressedColor",
             "ReadOnlyColor", "GhostedColor", "CutColor", "CopyColor", "NewContentColor"}) {
        const QString key = QLatin1String(name);
        if (colors->HasStateColor(key))
            listColors.SetStateColor(key, colors->StateColor(key));
    }
    listColors.SetExtensionColors(colors->ExtensionColors());
    m_list->SetItemColors(listColors);
    // Plain text and background of both controls come from the palette.
    const QList<QWidget *> targets{m_tree, m_list->DetailsView(), m_list->IconView()};
    for (QWidget *target : targets) {
        // Starting from the target's current palette means a colour missing from the map is
        // written back unchanged.
        QPalette palette = target->palette();
        QColor text = palette.color(QPalette::Text);
        QColor back = palette.color(QPalette::Base);
        take("DefaultTextColor", text);
        take("DefaultBackColor", back);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Base, back);
        target->setPalette(palette);
    }
    m_tree->viewport()->update();
}

// Applies the list's present column and direction again. The callers use it after the list has
// moved to another folder.
void CKRShellView::SortList()
{
    m_list->SortByColumn(m_list->SortColumn(), m_list->IsAscending());
}

// Connects both controls to this view or cuts them off. A caller that switches reports off has to
// switch them on again before it returns, or later moves by the user in one control would no
// longer reach the other.
void CKRShellView::SetNotifyTargets(bool on)
{
    m_tree->SetNotifyWindow(on ? this : nullptr);
    m_list->SetOwnerWindow(on ? this : nullptr);
}

int CKRShellView::InitializeView()
{
    if (m_initialized)
        return 0;
    // Also marks the view active, so an ActivateView that follows directly does nothing and cannot
    // overwrite the refresh flags with the initial saved values.
    m_initialized = true;
    m_active = true;
    ApplyFolderSetting();
    ApplyColors();
    const CViewSetting &setting = SettingOf(m_folder);
    // ToggleFirstPane works both ways, so calling it on a pane that is already hidden would show
    // the tree.
    if (setting.treeHide && !m_splitter->IsFirstPaneHidden())
        m_splitter->ToggleFirstPane();
    m_splitter->SetPaneInfo(0, setting.treeWidth, kTreeMinimumWidth);
    m_splitter->ApplyPaneSizes();
    InitializeTree();
    m_list->SetShellBrowser(CKRHost::GetShellBrowser());
    if (m_list->NavigateTo(m_folder))
        SortList();
    else
        m_list->ReportOpenFailure(m_folder);
    // Reports start only now, after tree and list have been filled, so that the first fill is not
    // taken for a move by the user. The folder enters the history even if the list failed to open
    // it.
    SetNotifyTargets(true);
    PushHistory();
    return 1;
}

void CKRShellView::InitializeTree()
{
    // Any folder the list can show, virtual and remote ones too.
    m_tree->InitializeTree(m_folder);
}

// False means the folder could not be selected in the tree as it stands; the callers then rebuild
// the tree on that folder.
bool CKRShellView::SelectInTree(const CItemIdList &folder)
{
    return m_tree->SelectFolder(folder);
}

int CKRShellView::ChangeFolder(const CItemIdList &folder, bool pushHistory)
{
    // While a tree selection is waiting for its timer, m_folder is already the new folder. Asking
    // for that folder returns 0 here and leaves the timer to bring the list along.
    if (m_initialized && m_hasFolder && folder == m_folder)
        return 0;
    // Our own moves of tree and list must not come back as theirs.
    SetNotifyTargets(false);
    // This move overtakes a tree selection the list has not followed yet.
    m_treeTimer.stop();
    m_folder = folder;
    m_hasFolder = true;
    ApplyFolderSetting();
    if (!SelectInTree(m_folder))
        InitializeTree();
    m_list->NavigateTo(m_folder);
    CKRHost::ChangeViewData(m_folder);
    // MoveInHistory passes false: it has already set the position, and a push would cut off the
    // entries ahead of it.
    if (pushHistory)
        PushHistory();
    SortList();
    SetNotifyTargets(true);
    return 1;
}

int CKRShellView::BrowseFolder(const CItemIdList &folder)
{
    // Before the first showing there is nothing to move, so the folder is set and the view
    // initialized instead. InitializeView adds the history entry but does not tell the host, so
    // that is done here.
    if (!m_initialized) {
        if (m_hasFolder && folder == m_folder)
            return 0;
        SetFolder(folder);
        InitializeView();
        CKRHost::ChangeViewData(m_folder);
        return 1;
    }
    return ChangeFolder(folder, true);
}

void CKRShellView::OnTreeSelectionChanged(const CItemIdList &folder)
{
    // The tree reporting the folder already shown is the echo of a move
    // made here.
    if (folder == m_folder)
        return;
    // From here until the timer fires, GetFolder answers the new folder while the list still shows
    // the old one.
    m_folder = folder;
    m_treeTimer.start();
}

void CKRShellView::OnTreeTimer()
{
    m_treeTimer.stop();
    // The selection may have gone from A to B and back to A before the timer fired. The list is
    // still on A then, and neither the history nor the host needs to hear of it.
    if (m_list->HasFolder() && m_list->Folder() == m_folder)
        return;
    ApplyFolderSetting();
    if (m_list->NavigateTo(m_folder))
        SortList();
    CKRHost::ChangeViewData(m_folder);
    PushHistory();
}

void CKRShellView::OnListChanged(const CItemIdList &folder)
{
    if (folder == m_folder)
        return;
    m_treeTimer.stop();
    // Set before the tree is moved: the tree's own report of this folder then compares equal in
    // OnTreeSelectionChanged and ends there. The list has already navigated, so it is only given
    // its settings and sorted.
    m_folder = folder;
    ApplyFolderSetting();
    SortList();
    // Above the tree's root (up from it): nothing to select, so the tree
    // starts again on the new folder rather than keep showing the old one.
    if (!SelectInTree(m_folder))
        InitializeTree();
    CKRHost::ChangeViewData(m_folder);
    PushHistory();
}

// Both messages carry a pointer to the folder in WParam. One with a null pointer is consumed
// without effect.
bool CKRShellView::event(QEvent *e)
{
    if (e->type() == CKRFolderListCtrl::FolderChangedMessage()) {
        const auto *message = static_cast<CMessageEvent *>(e);
        // The list's folder is valid only during the call: copy it.
        if (message->WParam())
            OnListChanged(*reinterpret_cast<const CItemIdList *>(message->WParam()));
        return true;
    }
    if (e->type() == TreeChangedMessage()) {
        const auto *message = static_cast<CMessageEvent *>(e);
        if (message->WParam())
            OnTreeSelectionChanged(*reinterpret_cast<const CItemIdList *>(message->WParam()));
        return true;
    }
    return CPluginView::event(e);
}

// ---- history ----------------------------------------------------------------

void CKRShellView::PushHistory()
{
    // A new move drops what lay ahead: with A, B, C and the position on A, going to D leaves A, D
    // and the position on D. With an empty history the test fails and the first entry lands at 0.
    if (m_historyPosition + 1 < m_history.size())
        m_history.erase(m_history.begin() + m_historyPosition + 1, m_history.end());
    // Stored as a parsing name, not as an item, so MoveInHistory can check that the folder still
    // exists before making an item from it.
    m_history.append(CShellNamespace::ParsingName(m_folder));
    m_historyPosition = int(m_history.size()) - 1;
}

// Goes to the nearest entry in the direction of step (-1 or 1) that still exists. Example: A, B,
// C, D on D, going back with C gone. C is removed at index 2, the position slips from 3 to 2 to
// stay on D, and index 1 finds B. If no entry is left that way, the view stays where it is.
void CKRShellView::MoveInHistory(int step)
{
    int index = m_historyPosition + step;
    while (index >= 0 && index < m_history.size()) {
        const QString path = m_history[index];
        const std::optional<CItemIdList> item = CViewSettingManager::FolderExists(path)
            ? CShellNamespace::PathToItem(path)
            : std::nullopt;
        if (item) {
            m_historyPosition = index;
            ChangeFolder(*item, false);
            return;
        }
        // A folder that is gone leaves the history on the way.
        m_history.removeAt(index);
        if (index < m_historyPosition)
            --m_historyPosition;
        // Going forward the index stays, because the removal has moved the next entry into its
        // place.
        if (step < 0)
            --index;
    }
}

void CKRShellView::HistoryBack()
{
    MoveInHistory(-1);
}

void CKRShellView::HistoryForward()
{
    MoveInHistory(1);
}

// Takes Alt+Left and Alt+Right with no other modifier. They count as handled even when the history
// has nowhere to go.
bool CKRShellView::OnViewKey(const CKeyTranslator::Key &key)
{
    if (!key.alt || key.ctrl || key.shift)
        return false;
    if (key.virtualKey == kVkLeft) {
        HistoryBack();
        return true;
    }
    if (key.virtualKey == kVkRight) {
        HistoryForward();
        return true;
    }
    return false;
}

// ---- settings ---------------------------------------------------------------

void CKRShellView::SaveViewSetting(bool asDefault)
{
    CViewSettingManager *manager = CViewSettingManager::Instance();
    if (!manager)
        return;
    // GetOrCreate, not Lookup: for a folder without its own entry Lookup returns the default one,
    // and saving one folder would then change the default. This changes the store in memory; the
    // file is written in TerminationDLL.
    CViewSetting &setting = manager->GetOrCreate(
        asDefault ? CViewSettingManager::DefaultKey() : CShellNamespace::ParsingName(m_folder));
    setting.listIcon = m_list->GetIconMode();
    setting.listView = m_list->Layout();
    setting.thumbnailSize = m_list->ThumbnailSize();
    setting.treeHide = m_splitter->IsFirstPaneHidden();
    // Does nothing while the tree is hidden, so the width saved is then the last stored one rather
    // than 0.
    m_splitter->ReadPaneSizes();
    setting.treeWidth = m_splitter->IdealSize(0);
}

int CKRShellView::ShowSettingMenu()
{
    QMenu menu(this);
    const char *const labels[] = {"ツリー表示の切り替え", "ビューの設定保存",
        "現在のビューの設定をデフォルトにする", "設定ダイアログ"};
    // Numbered from 1 so that 0 can stand for a menu closed without a choice.
    for (int i = 0; i < 4; ++i)
        menu.addAction(QString::fromUtf8(labels[i]))->setData(i + 1);
    const QAction *chosen = CPopupMenu::Exec(menu, QCursor::pos());
    switch (chosen ? chosen->data().toInt() : 0) {
    case 1:
        m_splitter->ToggleFirstPane();
        break;
    case 2:
        SaveViewSetting(false);
        break;
    case 3:
        SaveViewSetting(true);
        break;
    case 4:
        if (CKRColorSettings *colors = CKRColorSettings::Instance()) {
            CKRViewPropSheet sheet(*colors, this);
            sheet.SetListWidth(150);
            sheet.exec();
        }
        break;
    default:
        break;
    }
    return 1;
}

// ---- activation -------------------------------------------------------------

void CKRShellView::ActivateView()
{
    // A second activation must not bring back flags saved before a change
    // made while active.
    if (m_active || !m_initialized)
        return;
    m_active = true;
    m_tree->SetAutoRefresh(m_savedTreeAutoRefresh);
    // Changes made while the view was inactive were not followed, so a control that refreshes by
    // itself is brought up to date once.
    if (m_savedTreeAutoRefresh)
        m_tree->RefreshTree();
    m_list->SetAutoRefresh(m_savedListAutoRefresh);
    if (m_savedListAutoRefresh)
        m_list->RefreshItems({});
}

void CKRShellView::DeactivateView()
{
    if (!m_active)
        return;
    m_active = false;
    // Read before it is switched off: ActivateView restores this value, so a control whose refresh
    // was already off stays off.
    m_savedTreeAutoRefresh = m_tree->IsAutoRefresh();
    m_tree->SetAutoRefresh(false);
    m_savedListAutoRefresh = m_list->AutoRefresh();
    m_list->SetAutoRefresh(false);
}

// ---- commands ---------------------------------------------------------------

const QList<QPair<QString, QString>> &CKRShellView::CommandMap()
{
    static const QList<QPair<QString, QString>> map = [] {
        static const char *const pairs[][2] = {
            {"View:SmallIcon", "SmallIcon"},
            {"View:LargeIcon", "LargeIcon"},
            {"View:ExtraLargeIcon", "ExtraLargeIcon"},
            {"View:Thumbnail16", "Thumbnail 16"},
            {"View:Thumbnail32", "Thumbnail 32"},
            {"View:Thumbnail48", "Thumbnail 48"},
            {"View:Thumbnail64", "Thumbnail 64"},
            {"View:Thumbnail96", "Thumbnail 96"},
            {"View:Thumbnail128", "Thumbnail 128"},
            {"View:Thumbnail256", "Thumbnail 256"},
            {"View:ColumnDetails", "ColDetails"},
            {"View:AutoSize", "ColAutoSize"},
            {"View:SelectAll", "SelectAll"},
            {"View:UnselectAll", "UnselectAll"},
            {"View:InvertSelect", "SelectInvert"},
            {"View:CheckAll", "CheckAll"},
            {"View:UncheckAll", "UncheckAll"},
            {"View:CheckToSelect", "CheckSelect"},
            {"View:InvertCheck", "CheckInvert"},
            {"View:Tail", "Tail"},
            {"View:Icon", "Icon"},
            {"View:List", "List"},
            {"View:Details", "Details"},
            {"View:Refresh", "Refresh"},
            {"View:Rename", "Rename"},
            {"View:Undo", "Undo"},
            {"View:Delete", "Delete"},
            {"View:DeleteComplete", "DeleteComplete"},
            {"View:Copy", "Copy"},
            {"View:Cut", "Cut"},
            {"View:Paste", "Paste"},
            {"View:UpOneLevel", "UpOneLevel"},
            {"View:Back", "View:Back"},
            {"View:Forward", "View:Forward"},
            {"View:ToggleTree", "View:ToggleTree"},
            {"View:SaveSetting", "View:SaveSetting"},
            {"View:SaveDefaultSetting", "View:SaveDefaultSetting"},
            {"View:CopyPath", "CopyPath"},
            {"View:Properties", "Property"},
        };
        QList<QPair<QString, QString>> list;
        for (const auto &pair : pairs)
            list.append({QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1])});
        return list;
    }();
    return map;
}

// Exact, case-sensitive match. An empty result means an unknown command, which ExecuteCommand
// answers with 0.
QString CKRShellView::MapCommand(const QString &command)
{
    for (const auto &[key, value] : CommandMap()) {
        if (key == command)
            return value;
    }
    return {};
}

// Expects the mapped name, not the host's. 0 means the command is not the view's own, and
// ExecuteCommand then passes it to the list.
int CKRShellView::RunViewCommand(const QString &command)
{
    if (command == kToggleTree)
        m_splitter->ToggleFirstPane();
    else if (command == kSaveSetting)
        SaveViewSetting(false);
    else if (command == kSaveDefaultSetting)
        SaveViewSetting(true);
    else if (command == kBack)
        HistoryBack();
    else if (command == kForward)
        HistoryForward();
    else
        return 0;
    return 1;
}

int CKRShellView::ExecuteCommand(const QString &command)
{
    const QString mapped = MapCommand(command);
    if (mapped.isEmpty())
        return 0;
    if (RunViewCommand(mapped))
        return 1;
    return m_list->ExecuteCommand(mapped) ? 1 : 0;
}

int CKRShellView::SearchItems(const QStringList &patterns, int mode)
{
    CShellListModel *model = m_list->Model();
    QAbstractItemView *view = m_list->ActiveView();
    QItemSelectionModel *selection = view->selectionModel();
    // One matching pattern is enough; an empty pattern list matches no row.
    const auto matches = [&](int row) {
        const QString name = model->NameText(*model->At(row));
        for (const QString &pattern : patterns) {
            if (CWildcard::Match(pattern, name))
                return true;
        }
        return false;
    };
    const auto rowFlags = QItemSelectionModel::Rows;
    const int rows = model->RowCount();
    switch (mode) {
    case 0: {
        selection->clearSelection();
        // Starts after the focused row and wraps round. With 5 rows and the focus on 3 the order
        // is 4, 0, 1, 2, 3. Without a focused row, row() is -1 and the search starts at 0. In an
        // empty list the loop does not run, so there is no division by zero.
        const int start = view->currentIndex().row() + 1;
        // One round at most, ending on the focused item itself.
        for (int k = 0; k < rows; ++k) {
            const int row = (start + k) % rows;
            if (matches(row)) {
                const QModelIndex index = model->index(row, 0);
                selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | rowFlags);
                view->scrollTo(index);
                break;
            }
        }
        return 1;
    }
    case 1:
        selection->clearSelection();
        // Old check marks go first, so that afterwards the checked rows are exactly the matching
        // ones, the same as the selected ones.
        model->UpdateChecks([](bool) { return false; });
        for (int row = 0; row < rows; ++row) {
            if (!matches(row))
                continue;
            const QModelIndex index = model->index(row, 0);
            selection->select(index, QItemSelectionModel::Select | rowFlags);
            model->setData(index, Qt::Checked, Qt::CheckStateRole);
        }
        return 1;
    case 2:
        m_list->SetFilterPatterns(patterns);
        // Goes to the list directly, because ChangeFolder would return early for the folder
        // already shown. No history entry is made.
        if (m_list->NavigateTo(m_folder))
            SortList();
        return 1;
    case SelectNamesMode:
        m_list->SelectNames(patterns);
        return 1;
    default:
        // Unknown modes search nothing, and the answer is the same.
        return 1;
    }
}
