#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/CJobChannel.h"

class IListRenameHost;

// In-place renaming of one list item: the box over the item's name label,
// its end by Enter, Esc or losing the focus, and renaming on a second click
// of the single selected item. The item is followed by its id, so sorting,
// scrolling or refreshing while the box is open cannot rename another one.
class CListRename : public QObject
{
    Q_OBJECT

public:
    CListRename(IListRenameHost *list, QObject *parent);
    ~CListRename() override;

    // false when the item has no rename attribute, the row is none or a
    // rename on the worker has not answered yet.
    bool Begin(int row);
    void End(bool accept);
    bool IsEditing() const { return m_edit != nullptr; }
    QLineEdit *Edit() const { return m_edit; }

    // A left press: remembers whether it hit the one selected item.
    void NotePress(int labelRow);
    // The press ended as a click on labelRow.
    void NoteClick(int labelRow);
    // A double click (or anything else) that is no second click.
    void ForgetClick()
    {
        m_clickTimer.stop();
        m_pressedSelectedRow = -1;
    }
    bool IsClickTimerActive() const { return m_clickTimer.isActive(); }

    // A rename in a folder whose calls can block is still on its thread.
    bool IsRenamingOnWorker() const { return m_renaming; }
    // The time a click on the single selected item waits before renaming.
    static int ClickDelay();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void Place();
    void Rename(int row, const QString &name);
    void RenameOnWorker(int row, const QString &name);

    IListRenameHost *m_list;
    QPointer<QLineEdit> m_edit;
    int m_id = 0;
    bool m_ending = false;
    // The row that was the only selected one at the last left press, -1 else.
    int m_pressedSelectedRow = -1;
    QTimer m_clickTimer;

    // The job's way back, closed when the list goes: nobody waits for the
    // shared pool, so closing never waits for a server.
    std::shared_ptr<CJobChannel> m_channel;
    bool m_renaming = false;
};
