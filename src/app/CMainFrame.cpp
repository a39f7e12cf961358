#include "CMainFrame.h"

#include "app/CSettingsStore.h"
#include "platform/CIniFile.h"
#include "platform/CMessageBox.h"
#include "platform/CSettingsLocation.h"

#include <QCloseEvent>

namespace {
CMainFrame *g_mainFrame = nullptr;

const char *const kSettingsFolderFailed
    = "ユーザー設定を初期化することができませんでした。\n\nUAC（ユーザーアカウント制御）の問題の可能性が"
      "あります。\n「インストールフォルダーを変更して実行する」\n「UAC（ユーザーアカウント制御）を無効にして"
      "実行する」\nなどが処置が必要です。";
} // namespace

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Kestrune"));
}

CMainFrame::~CMainFrame()
{
    // Views call the host while they go, so they go while the frame is still
    // the main window; the plug-ins are unloaded only after that.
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
    if (CSettingsLocation::PrepareSettingsFolder() == CSettingsLocation::PrepareResult::Failed) {
        CMessageBox::Show(nullptr, QString::fromUtf8(kSettingsFolderFailed), QMessageBox::Ok,
                          QMessageBox::Critical);
        return false;
    }
    g_mainFrame = this;
    if (!m_plugins.ScanPlugins())
        CMessageBox::Show(nullptr, QStringLiteral("プラグインをロードできませんでした。\n"),
                          QMessageBox::Ok);
    LoadFrameSettings();
    resize(1024, 700);
    return true;
}

void CMainFrame::LoadFrameSettings()
{
    for (CSettingsStore *store :
         {m_stores.gestures, m_stores.favorites, m_stores.keyBindings, m_stores.toolCommands}) {
        if (store)
            store->LoadSettings();
    }
    m_frameSettings.Load(CIniFile(CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"))));
}

bool CMainFrame::SaveFrameSettings()
{
    bool ok = true;
    for (CSettingsStore *store : {m_stores.favorites, m_stores.keyBindings, m_stores.toolCommands,
                                  m_stores.gestures, m_stores.bars}) {
        if (store)
            ok = store->SaveSettings() && ok;
    }
    // Re-read the file so sections other owners wrote since start-up survive.
    CIniFile ini;
    const QString path = CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
    ok = ini.Load(path) && m_frameSettings.Save(ini) && ini.Save() && ok;
    return ok;
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (!m_settingsSaved) {
        m_settingsSaved = true;
        if (!SaveFrameSettings())
            CMessageBox::Show(this, QStringLiteral("設定を保存できませんでした。\n")
                                  + CSettingsLocation::SettingsFolder());
    }
    event->accept();
}
