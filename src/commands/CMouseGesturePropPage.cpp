/*
 * Shows the mouse gesture settings as form fields and writes them back on request. The constructor
 * builds the form and has Fill load it from the frame's settings; a click on the button runs
 * Apply, which lets Store write the fields into that same settings object. Fill and Store mirror
 * each other, so a new setting needs a line in both. The form does not follow the frame in
 * between, so a change made there meanwhile is overwritten by the next Apply.
 */
#include "CMouseGesturePropPage.h"

#include "app/CFrameGestures.h"
#include "app/CMainFrame.h"
#include "commands/CGestureSettings.h"
#include "commands/CPropSheet.h"
#include "platform/CColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QCheckBox *NewCheck(const char *text)
{
    return new QCheckBox(QString::fromUtf8(text));
}

// Flags are numbers in the settings: Fill takes a non-zero value as on, and this writes back 1, so
// a 2 comes back as 1.
int Checked(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}
} // namespace

// The fields start without a parent; adding them to the grid, which belongs to this page, hands
// them over.
CMouseGesturePropPage::CMouseGesturePropPage(QWidget *parent)
    : QWidget(parent)
    , m_use(NewCheck("マウスジェスチャを使用する"))
    , m_distance(CPropSheet::NewDigitBox(QStringLiteral("JudgeDistance")))
    , m_sameDirection(NewCheck("連続で同じ方向の判定を可能にする"))
    , m_bandDraw(NewCheck("ジェスチャの内容を描画する"))
    , m_bandDesktop(NewCheck("デスクトップに表示"))
    , m_bandPos(new QComboBox)
    , m_bandColor(new CColorButton)
    , m_bandTextColor(new CColorButton)
    , m_trackDraw(NewCheck("軌跡を表示する"))
    , m_trackWidth(CPropSheet::NewDigitBox(QStringLiteral("TrackWidth")))
    , m_trackColor(new CColorButton)
    , m_update(new QPushButton(QStringLiteral("更新")))
{
    setWindowTitle(QStringLiteral("マウスジェスチャ"));
    m_bandPos->addItems({QStringLiteral("上段"), QStringLiteral("中段"), QStringLiteral("下段")});
    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(m_use, row++, 0, 1, 4);
    // row++ stands on the last widget of a row; the ones before it use plain row to share the
    // line.
    grid->addWidget(new QLabel(QStringLiteral("判定距離（ピクセル）")), row, 0);
    grid->addWidget(m_distance, row++, 1);
    grid->addWidget(m_sameDirection, row++, 0, 1, 4);
    grid->addWidget(m_bandDraw, row++, 0, 1, 4);
    grid->addWidget(m_bandDesktop, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("配置")), row, 0);
    grid->addWidget(m_bandPos, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("帯の色")), row, 0);
    grid->addWidget(m_bandColor, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("テキストの色")), row, 2);
    grid->addWidget(m_bandTextColor, row++, 3);
    grid->addWidget(m_trackDraw, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("幅")), row, 0);
    grid->addWidget(m_trackWidth, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("色")), row, 2);
    grid->addWidget(m_trackColor, row++, 3);
    auto *note = new QLabel(QStringLiteral(
        "※コマンドをマウスジェスチャに割り当てる設定は、ショートカットキーの設定で行います"));
    note->setWordWrap(true);
    grid->addWidget(note, row++, 0, 1, 4);
    grid->addWidget(m_update, row++, 3);
    // row is now one past the last widget, so this empty row takes the spare height and keeps the
    // form at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(4, 1);
    connect(m_update, &QPushButton::clicked, this, &CMouseGesturePropPage::Apply);
    // With no frame the user has been told and the fields stay at their defaults.
    if (CMainFrame *frame = CPropSheet::Frame(this))
        Fill(frame->Gestures().Settings());
}

void CMouseGesturePropPage::Fill(const CGestureSettings &s)
{
    m_use->setChecked(s.m_useMouseGesture != 0);
    m_distance->setText(QString::number(s.m_judgeDistance));
    m_sameDirection->setChecked(s.m_useSameDirection != 0);
    m_bandDraw->setChecked(s.m_bandDraw != 0);
    m_bandDesktop->setChecked(s.m_bandDesktop != 0);
    // A stored position outside 0 to 2 selects nothing; Store then turns the -1 into BandMiddle.
    m_bandPos->setCurrentIndex(s.m_bandPos >= 0 && s.m_bandPos < 3 ? s.m_bandPos : -1);
    m_bandColor->SetColor(s.m_bandColor);
    m_bandTextColor->SetColor(s.m_bandTextColor);
    m_trackDraw->setChecked(s.m_trackDraw != 0);
    m_trackWidth->setText(QString::number(s.m_trackWidth));
    m_trackColor->SetColor(s.m_trackColor);
}

void CMouseGesturePropPage::Store(CGestureSettings &s) const
{
    s.m_useMouseGesture = Checked(m_use);
    s.m_judgeDistance = CPropSheet::DigitValue(m_distance);
    s.m_useSameDirection = Checked(m_sameDirection);
    s.m_bandDraw = Checked(m_bandDraw);
    s.m_bandDesktop = Checked(m_bandDesktop);
    s.m_bandPos
        = m_bandPos->currentIndex() < 0 ? CGestureSettings::BandMiddle : m_bandPos->currentIndex();
    s.m_bandColor = m_bandColor->Color();
    s.m_bandTextColor = m_bandTextColor->Color();
    s.m_trackDraw = Checked(m_trackDraw);
    s.m_trackWidth = CPropSheet::DigitValue(m_trackWidth);
    s.m_trackColor = m_trackColor->Color();
}

void CMouseGesturePropPage::Apply()
{
    // A gesture already running is not affected: CMouseGesture::Start works on its own copy.
    if (CMainFrame *frame = CPropSheet::Frame(this))
        Store(frame->Gestures().Settings());
}
