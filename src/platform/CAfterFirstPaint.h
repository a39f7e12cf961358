#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

// Start-up work that the first paint does not need runs after it: from the
// event loop once a widget of the window has painted, or after a second at
// the latest (a window that painted already, or never will).
class CAfterFirstPaint : public QObject
{
public:
    // The helper that waits is a child of the window: work never runs once
    // the window is gone.
    static QObject *Run(QWidget *window, std::function<void()> work);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CAfterFirstPaint(QWidget *window, std::function<void()> work);
    void Finish();

    QPointer<QWidget> m_window;
    std::function<void()> m_work;
    QTimer m_fallback;
    bool m_done = false;
};
