#include "CBarPropPage.h"

#include "app/CMainFrame.h"
#include "bars/CSearchDlgBar.h"
#include "commands/CPropSheet.h"
#include "favorites/CFavoriteView.h"
#include "panes/CFolderTreeView.h"
#include "platform/CMessageBox.h"
#include "platform/CSettingsLocation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QStringList PlaceTexts(const QString &pane)
{
    return {pane + QStringLiteral("に表示しない"), pane + QStringLiteral("の上に表示"),
        pane + QStringLiteral("の下表示"), pane + QStringLiteral("の左に表示"),
        pane + QStringLiteral("の右に表示")};
}

QComboBox *NewPlaceBox(const QString &pane, int place)
{
    auto *box = new QComboBox;
    box->addItems(PlaceTexts(pane));
    box->setCurrentIndex(place >= 0 && place < box->count() ? place : -1);
    return box;
}

QGroupBox *NewGroup(const QString &title, QWidget *content)
{
    auto *group = new QGroupBox(title);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}
} // namespace

CBarPropPage::CBarPropPage(QWidget *parent)
    : QWidget(parent)
    , m_loadDefault(new QCheckBox(QStringLiteral("起動時に、デフォルトの設定を履歴に読み込む")))
    , m_clearHistory(new QPushButton(QStringLiteral("履歴を削除")))
    , m_storeDefault(new QPushButton(QStringLiteral("現在の履歴をデフォルトに設定")))
{
    setWindowTitle(QStringLiteral("各種バー"));
    CMainFrame *frame = CPropSheet::Frame(this);
    const CFrameSettings defaults;
    const CFrameSettings &s = frame ? frame->FrameSettings() : defaults;
    if (frame && frame->SearchBar())
        m_loadDefault->setChecked(frame->SearchBar()->UsesDefaultHistory());
    m_driveBar = NewPlaceBox(QStringLiteral("フォルダーウィンドウ"), s.m_folderDriveBar);
    m_launcherBar = NewPlaceBox(QStringLiteral("お気に入りウィンドウ"), s.m_favoriteLauncherBar);

    auto *search = new QWidget;
    auto *searchLayout = new QVBoxLayout(search);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(m_loadDefault);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clearHistory);
    buttons->addWidget(m_storeDefault);
    buttons->addStretch(1);
    searchLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NewGroup(QStringLiteral("検索バー"), search));
    layout->addWidget(NewGroup(QStringLiteral("ドライブバー"), m_driveBar));
    layout->addWidget(NewGroup(QStringLiteral("ランチャーバー"), m_launcherBar));
    layout->addStretch(1);

    connect(m_loadDefault, &QCheckBox::toggled, this, &CBarPropPage::SetLoadDefaultHistory);
    connect(m_clearHistory, &QPushButton::clicked, this, &CBarPropPage::ClearHistory);
    connect(m_storeDefault, &QPushButton::clicked, this, &CBarPropPage::StoreHistoryAsDefault);
    connect(m_driveBar, &QComboBox::activated, this, &CBarPropPage::SetDriveBarPlace);
    connect(m_launcherBar, &QComboBox::activated, this, &CBarPropPage::SetLauncherBarPlace);
}

void CBarPropPage::SetLoadDefaultHistory(bool on)
{
    CMainFrame *frame = CPropSheet::Frame(this);
    if (frame && frame->SearchBar())
        frame->SearchBar()->SetUseDefaultHistory(on);
}

void CBarPropPage::ClearHistory()
{
    CMainFrame *frame = CPropSheet::Frame(this);
    if (frame && frame->SearchBar())
        frame->SearchBar()->ClearHistory();
}

void CBarPropPage::StoreHistoryAsDefault()
{
    CMainFrame *frame = CPropSheet::Frame(this);
    const QString path = CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
    if (frame && frame->SearchBar() && !frame->SearchBar()->StoreHistoryAsDefault(path))
        CMessageBox::Show(
            this, QStringLiteral("履歴をデフォルトに設定できませんでした。\n") + path);
}

void CBarPropPage::SetDriveBarPlace(int place)
{
    CMainFrame *frame = CPropSheet::Frame(this);
    if (!frame)
        return;
    frame->FrameSettings().m_folderDriveBar = place;
    if (CFolderTreeView *pane = frame->FolderTree())
        pane->SetDriveBarPosition(place);
}

void CBarPropPage::SetLauncherBarPlace(int place)
{
    CMainFrame *frame = CPropSheet::Frame(this);
    if (!frame)
        return;
    frame->FrameSettings().m_favoriteLauncherBar = place;
    if (auto *pane = qobject_cast<CFavoriteView *>(frame->Pane(CFavoriteView::Id)))
        pane->SetLauncherPosition(place);
}
