#pragma once

#include <QObject>
#include <QPixmap>
#include <Qt>

class CDataObject;

// The source side of a drag: Escape or both the left and the right button
// cancel it, letting go of both drops, anything else goes on. The source never
// deletes anything after a drag, whatever the target reports: a target that
// moves the items has moved them itself.
class CDropSource : public QObject
{
    Q_OBJECT

public:
    enum Answer { Continue, Drop, Cancel };

    static Answer QueryContinueDrag(bool escapePressed, Qt::MouseButtons buttons);

    // Runs the drag loop with copy, move and link allowed; data goes to the
    // drag (which owns it from then on). Returns the effect the target took.
    static Qt::DropAction DoDragDrop(QObject *source, CDataObject *data,
        Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
        const QPixmap &image = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::MouseButtons m_buttons;
};
