#include "CBasicPropPage.h"

#include "app/CMainFrame.h"
#include "commands/CPropSheet.h"
#include "platform/CColorButton.h"
#include "platform/CMessageBox.h"
#include "platform/CProfile.h"
#include "platform/CPropertyGrid.h"
#include "platform/CSettingsLocation.h"
#include "tabs/CFrameTabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const kColorNames[] = {"フォルダータブ　テキスト(アクティブ)",
    "フォルダータブ　背景(アクティブ)", "フォルダータブ　テキスト", "フォルダータブ　背景",
    "グループタブ　背景", "グループタブ　テキスト"};
const char *const kPlaceNames[] = {"ドッキングウィンドウタブ", "グループタブ", "フォルダータブ"};

QCheckBox *NewCheck(const char *text)
{
    return new QCheckBox(QString::fromUtf8(text));
}
} // namespace

CBasicPropPage::CBasicPropPage(QWidget *parent)
    : QWidget(parent)
    , m_singleton(NewCheck("Kestruneを多重起動しない"))
    , m_plugin(new QComboBox)
    , m_autoColor(NewCheck("グループタブの背景色は自動配色にする"))
    , m_colors(new CPropertyGrid)
    , m_groupDefault(NewCheck("グループタブ色設定を使用しない"))
    , m_tabDefault(NewCheck("フォルダータブの色設定を使用しない"))
    , m_placements(new CPropertyGrid)
    , m_autoName(NewCheck("フォルダータブの名前を自動で変更する"))
    , m_width(CPropSheet::NewDigitBox(QStringLiteral("TabWidth")))
    , m_update(new QPushButton(QStringLiteral("更新")))
{
    setWindowTitle(QStringLiteral("基本設定"));
    m_colors->setObjectName(QStringLiteral("TabColors"));
    m_placements->setObjectName(QStringLiteral("TabPlacements"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_singleton);
    auto *plugin = new QHBoxLayout;
    plugin->addWidget(new QLabel(QStringLiteral("デフォルト　プラグイン")));
    plugin->addWidget(m_plugin, 1);
    layout->addLayout(plugin);
    layout->addWidget(m_autoColor);
    layout->addWidget(m_colors, 2);
    layout->addWidget(m_groupDefault);
    layout->addWidget(m_tabDefault);
    layout->addWidget(m_placements, 1);
    layout->addWidget(m_autoName);
    auto *width = new QHBoxLayout;
    width->addWidget(new QLabel(QStringLiteral("フォルダータブの幅")));
    width->addWidget(m_width);
    width->addWidget(new QLabel(QStringLiteral("(0なら自動調整)")));
    width->addStretch(1);
    layout->addLayout(width);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_update);
    layout->addLayout(buttons);
    connect(m_update, &QPushButton::clicked, this, &CBasicPropPage::Apply);
    Fill();
}

QString CBasicPropPage::TopText()
{
    return QStringLiteral("上に表示");
}

QString CBasicPropPage::BottomText()
{
    return QStringLiteral("下に表示");
}

int CBasicPropPage::PlacementValue(const QString &text)
{
    return text == BottomText() ? 0 : 1;
}

void CBasicPropPage::Fill()
{
    CMainFrame *frame = CPropSheet::Frame(this);
    if (!frame)
        return;
    const CFrameSettings &s = frame->FrameSettings();
    m_singleton->setChecked(s.m_singleton != 0);
    QStringList names;
    frame->Plugins().PluginNames(names);
    m_plugin->addItems(names);
    const QString current
        = CProfile::ReadString(QStringLiteral("Plugin"), QStringLiteral("DefaultPlugin"), QString(),
            CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini")));
    // Letter case aside, as the frame picks its default plug-in.
    m_plugin->setCurrentIndex(
        current.isEmpty() ? -1 : m_plugin->findText(current, Qt::MatchFixedString));
    m_autoColor->setChecked(s.m_groupAutoColor != 0);
    const QColor colors[] = {s.m_activeTabTextColor, s.m_activeTabBkColor, s.m_tabTextColor,
        s.m_tabBkColor, s.m_groupTabBkColor, s.m_groupTabTextColor};
    for (int i = 0; i < 6; ++i)
        m_colors->AddColorProperty(
            QString::fromUtf8(kColorNames[i]), colors[i], QStringLiteral("その他"));
    m_groupDefault->setChecked(s.m_groupUseDefaultColor != 0);
    m_tabDefault->setChecked(s.m_tabUseDefaultColor != 0);
    const int places[] = {s.m_dockingWindowTop, s.m_groupTabTop, s.m_tabTop};
    for (int i = 0; i < 3; ++i)
        m_placements->AddOptionProperty(QString::fromUtf8(kPlaceNames[i]),
            {TopText(), BottomText()}, places[i] ? TopText() : BottomText());
    m_autoName->setChecked(s.m_autoNameChange != 0);
    m_width->setText(QString::number(s.m_tabWidth));
}

void CBasicPropPage::Apply()
{
    CMainFrame *frame = CPropSheet::Frame(this);
    if (!frame)
        return;
    CFrameSettings &s = frame->FrameSettings();
    s.m_singleton = m_singleton->isChecked() ? 1 : 0;
    const QString plugin = m_plugin->currentText();
    const QString ini = CSettingsLocation::SettingsPath(QStringLiteral("Kestrune.ini"));
    if (!CProfile::WriteString(
            QStringLiteral("Plugin"), QStringLiteral("DefaultPlugin"), plugin, ini))
        CMessageBox::Show(this, QStringLiteral("設定を保存できませんでした。\n") + ini);
    frame->Plugins().ChooseDefaultPlugin(plugin);
    s.m_groupAutoColor = m_autoColor->isChecked() ? 1 : 0;
    QColor *colors[] = {&s.m_activeTabTextColor, &s.m_activeTabBkColor, &s.m_tabTextColor,
        &s.m_tabBkColor, &s.m_groupTabBkColor, &s.m_groupTabTextColor};
    for (int i = 0; i < 6; ++i)
        *colors[i] = m_colors->PropertyColor(i);
    s.m_groupUseDefaultColor = m_groupDefault->isChecked() ? 1 : 0;
    s.m_tabUseDefaultColor = m_tabDefault->isChecked() ? 1 : 0;
    s.m_dockingWindowTop = PlacementValue(m_placements->PropertyText(DockingWindowPlace));
    s.m_groupTabTop = PlacementValue(m_placements->PropertyText(GroupTabPlace));
    s.m_tabTop = PlacementValue(m_placements->PropertyText(TabPlace));
    s.m_autoNameChange = m_autoName->isChecked() ? 1 : 0;
    s.m_tabWidth = CPropSheet::DigitValue(m_width);
    frame->ApplySettings();
    frame->Tabs()->ReapplySettings();
}
