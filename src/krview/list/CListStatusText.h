#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

class CShellItem;
class CShellListCtrl;

// The three status texts of the list: the single selected file's info tip,
// the total size of the selected files, and "selected / all". They follow
// the selection half a second late so fast selection changes cost nothing,
// and go to the host's status bar through the list's shell browser.
class CListStatusText : public QObject
{
    Q_OBJECT

public:
    static constexpr int Delay = 500; // timer 2

    explicit CListStatusText(CShellListCtrl *list);

    // Panes 0, 1 and 2 for the selected items (in position order) of a
    // list of total items.
    static QStringList Compose(const QList<const CShellItem *> &selected, int total);

    // Restarts the delay; the view calls it on every selection change.
    void Restart() { m_timer.start(); }
    bool IsPending() const { return m_timer.isActive(); }
    // Sends the texts now (the delay's end).
    void Send();

private:
    CShellListCtrl *m_list;
    QTimer m_timer;
};
