/*
 * Builds the main window and connects its parts. The constructor makes the tabs, commands,
 * favourites and gestures; Create then loads plug-ins and settings and builds menu, bars and
 * panes. ApplySettings puts the loaded values to work and needs a finished Create. Requests from
 * the menu and the status bar meet in OnCommand, which offers an id to one owner after another.
 * Closing runs the saving once, and the destructor takes the views down before the plug-ins.
 */
#include "CMainFrame.h"

#include "bars/CCommandToolBar.h"
#include "bars/CFavoriteBar.h"
#include "bars/CLauncherBar.h"
#include "bars/CMFCStatusBarEx.h"
#include "bars/CSpecialFoldersBar.h"
#include "commands/CToolCommandManager.h"

#include "app/CSettingsStore.h"
#include "bars/CDriveBar.h"
#include "platform/CIniFile.h"
#include "platform/CKeyMap.h"
#include "platform/CMessageBox.h"
#include "platform/CSettingsLocation.h"

#include "app/CBarsMenu.h"
#include "app/CFolderOptionsDlg.h"
#include "app/CFrameCommands.h"
#include "app/CFrameGestures.h"
#include "app/CFramePreTranslate.h"
#include "app/CItemBarsStore.h"
#include "app/CKestruneApp.h"
#include "app/CLastRun.h"
#include "app/CMainMenu.h"
#include "app/COpenItems.h"
#include "app/CProgramArt.h"
#include "app/CWindowLayout.h"
#include "bars/CAddressDlgBar.h"
#include "bars/CBarShortcuts.h"
#include "bars/CSearchDlgBar.h"
#include "commands/CPropSheet.h"
#include "favorites/CFavoriteManager.h"
#include "favorites/CFavoriteView.h"
#include "favorites/CFrameFavorites.h"
#include "panes/CFolderTreeCtrl.h"
#include "panes/CFolderTreeView.h"
#include "panes/CPropertyView.h"
#include "platform/CAfterFirstPaint.h"
#include "platform/CApplicationLook.h"
#include "platform/CNetworkMountDialogs.h"
#include "platform/CProfile.h"
#include "platform/CRegisteredMessage.h"
#include "platform/CSingleInstance.h"
#include "shellkit/CPluginView.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CShellSettings.h"
#include "shellkit/core/ShellDefs.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

Q_LOGGING_CATEGORY(lcOpenFolder, "kr.frame.openfolder", QtWarningMsg)

namespace {
// What Instance returns. Create sets it once the settings folder is ready, and the destructor
// clears it after the views are gone, so code that runs outside that span gets null.
CMainFrame *g_mainFrame = nullptr;

const char *const kSettingsFolderFailed = "ユーザー設定を初期化することができませんでした。\n\nUAC"
                                          "（ユーザーアカウント制御）の問題の可能性が"
                                          "あります。\n「インストールフォルダーを変更して実行する」"
                                          "\n「UAC（ユーザーアカウント制御）を無効にして"
                                          "実行する」\nなどが処置が必要です。";
} // namespace

CMainFrame::CMainFrame() : CMainFrame(nullptr)
{ }

CMainFrame::CMainFrame(CViewFactory *viewFactory)
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Kestrune"));
    setWindowIcon(CProgramArt::ProgramIcon());
    m_applicationLook = CApplicationLook::ReadStored();
    // The frame's own factory serves when the caller gives none. The settings object still holds
    // its defaults here; LoadFrameSettings fills the same object later.
    m_tabs = new CFrameTabs(viewFactory ? viewFactory : &m_viewFactory, &m_frameSettings, this);
    // Folders that the tabs want opened come through the frame's OpenFolder, so they too cause the
    // OpenFolderRequested signal and the log line.
    m_tabs->SetOpenEntry(
        [this](const CItemIdList &item, const QString &tabName, bool activate, bool newGroup,
            CViewPlugin *plugin) { return OpenFolder(item, tabName, activate, newGroup, plugin); });
    connect(m_tabs, &CFrameTabs::ActiveFolderChanged, this, &CMainFrame::UpdateTitle);
    m_lastRun = new CLastRun(this);
    m_commands = std::make_unique<CFrameCommands>(m_tabs, this);
    // The entries of m_stores are plain pointers to objects that other members of the frame own.
    // The loops that load and save test each one for null; the bars entry is filled only in
    // CreateBarsAndPanes.
    m_stores.keyBindings = m_commands.get();
    m_favorites = new CFrameFavorites(m_tabs, this);
    m_stores.favorites = &m_favorites->Store();
    m_toolCommands = std::make_unique<CToolCommandManager>();
    m_stores.toolCommands = m_toolCommands.get();
    m_gestures = new CFrameGestures(this);
    m_stores.gestures = &m_gestures->Settings();
    m_preTranslate = std::make_unique<CFramePreTranslate>(this);
    // Asked again for each title. Without an active view it gives no folder, and the title is then
    // the bare program name.
    m_activeFolder = [this]() -> std::optional<CItemIdList> {
        if (CPluginView *view = m_tabs ? m_tabs->ActiveView() : nullptr)
            return view->GetFolder();
        return std::nullopt;
    };
}

CMainFrame::~CMainFrame()
{
    // Views call the host while they go, so they go while the frame is still
    // the main window; the plug-ins are unloaded only after that. The group
    // tabs go first, so no tab switches while their views go.
    m_tabs->Shutdown();
    m_plugins.DestroyViews();
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
    m_plugins.UnloadAll();
}

CMainFrame *CMainFrame::Instance()
{
    return g_mainFrame;
}

bool CMainFrame::Create()
{
    // Tested before anything is built. On failure the frame has not become the instance, and
    // CKestruneApp::Run deletes it and ends with code 1.
    if (CSettingsLocation::PrepareSettingsFolder() == CSettingsLocation::PrepareResult::Failed) {
        CMessageBox::Show(nullptr, QString::fromUtf8(kSettingsFolderFailed), QMessageBox::Ok,
            QMessageBox::Critical);
        return false;
    }
    g_mainFrame = this;
    // A failed scan is reported but does not stop the start. The catalogue below is built from the
    // scanned plug-ins, so it has to come after.
    if (!m_plugins.ScanPlugins())
        CMessageBox::Show(
            nullptr, QStringLiteral("プラグインをロードできませんでした。\n"), QMessageBox::Ok);
    m_commands->BuildCatalogue(m_plugins);
    LoadFrameSettings();
    // The menu does not exist yet, so this call cannot set its check mark; SetLookChecked does
    // that once the menu is made.
    SetApplicationLook(m_applicationLook);
    setCentralWidget(m_tabs->Area());
    menuBar()->setObjectName(QStringLiteral("59398"));
    m_menu = new CMainMenu(menuBar(), this);
    connect(m_menu, &CMainMenu::CommandTriggered, this, &CMainFrame::OnCommand);
    m_favorites->SetMenu(m_menu);
    m_menu->SetLookChecked(m_applicationLook);
    // Commands whose owners are not built yet stay visible but disabled.
    for (int id : {139})
        m_menu->Action(id)->setEnabled(false);
    // The enabled states are worked out at each opening of the menu, so nothing has to follow the
    // views and groups in between.
    connect(m_menu->Menu(QString::fromUtf8("お気に入り(&A)")), &QMenu::aboutToShow, this, [this] {
        m_menu->Action(40100)->setEnabled(m_tabs->ActiveView() != nullptr);
        m_menu->Action(40101)->setEnabled(m_tabs->ActiveGroup() != nullptr);
    });
    connect(m_menu->Menu(QString::fromUtf8("表示(&W)")), &QMenu::aboutToShow, this, [this] {
        m_menu->Action(230)->setChecked(ToolBar(230)->isVisible());
        m_menu->Action(231)->setChecked(ToolBar(231)->isVisible());
        m_menu->Action(59393)->setChecked(statusBar()->isVisible());
    });
    ConnectMenuToTabs();
    m_lastRun->ConnectMenu(m_menu);
    CreateBarsAndPanes();
    m_specialFoldersBar->Fill();
    // The bars do not exist yet when LoadFrameSettings runs, so their store is not in its loop and
    // loads here.
    m_itemBars->LoadSettings();
    connect(
        m_lastRun, &CLastRun::SaveLayoutChanged, m_statusBar, &CMFCStatusBarEx::SetSaveLayoutTip);
    // Comes before the restore, so that a saved layout has the last word on the size.
    resize(1024, 700);
    // The layout the last run saved, once every bar and pane exists.
    CWindowLayout::Restore(this);
    UpdateTitle();
    return true;
}

void CMainFrame::ConnectMenuToTabs()
{
    CGroupTabArea *area = m_tabs->Area();
    // Both lists are given as functions, so they show the tabs as they are at the moment of the
    // call. A group entry carries the page itself, which OnCommand checks against the tab area
    // before using it. Without an active strip the folder list is empty.
    m_menu->groupTabs = [area] {
        QList<CMainMenu::GroupTabEntry> entries;
        const QWidget *active = area->ActivePage();
        for (QWidget *page : area->Pages())
            entries.append({area->Label(page), page, page == active});
        return entries;
    };
    m_menu->folderTabs = [this] {
        QList<CMainMenu::FolderTabEntry> entries;
        if (const CViewTabCtrl *strip = m_tabs->ActiveStrip()) {
            for (int i = 0; i < strip->GetTabsNum(); ++i)
                entries.append({strip->GetTabLabel(i), i == strip->GetActiveTab()});
        }
        return entries;
    };
    // The tab menus come and go with the group tabs.
    const auto updateShown = [this, area] { m_menu->SetGroupTabsShown(!area->Pages().isEmpty()); };
    connect(area, &CGroupTabArea::ActivePageChanged, this, updateShown);
    connect(m_tabs, &CFrameTabs::ActiveFolderChanged, this, updateShown);
}

void CMainFrame::LoadFrameSettings()
{
    for (CSettingsStore *store :
        {m_stores.gestures, m_stores.favorites, m_stores.keyBindings, m_stores.toolCommands}) {
        if (store)
            store->LoadSettings();
    }
    m_frameSettings.Load(CIniFile(CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"))));
    // Where the desktop has a shared setting for hidden files, the value from the file is not
    // applied. SaveFrameSettings uses the same test and then writes that value back as it was
    // loaded.
    if (!CShellSettings::UsesDesktopShowHidden())
        CShellSettings::SetShowAllObjects(m_frameSettings.m_showAllObjects != 0);
    CShellSettings::SetShowInfoTip(m_frameSettings.m_showInfoTip != 0);
}

bool CMainFrame::SaveFrameSettings()
{
    bool ok = true;
    // SaveSettings stands before ok, so each store is saved even when an earlier one failed. If
    // the favourites fail, the key bindings are still written and the result stays false.
    for (CSettingsStore *store : {m_stores.favorites, m_stores.keyBindings, m_stores.toolCommands,
             m_stores.gestures, m_stores.bars}) {
        if (store)
            ok = store->SaveSettings() && ok;
    }
    // These values may have changed during the run, so they are fetched from where they live
    // before the frame's copy is written. Without a folder tree its value stays as loaded.
    if (!CShellSettings::UsesDesktopShowHidden())
        m_frameSettings.m_showAllObjects = CShellSettings::ShowAllObjects() ? 1 : 0;
    m_frameSettings.m_showInfoTip = CShellSettings::ShowInfoTip() ? 1 : 0;
    if (m_folderTree)
        m_frameSettings.m_folderShowButton = m_folderTree->Tree()->IsShowButtons() ? 1 : 0;
    // Re-read the file so sections other owners wrote since start-up survive.
    CIniFile ini;
    const QString path = CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
    // The chain stops at the first failure, so a file that cannot be read is not overwritten. The
    // last ok still holds the result of the stores: the frame's keys are written even if a store
    // failed, but the answer is false. The load must come after the stores, because the store of
    // the bars writes to this same file and an earlier copy would put the old contents back.
    ok = ini.Load(path) && m_frameSettings.Save(ini)
        && (!m_searchBar || m_searchBar->SaveSettings(ini)) && ini.Save() && ok;
    return ok;
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (!m_settingsSaved) {
        // Set before the work begins, because the boxes below run event loops. A second close that
        // arrives meanwhile, such as one from a signal, skips the saving, releases the instance
        // and is accepted.
        m_settingsSaved = true;
        // The question about the layout is asked in here, so the settings are written only after
        // it has been answered.
        m_lastRun->OnClose();
        if (SaveFrameSettings()) {
        } else if (m_closingFromSignal) {
            qWarning().noquote() << "Kestrune: the settings could not be saved in"
                                 << CSettingsLocation::SettingsFolder();
        } else {
            CMessageBox::Show(this,
                QStringLiteral("設定を保存できませんでした。\n")
                    + CSettingsLocation::SettingsFolder());
        }
    }
    // Later starts run on their own from here on.
    if (m_singleInstance)
        m_singleInstance->Release();
    event->accept();
}

void CMainFrame::CloseFromSignal()
{
    // Goes up before the box is closed, since the code waiting for that box may read it on return:
    // CLastRun::OnClose then keeps the layout, whatever the answer was.
    m_closingFromSignal = true;
    // The box of a failed save at a user's close waits in our closeEvent.
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    close();
}

void CMainFrame::CreateBarsAndPanes()
{
    m_statusBar = new CMFCStatusBarEx(this);
    setStatusBar(m_statusBar);
    connect(m_statusBar, &CMFCStatusBarEx::PaneCommand, this, &CMainFrame::OnCommand);
    struct Bar
    {
        int id;
        const char *caption;
    };
    // Creation order of the bars; their contents come with their own owners.
    for (const Bar &bar :
        {Bar{59402, "ドライブ バー"}, Bar{59403, "フォルダ バー"}, Bar{59404, "お気に入り バー"},
            Bar{59405, "ツール バー"}, Bar{59406, "ランチャー バー"}}) {
        // Bars with a class of their own are made in the branches. 59402 falls to the last one, a
        // plain bar that only holds the place until CDriveBar::TakePlace below. Each bar is hidden
        // at first, and later lines show some of them.
        QToolBar *toolBar = nullptr;
        if (bar.id == 59403) {
            m_specialFoldersBar = new CSpecialFoldersBar(m_tabs, this);
            toolBar = m_specialFoldersBar;
            addToolBar(toolBar);
        } else if (bar.id == 59404) {
            toolBar = m_favoriteBar = new CFavoriteBar(m_tabs, this);
            addToolBar(toolBar);
        } else if (bar.id == 59405) {
            toolBar = m_commandToolBar = new CCommandToolBar(this);
            m_commandToolBar->SetRunner(
                [this](const QStringList &commands) { return RunCommandList(commands); });
            addToolBar(toolBar);
        } else if (bar.id == 59406) {
            toolBar = m_launcherBar = new CLauncherBar(true, this);
            addToolBar(toolBar);
        } else {
            toolBar = addToolBar(QString::fromUtf8(bar.caption));
            // ToolBar(id) finds a bar by this name, so it must be the id in decimal digits.
            toolBar->setObjectName(QString::number(bar.id));
        }
        toolBar->hide();
    }
    // Takes the pointers of both bars and so has to follow the loop. Through m_stores.bars it
    // takes part in each later SaveFrameSettings.
    m_itemBars = std::make_unique<CItemBarsStore>(m_favoriteBar, m_launcherBar);
    m_stores.bars = m_itemBars.get();
    CDriveBar::TakePlace(ToolBar(59402), m_tabs)->show();
    // Docked in the order drive, folders, favourites, launcher, tool bar.
    insertToolBar(m_commandToolBar, m_launcherBar);
    for (QToolBar *docked : {static_cast<QToolBar *>(m_favoriteBar),
             static_cast<QToolBar *>(m_commandToolBar), static_cast<QToolBar *>(m_launcherBar)})
        docked->show();
    // One tabbed pane at the left edge: お気に入り | フォルダー | プロパティ,
    // with フォルダー in front.
    auto *folderTree = new CFolderTreeView(m_tabs, this);
    m_folderTree = folderTree;
    // The pane's drive bar waits for the first paint, as the drives may be slow.
    CAfterFirstPaint::Run(this, [folderTree] { folderTree->CreateDriveBar(); });
    auto *favorites = new CFavoriteView(this);
    auto *property = new CPropertyView(this);
    m_favorites->SetPane(favorites);
    addDockWidget(Qt::LeftDockWidgetArea, folderTree);
    addDockWidget(Qt::LeftDockWidgetArea, favorites);
    // The second pane becomes a tab behind or beside the first, so the two calls give the order
    // favourites, folders, properties. The raise below then picks the one in front.
    tabifyDockWidget(favorites, folderTree);
    tabifyDockWidget(folderTree, property);
    // The pages read the frame's values as they are now, after loading.
    m_propSheet = new CPropSheet(nullptr, 150);
    m_propSheet->AddFramePages();
    property->SetSheet(m_propSheet);
    folderTree->raise();
    resizeDocks({folderTree}, {200}, Qt::Horizontal);
    addToolBarBreak();
    for (const Bar &band : {Bar{230, "アドレス"}, Bar{231, "検索"}}) {
        // A row each: both boxes want the window's width.
        if (band.id == 231)
            addToolBarBreak();
        QToolBar *toolBar = addToolBar(QString::fromUtf8(band.caption));
        toolBar->setObjectName(QString::number(band.id));
        toolBar->hide();
    }
    m_addressBar = new CAddressDlgBar(m_tabs);
    m_searchBar = new CSearchDlgBar(m_tabs);
    // addWidget makes the box a child of the tool bar, which owns it from here on.
    ToolBar(230)->addWidget(m_addressBar);
    ToolBar(231)->addWidget(m_searchBar);
    m_addressBar->Create();
    m_searchBar->Create();
    m_searchBar->LoadSettings(
        CIniFile(CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"))));
    m_barShortcuts = std::make_unique<CBarShortcuts>(this, m_addressBar, m_searchBar, m_tabs);
    // A key the user bound runs the binding instead.
    m_barShortcuts->SetUserBinding([this](const CKeyTranslator::Key &key) {
        // Builds the key string in the same way as CFramePreTranslate, so both stages recognise a
        // binding alike.
        return m_commands->KeyCommands().IsBound(
            CKeyMap().GetKeyString(key.virtualKey, key.shift, key.ctrl, key.alt));
    });
}

void CMainFrame::FillCommandToolBar()
{
    m_commandToolBar->FillCommandToolBar(*m_toolCommands);
}

QLabel *CMainFrame::StatusPane(int index) const
{
    return m_statusBar->TextPane(index);
}

QToolBar *CMainFrame::ToolBar(int id) const
{
    // Looks at direct children only, so a tool bar inside a pane is not taken for one of the
    // frame's own. Gives null when no bar has that name, so callers that use the result unchecked
    // depend on CreateBarsAndPanes having run.
    return findChild<QToolBar *>(QString::number(id), Qt::FindDirectChildrenOnly);
}

QDockWidget *CMainFrame::Pane(int id) const
{
    // A floating pane remains a child of the frame and is still found. Gives null for an id
    // without a pane.
    return findChild<QDockWidget *>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CMainFrame::ApplySettings()
{
    // Nonzero puts the tabs of panes that share a place above them, and zero puts them below.
    setTabPosition(Qt::AllDockWidgetAreas,
        m_frameSettings.m_dockingWindowTop ? QTabWidget::North : QTabWidget::South);
    if (m_folderTree) {
        m_folderTree->SetDriveBarPosition(m_frameSettings.m_folderDriveBar);
        m_folderTree->Tree()->SetShowButtons(m_frameSettings.m_folderShowButton != 0);
    }
    FillCommandToolBar();
    // Favourites, panes, bars and gestures are filled here by their owners.
    if (auto *favorites = qobject_cast<CFavoriteView *>(Pane(CFavoriteView::Id))) {
        // The pane's read-only copy of the launcher bar, as read at start-up.
        if (!favorites->LauncherBar() && m_launcherBar) {
            // Made on the first call only; a later ApplySettings finds the bar in place and leaves
            // its contents alone.
            auto *launcher = new CLauncherBar(false);
            launcher->Fill(m_launcherBar->Paths());
            favorites->SetLauncherBar(launcher);
        }
        favorites->SetLauncherPosition(m_frameSettings.m_favoriteLauncherBar);
    }
    m_favorites->ApplySettings();
    update();
}

QMenu *CMainFrame::createPopupMenu()
{
    return CBarsMenu::Create(this);
}

bool CMainFrame::event(QEvent *event)
{
    // Registered under the name that CKestruneApp::Run uses for sending, so both sides agree on
    // the type. Being static, it is looked up once.
    static const QEvent::Type addView
        = CRegisteredMessage::Register(QStringLiteral("UWM_KESTRUNE_ADDVIEW"));
    if (event->type() == addView) {
        OnAddView();
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::OnAddView()
{
    // Copied under the mapping lock first; opening may take its time.
    const QStringList paths = m_singleInstance ? m_singleInstance->ReadHandOver() : QStringList();
    // Done even when no folder was handed over, so starting the program again without folders also
    // brings up the running window.
    COpenItems::BringForward(this);
    OpenFolderPaths(paths);
}

void CMainFrame::OpenFolderPaths(const QStringList &paths)
{
    COpenItems::Show(this, paths, COpenItems::Mode::Folders);
}

int CMainFrame::OpenFolder(const CItemIdList &item, const QString &tabName, bool activate,
    bool newGroup, CViewPlugin *plugin)
{
    // Emitted before the opening, so listeners hear of requests that fail as well. The return
    // value is the answer of the tabs.
    Q_EMIT OpenFolderRequested({item, tabName, activate, newGroup, plugin});
    const int opened = m_tabs->OpenFolder(item, tabName, activate, newGroup, plugin);
    qCInfo(lcOpenFolder).noquote().nospace()
        << "open-folder " << CShellNamespace::ParsingName(item) << " activate=" << int(activate)
        << " newGroup=" << int(newGroup) << " opened=" << opened;
    return opened;
}

int CMainFrame::OpenFolderByModifierKeys(
    const QString &tabName, const CItemIdList &item, Qt::KeyboardModifiers keys, bool force)
{
    return m_tabs->OpenByModifierKeys(tabName, item, this, force, keys);
}

QString CMainFrame::ComposeTitle(const QString &folderPath)
{
    const QString name = QStringLiteral("Kestrune");
    if (folderPath.isEmpty())
        return name;
    // The folder /srv/a gives "[ /srv/a ] - Kestrune". One arg call fills both places at once, so
    // a "%2" in a folder name stays as it is.
    return QStringLiteral("[ %1 ] - %2").arg(folderPath, name);
}

void CMainFrame::UpdateTitle()
{
    QString path;
    if (m_activeFolder) {
        if (const std::optional<CItemIdList> folder = m_activeFolder())
            path = CShellNamespace::DisplayName(*folder, SHGDN_FORADDRESSBAR | SHGDN_FORPARSING);
    }
    // Qt hides "[*]" in titles (the modified mark); doubled it shows once.
    setWindowTitle(ComposeTitle(path).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    // The signal of the tabs is connected in the constructor, before the address bar exists, hence
    // the null test. An empty path is not passed on, so the bar keeps what it showed.
    if (m_addressBar && !path.isEmpty())
        m_addressBar->ShowCurrentFolder(path);
}

int CMainFrame::DispatchCommand(const QString &command)
{
    return m_commands->DispatchCommand(command);
}

bool CMainFrame::RunKeyString(const QString &key)
{
    return m_commands->RunKeyString(key);
}

bool CMainFrame::RunCommandList(const QStringList &commands)
{
    return m_commands->RunCommandList(commands);
}

bool CMainFrame::PreTranslate(QObject *watched, QEvent *event)
{
    // The shortcuts of the address and search bars come first, and what they do not take goes on
    // to the general stage. Both event types are QKeyEvent objects, which makes the cast valid.
    // The member is set late in Create, while events may arrive earlier.
    if (m_barShortcuts
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && m_barShortcuts->Filter(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return m_preTranslate->Filter(watched, event);
}

void CMainFrame::SetApplicationLook(int id)
{
    // Override cursors stack in Qt, so this call needs the restore at the end; a return added in
    // between would leave the wait cursor up. The look is stored at once and does not wait for the
    // saving at exit.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_applicationLook = id;
    CApplicationLook::Apply(id);
    if (m_menu)
        m_menu->SetLookChecked(id);
    update();
    CApplicationLook::WriteStored(id);
    QGuiApplication::restoreOverrideCursor();
}

void CMainFrame::ShowSettingsSheet()
{
    QDockWidget *pane = Pane(CPropertyView::Id);
    pane->show();
    pane->raise();
    // The folder pane's width leaves the pages no room; the view keeps a
    // quarter of the window.
    const int wanted = qMin(m_propSheet->sizeHint().width() + 8, width() * 3 / 4);
    // In a window 1024 wide, a sheet that asks for 900 wants the smaller of 908 and 768, so 768. A
    // pane that is already wider keeps its width.
    if (pane->width() < wanted)
        resizeDocks({pane}, {wanted}, Qt::Horizontal);
    m_propSheet->NavigationList()->setFocus();
    qCInfo(lcSheet) << "settings sheet shown";
}

void CMainFrame::SaveSettingsNow()
{
    if (!SaveFrameSettings())
        CMessageBox::Show(this,
            QStringLiteral("設定を保存できませんでした。\n") + CSettingsLocation::SettingsFolder());
}

void CMainFrame::OpenWebPage()
{
    const QString address = CProfile::ReadString(QStringLiteral("Help"), QStringLiteral("WebPage"),
        QString(), CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini")));
    // QUrl keeps the scheme in lower case, so an address typed with HTTPS also passes the test
    // below. The empty address is tested first, because it would count as invalid and get the
    // wrong message.
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty()) {
        CMessageBox::Show(this,
            QStringLiteral("ウェブページのアドレスが設定されていません。\n\nKestrune.ini の "
                           "[Help] セクションに WebPage=アドレス を設定してください。"));
    } else if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        // Only web addresses: the setting must not start arbitrary handlers.
        CMessageBox::Show(
            this, QStringLiteral("ウェブページのアドレスが正しくありません。\n\n") + address);
    } else if (!QDesktopServices::openUrl(url)) {
        CMessageBox::Show(this, QStringLiteral("ウェブページを開けませんでした。\n\n") + address);
    }
}

void CMainFrame::OpenNetworkDrive()
{
    // The answer comes through a callback, so the frame is held by a guarded pointer and an answer
    // after its end does nothing. A uri that gives no item opens nothing either, and the modifier
    // keys are read when the answer arrives.
    QPointer<CMainFrame> self(this);
    CNetworkMountDialogs::Connect(this, [self](const QString &uri) {
        if (!self)
            return;
        if (const std::optional<CItemIdList> item = CShellNamespace::PathToItem(uri))
            self->OpenFolderByModifierKeys(
                QString(), *item, QGuiApplication::keyboardModifiers(), true);
    });
}

void CMainFrame::CloseNetworkDrive()
{
    CNetworkMountDialogs::Disconnect(this);
}

// The first owner that knows the id takes it and the rest are not asked, so the order counts
// wherever two would claim the same id. Commands and favourites come first, then the ranges of the
// menu lists, CLastRun and the looks, and the fixed ids last.
void CMainFrame::OnCommand(int id)
{
    // A folder text that names no item opens nothing. The modifier keys held at this moment are
    // passed on with the folder.
    const auto openFolderText = [this](const QString &folder) {
        if (const std::optional<CItemIdList> item
            = CShellNamespace::PathToItem(QDir::cleanPath(folder)))
            OpenFolderByModifierKeys(QString(), *item, QGuiApplication::keyboardModifiers(), true);
    };
    if (m_commands->OnMenuCommand(id) || m_favorites->OnMenuCommand(id))
        return;
    if (id >= CMainMenu::SpecialFirst && id <= CMainMenu::SpecialLast) {
        if (const std::optional<CItemIdList> item = m_menu->SpecialFolderFor(id))
            OpenFolderByModifierKeys(QString(), *item, QGuiApplication::keyboardModifiers(), true);
        return;
    }
    if (id >= CMainMenu::GroupListFirst && id <= CMainMenu::GroupListLast) {
        // The group tab may have gone since the menu was built.
        QWidget *page = m_menu->GroupTabFor(id);
        if (auto *group = qobject_cast<CViewTabFrame *>(page);
            group && m_tabs->Area()->Contains(group))
            m_tabs->ActivateGroup(group);
        return;
    }
    if (id >= CMainMenu::FolderTabListFirst && id <= CMainMenu::FolderTabListLast) {
        // An index of -1 means that the id stands for no folder tab, and then nothing is switched.
        const int index = m_menu->FolderTabFor(id);
        if (CViewTabCtrl *strip = m_tabs->ActiveStrip(); strip && index != -1)
            strip->SetActiveTab(index);
        return;
    }
    if (m_lastRun->OnCommand(id))
        return;
    if (id >= CApplicationLook::First && id <= CApplicationLook::Last) {
        SetApplicationLook(id);
        return;
    }
    switch (id) {
    case 57665:
        // Goes through closeEvent, so leaving by the menu saves just as closing the window does.
        close();
        break;
    case 41034:
        SaveSettingsNow();
        break;
    case 40403:
        openFolderText(CSettingsLocation::ProgramFolder());
        break;
    case 40404:
        openFolderText(CSettingsLocation::SettingsFolder());
        break;
    case 40400:
        CFolderOptionsDlg(this).exec();
        break;
    case 40402:
        ShowSettingsSheet();
        break;
    case 40405:
        OpenNetworkDrive();
        break;
    case 40406:
        CloseNetworkDrive();
        break;
    case 41000:
    case 105:
        OpenWebPage();
        break;
    case 102:
    case 103:
    case 104:
        break;
    case 106:
        // Buttons 106, 107 and 109 send the matching menu id through OnCommand once more. CLastRun
        // knows those ids, so the call does not come back to this switch with the button's own id.
        OnCommand(41021);
        break;
    case 107:
        OnCommand(41024);
        break;
    case 108:
        // Unlike 40403, this does not look at the modifier keys: the program folder is requested
        // in a new group tab and made active.
        if (const std::optional<CItemIdList> item
            = CShellNamespace::PathToItem(QDir::cleanPath(CSettingsLocation::ProgramFolder())))
            OpenFolder(*item, QString(), true, true);
        break;
    case 109:
        OnCommand(41027);
        break;
    case 230:
    case 231:
        ToolBar(id)->setVisible(!ToolBar(id)->isVisible());
        break;
    case 40401:
        // The bar is shown first, because a box on a hidden bar cannot take key input.
        ToolBar(231)->show();
        m_searchBar->FocusEdit();
        break;
    case 59393:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    // If the process runs some other application class, the cast gives null and the id is dropped.
    default:
        // The application object's commands (About, new group tab).
        if (auto *app = qobject_cast<CKestruneApp *>(QCoreApplication::instance()))
            app->OnCommand(id, this);
        break;
    }
}
