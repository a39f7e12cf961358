#pragma once

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QLoggingCategory>
#include <QStatusBar>
#include <functional>

class QLabel;
class QTimer;
class QToolButton;

Q_DECLARE_LOGGING_CATEGORY(lcStatusBar)

// The frame's status bar: the view's three text panes, the clock, four
// command buttons and the maker's pane. A click on a pane emits its command
// id for the frame to handle.
class CMFCStatusBarEx : public QStatusBar
{
    Q_OBJECT
public:
    enum Alignment { Left = 0, Centred = 1, Right = 2 };
    enum { PaneCount = 9 };

    explicit CMFCStatusBarEx(QWidget *parent = nullptr);

    // The command id of each pane (0, 102, 103, 104, 106, 107, 108, 109, 105).
    static int CommandIdOf(int pane);
    QWidget *Pane(int index) const;
    // The view's text panes 0 to 2; null for any other index.
    QLabel *TextPane(int index) const;
    int PaneAlignment(int index) const { return m_alignment.value(index, Left); }

    // Pane 3's text and tip for the time; each is empty when it would not
    // fit the 128 characters the clock allows.
    static QString ClockText(const QDateTime &time);
    static QString ClockTip(const QDateTime &time, const QLocale &locale);
    void UpdateClock();
    // Test seam: the clock's time source; empty restores the real one.
    void SetClockForTest(std::function<QDateTime()> now);

    // Pane 7 tells what the next click does.
    void SetSaveLayoutTip(bool savingNow);

Q_SIGNALS:
    void PaneCommand(int commandId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *AddLabel(int pane, int width, Alignment alignment, int stretch, bool permanent);
    QToolButton *AddButton(int pane, int icon, const QString &tip);

    QWidget *m_panes[PaneCount] = {};
    QHash<int, int> m_alignment;
    QTimer *m_clock = nullptr;
    std::function<QDateTime()> m_now;
};
