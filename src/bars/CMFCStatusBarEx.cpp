/*
 * Builds a status bar of nine fixed panes, mixing labels and tool buttons, and keeps a clock
 * running in one of them. The constructor fills the pane array through AddLabel and AddButton, and
 * the later methods index into it without checking for null. Clicks on both kinds of pane leave as
 * one signal, PaneCommand, carrying the id from a table indexed by pane. Labels get there through
 * the event filter, buttons through their own clicked signal.
 */
#include "CMFCStatusBarEx.h"

#include "platform/Tr.h"
#include "shellkit/CIconResources.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

// The warning threshold keeps the pane positions logged by eventFilter silent unless info output
// is switched on for this category.
Q_LOGGING_CATEGORY(lcStatusBar, "kr.statusbar", QtWarningMsg)

namespace {

// Indexed by pane and not in numeric order: pane 4 sends 106, while the last pane, 8, sends 105.
// The 0 of the first pane means that it sends no command.
constexpr int kCommandIds[CMFCStatusBarEx::PaneCount] = {0, 102, 103, 104, 106, 107, 108, 109, 105};
constexpr qsizetype kClockRoom = 128;

// Text that is too long is dropped whole, not cut: 127 characters pass, 128 give an empty string.
QString Fitting(const QString &text)
{
    return text.size() < kClockRoom ? text : QString();
}

Qt::Alignment QtAlignment(CMFCStatusBarEx::Alignment alignment)
{
    switch (alignment) {
    case CMFCStatusBarEx::Centred:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case CMFCStatusBarEx::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

CMFCStatusBarEx::CMFCStatusBarEx(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("59393"));
    // Pane 0 is the only ordinary widget, so a menu's status tip replaces it
    // alone and the other panes stay.
    AddLabel(0, 50, Left, 1, false);
    AddLabel(1, 70, Right, 0, true);
    AddLabel(2, 100, Centred, 0, true);
    AddLabel(3, 220, Centred, 0, true);
    AddButton(4, CIconResources::OpenTab, Tr("前回終了時のタブを復元"));
    AddButton(5, CIconResources::OpenGroupTab, Tr("前回終了時のタブを復元 - 現在のタブは閉じる"));
    AddButton(6, CIconResources::OpenPlugin, Tr("Kestruneのフォルダーを開く"));
    AddButton(7, CIconResources::Update, QString());
    // Pane 7 was made with an empty tip; this sets it and must come after AddButton has stored the
    // pane.
    SetSaveLayoutTip(true);
    QLabel *maker = AddLabel(8, 130, Centred, 0, true);
    maker->setText(QStringLiteral("Powered by Pallwick"));
    maker->setToolTip(QStringLiteral("Pallwick"));
    // A label does not paint its own background by default, so the palette's window colour needs
    // this to show.
    maker->setAutoFillBackground(true);
    QPalette palette = maker->palette();
    palette.setColor(QPalette::Window, QColor(21, 89, 154));
    palette.setColor(QPalette::WindowText, Qt::white);
    maker->setPalette(palette);

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &CMFCStatusBarEx::UpdateClock);
    m_clock->start();
    // Shows the time at once instead of leaving the pane empty until the first tick a second
    // later.
    UpdateClock();
}

int CMFCStatusBarEx::CommandIdOf(int pane)
{
    return pane >= 0 && pane < PaneCount ? kCommandIds[pane] : -1;
}

QWidget *CMFCStatusBarEx::Pane(int index) const
{
    return index >= 0 && index < PaneCount ? m_panes[index] : nullptr;
}

// Gives out the first three panes, all made by AddLabel, which is what makes the cast valid. The
// clock and the last pane are labels too, but return null here.
QLabel *CMFCStatusBarEx::TextPane(int index) const
{
    return index >= 0 && index < 3 ? static_cast<QLabel *>(m_panes[index]) : nullptr;
}

// Month and weekday names stay English whatever the user's locale is; the tip follows the locale
// passed in.
QString CMFCStatusBarEx::ClockText(const QDateTime &time)
{
    return Fitting(
        QLocale(QLocale::English).toString(time, QStringLiteral("MMMM dd,yyyy (dddd)  HH:mm:ss ")));
}

QString CMFCStatusBarEx::ClockTip(const QDateTime &time, const QLocale &locale)
{
    return Fitting(locale.toString(time, QStringLiteral("  yyyy/MM/dd (ddd)  \n  HH:mm:ss  ")));
}

void CMFCStatusBarEx::UpdateClock()
{
    // A clock function that has been set replaces the system time; an empty one falls back to it.
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    auto *pane = static_cast<QLabel *>(m_panes[3]);
    pane->setText(ClockText(now));
    const QString tip = ClockTip(now, QLocale());
    // Preformatted conversion keeps the line break and the double spaces, which rich text would
    // fold.
    pane->setToolTip(tip.isEmpty() ? QString() : Qt::convertFromPlainText(tip, Qt::WhiteSpacePre));
}

void CMFCStatusBarEx::SetClockForTest(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    UpdateClock();
}

void CMFCStatusBarEx::SetSaveLayoutTip(bool savingNow)
{
    // The tip names what a click would change, not the present state: while saving is on, it
    // offers not to save.
    m_panes[7]->setToolTip(savingNow ? Tr("終了時にウィンドウの位置を保存しない")
                                     : Tr("終了時にウィンドウの位置を保存する"));
}

QLabel *CMFCStatusBarEx::AddLabel(
    int pane, int width, Alignment alignment, int stretch, bool permanent)
{
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("StatusPane%1").arg(pane));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(QtAlignment(alignment));
    label->setMinimumWidth(width);
    // QLabel has no clicked signal, so the event filter watches for mouse releases on it.
    label->installEventFilter(this);
    m_alignment.insert(pane, alignment);
    if (permanent)
        addPermanentWidget(label, stretch);
    else
        addWidget(label, stretch);
    m_panes[pane] = label;
    return label;
}

QToolButton *CMFCStatusBarEx::AddButton(int pane, int icon, const QString &tip)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("StatusPane%1").arg(pane));
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setIcon(CIconResources::Icon(CIconResources::IconId(icon)));
    button->setToolTip(tip);
    button->installEventFilter(this);
    // The id is captured by value, because the lambda outlives this call.
    const int id = kCommandIds[pane];
    connect(button, &QToolButton::clicked, this, [this, id] { Q_EMIT PaneCommand(id); });
    m_alignment.insert(pane, Centred);
    addPermanentWidget(button);
    m_panes[pane] = button;
    return button;
}

// Observes without consuming: each event goes on to the base class, whatever was logged or emitted
// here.
bool CMFCStatusBarEx::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && lcStatusBar().isInfoEnabled() && static_cast<QWidget *>(watched)->isVisible()) {
        // Where the panes lie, for tests that click them.
        auto *pane = static_cast<QWidget *>(watched);
        const QRect r(pane->mapTo(window(), QPoint(0, 0)), pane->size());
        for (int i = 0; i < PaneCount; ++i) {
            if (m_panes[i] == watched)
                qCInfo(lcStatusBar).nospace() << "statusbar pane " << kCommandIds[i] << " at "
                                              << r.center().x() << ',' << r.center().y();
        }
    }
    // The buttons report their own clicks.
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel *>(watched)
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Finds the pane by its widget and sends its id, so releasing the left button on the
        // clock, pane 3, sends 104. Pane 0 matches no command and stays silent.
        for (int pane = 0; pane < PaneCount; ++pane) {
            if (m_panes[pane] == watched && kCommandIds[pane] != 0) {
                Q_EMIT PaneCommand(kCommandIds[pane]);
                break;
            }
        }
    }
    return QStatusBar::eventFilter(watched, event);
}
