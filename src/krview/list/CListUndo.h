#pragma once

#include <QObject>
#include <QString>
#include <thread>

class CShellListCtrl;

// "Undo" for one list: the namespace layer's journal reverts its last
// operation on a thread of its own, since moving items back to another
// drive copies them; the list refreshes when it is done.
class CListUndo : public QObject
{
    Q_OBJECT

public:
    explicit CListUndo(CShellListCtrl *list);
    // Waits for a running undo: the thread never outlives the list.
    ~CListUndo() override;

    // false when nothing can be undone or an undo still runs.
    bool Start();
    bool IsRunning() const { return m_thread.joinable(); }

protected:
    bool event(QEvent *event) override;

private:
    CShellListCtrl *m_list;
    std::thread m_thread;
    // Written by the thread before it posts the end, read after it.
    bool m_ok = false;
    QString m_error;
};
