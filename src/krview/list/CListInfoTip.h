#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

class CShellItem;
class CShellListCtrl;
class QAbstractItemView;
class QMouseEvent;
class QWidget;

// The list's info tips: hovering an item for two seconds shows its name
// with its type, size and modification time, all from the snapshot taken
// when the folder was read. Hovering the empty Size cell of a folder starts
// measuring it. Nothing happens while the desktop's info tips are off. The
// tip lies just below the pointer: a click on it is a click on the list.
class CListInfoTip : public QObject
{
    Q_OBJECT

public:
    static constexpr int HoverDelay = 2000; // timer 1
    // Moves over the same item after which the tip follows the pointer.
    static constexpr int RecountMoves = 51;

    explicit CListInfoTip(CShellListCtrl *list);
    ~CListInfoTip() override;

    // Watches the viewport of one of the list's views.
    void Attach(QAbstractItemView *view);

    // "種類", "サイズ" and "更新日時" lines; a folder has no size line and
    // unknown values leave their line out.
    static QString TipText(const CShellItem &item);

    // The title and text last shown; empty while none is.
    QString CurrentTip() const { return m_tip; }
    // Hides the tip and forgets the hover, as leaving the items does. A
    // modal dialog over the list's window does the same: a tip must not
    // stay over the dialog.
    void Hide() { OnLeave(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnHover(QAbstractItemView *view, const QPoint &pos);
    void OnLeave();
    void OnTimer();
    void ShowTip();
    // A press on the shown tip hides it and goes to the list beneath.
    void PassThrough(QMouseEvent *event);

    CShellListCtrl *m_list;
    QTimer m_timer;
    QPointer<QAbstractItemView> m_view;
    // The window whose blocking hides the tip (the list may move to another).
    QPointer<QWidget> m_window;
    QPoint m_pos;
    QString m_tip;
};
