#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

// The splash window shown while the program starts. It closes when its
// timer fires or at the first key or mouse press, which it swallows.
class CSplashDlg : public QWidget
{
    Q_OBJECT
public:
    // Creates and shows the one splash window; null when it cannot be shown.
    static CSplashDlg *Show();
    // The splash window while it exists, else null.
    static CSplashDlg *Instance();
    // Closes the splash window if there is one: the window goes, the main
    // window is repainted at once, the object is deleted.
    static void CloseSplash();

    // (Re)starts the close timer; a running one is replaced.
    void StartTimer(int milliseconds);
    int TimerInterval() const { return m_timer.isActive() ? m_timer.interval() : -1; }

    // The splash stage of the application's event filter: a key or mouse
    // press anywhere while the splash exists closes it and is consumed.
    static bool Filter(QEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CSplashDlg();
    ~CSplashDlg() override;

    QPixmap m_picture;
    QTimer m_timer;
};
