#include "CCommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kInk(52, 101, 164);
const QColor kFill(255, 255, 255);
const QColor kPlus(78, 154, 6);

void DrawTab(QPainter &p, const QRectF &r)
{
    QPainterPath tab;
    tab.moveTo(r.left(), r.bottom());
    tab.lineTo(r.left(), r.top() + 3);
    tab.lineTo(r.left() + 2, r.top());
    tab.lineTo(r.left() + r.width() * 0.55, r.top());
    tab.lineTo(r.left() + r.width() * 0.55 + 2, r.top() + 3);
    tab.lineTo(r.right(), r.top() + 3);
    tab.lineTo(r.right(), r.bottom());
    tab.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kFill);
    p.drawPath(tab);
}

void DrawPlus(QPainter &p, const QPointF &c)
{
    p.setPen(QPen(kPlus, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
    p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
}

QPixmap Draw(CCommandIcons::Kind kind, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    switch (kind) {
    case CCommandIcons::NewTab:
        DrawTab(p, QRectF(1.5, 3.5, 12, 10));
        DrawPlus(p, QPointF(11.5, 11.5));
        break;
    case CCommandIcons::NewGroupTab:
        DrawTab(p, QRectF(3.5, 1.5, 11, 8));
        DrawTab(p, QRectF(1.5, 5.5, 11, 9));
        DrawPlus(p, QPointF(11.5, 11.5));
        break;
    case CCommandIcons::Plugin: {
        // A folder with a plug.
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(252, 233, 79));
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1, 1);
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        p.setBrush(kInk);
        p.drawRect(QRectF(6.5, 7.5, 4, 3));
        p.drawLine(QPointF(7.5, 6), QPointF(7.5, 7.5));
        p.drawLine(QPointF(9.5, 6), QPointF(9.5, 7.5));
        break;
    }
    case CCommandIcons::Update: {
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(9.5, 0.5);
        head.lineTo(13.5, 3.5);
        head.lineTo(9, 5.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawPath(head);
        break;
    }
    }
    return pixmap;
}

} // namespace

QIcon CCommandIcons::Icon(Kind kind)
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(Draw(kind, size));
    return icon;
}
