#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QToolBar>
#include <functional>

class CIniFile;
class CItemBarButton;
class QMenu;

// What the favourite bar and the launcher bar share: item buttons from a
// list of parsing paths in "Kestrune.ini", then (when editable) a separator
// and the "追加" button that takes drops; moving and removing buttons from
// their menu. The separator index is the number of item buttons, -1 on a
// bar without separator.
class CItemBar : public QToolBar
{
    Q_OBJECT
public:
    enum { FirstCommandId = 39001 };
    enum MenuId { Remove = 1, MoveUp = 2, MoveDown = 3 };

    // Item buttons from the list, skipping paths that name no item; then the
    // separator and "追加" when editable.
    void Fill(const QStringList &paths);
    void Load(const CIniFile &ini);
    // Writes the item buttons' paths; a bar that is not editable writes
    // nothing. False when the list cannot be stored.
    bool Save(CIniFile &ini) const;

    QStringList Paths() const;
    QList<CItemBarButton *> ItemButtons() const;
    CItemBarButton *AddButton() const;
    int SeparatorIndex() const { return m_separatorIndex; }
    bool IsEditable() const { return m_editable; }

    // At the requested position when it lies at or before the separator,
    // else before the separator (-1: no preference).
    void InsertItemButton(const CItemIdList &item, int position = -1);
    // Up is refused for the first, down for the one before the separator.
    bool MoveButton(int index, bool up);
    bool RemoveButton(int index);

    // The menu of an item button and its choice.
    void RunMenu(CItemBarButton *button, const QPoint &globalPos);

protected:
    CItemBar(const char *title, int id, const QString &section, const QString &key, bool editable,
        QWidget *parent);

    virtual QString AddTip() const = 0;
    // Entries before the move and remove entries, with their separator.
    virtual void AddOpenMenuItems(QMenu &) { }
    virtual void OnOpenMenuCommand(int, const CItemIdList &) { }
    virtual void OnItemClicked(const CItemIdList &item) = 0;
    // Whether a drag with these items may drop on the bar (link effect).
    virtual bool AcceptsDrag(const QList<CItemIdList> &items) const = 0;
    virtual void OnDrop(CItemBarButton *target, const QList<CItemIdList> &items) = 0;
    // The flag that drops clicks while one of this kind of bar is handled.
    virtual bool &ClickGuard() const = 0;

    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void OnTriggered(QAction *action);
    // The item button under a point of the bar whose menu may open there.
    CItemBarButton *MenuButtonAt(const QPoint &pos) const;
    void Renumber();
    void RemoveAll();

    QString m_section;
    QString m_key;
    bool m_editable;
    int m_separatorIndex = -1;
    bool m_dragAccepted = false;
};
