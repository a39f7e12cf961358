#pragma once

#include <QObject>

class QToolBar;

// Logs where a tool bar's buttons lie in its window ("kr.bars", info) each
// time the bar is shown, moved or resized, for tests that click them: "bar
// <id> buttons: "<text>" x,y; ...".
class CBarButtonPlaces : public QObject
{
    Q_OBJECT
public:
    // Does nothing unless the category is enabled.
    static void Watch(QToolBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CBarButtonPlaces(QToolBar *bar);
    void Log();

    QToolBar *m_bar;
    bool m_pending = false;
};
