/*
 * Paints the program's icon and splash picture with QPainter instead of loading image files. One
 * emblem routine, measured in fractions of the box it is given, serves both: ProgramIcon collects
 * four sizes from Emblem, and SplashPicture draws the same shape beside its text. Icon and splash
 * use QPixmap, so a QGuiApplication must exist before they are called.
 */
#include "CProgramArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A folder with a tab, the emblem of a tabbed file manager.
void drawEmblem(QPainter &painter, const QRectF &box)
{
    const qreal w = box.width(), h = box.height();
    QPainterPath tab;
    tab.addRoundedRect(
        QRectF(box.left() + w * 0.08, box.top() + h * 0.14, w * 0.38, h * 0.2), w * 0.05, w * 0.05);
    // In a box of 100 the tab reaches from 14 to 34 and the body starts at 26, so the body,
    // painted second, covers the tab's lower corners.
    QPainterPath body;
    body.addRoundedRect(QRectF(box.left() + w * 0.06, box.top() + h * 0.26, w * 0.88, h * 0.62),
        w * 0.08, w * 0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd9, 0x8e, 0x2b));
    painter.drawPath(tab);
    // Runs over the whole box, so the body begins about a quarter of the way into the gradient.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(0xf6, 0xc3, 0x5b));
    fill.setColorAt(1, QColor(0xe3, 0x9a, 0x2f));
    painter.setBrush(fill);
    painter.drawPath(body);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(
        QRectF(box.left() + w * 0.2, box.top() + h * 0.42, w * 0.6, h * 0.08), w * 0.03, w * 0.03);
    painter.drawRoundedRect(
        QRectF(box.left() + w * 0.2, box.top() + h * 0.6, w * 0.42, h * 0.08), w * 0.03, w * 0.03);
}

} // namespace

QIcon CProgramArt::ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(Emblem(size)));
    return icon;
}

QImage CProgramArt::Emblem(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the emblem is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawEmblem(painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

QPixmap CProgramArt::SplashPicture()
{
    QPixmap pixmap(420, 240);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    sky.setColorAt(1, QColor(0x3f, 0x6e, 0x9e));
    painter.fillRect(pixmap.rect(), sky);
    drawEmblem(painter, QRectF(28, 60, 120, 120));
    // Text starts at x 166, 18 pixels past the emblem's box, which ends at 28 + 120 = 148. The
    // rows stack without gaps: 70 + 56 = 126, 126 + 24 = 150. The pen is set for each line because
    // drawEmblem leaves none.
    const auto text = [&painter](int y, int height, int pixels, bool bold, const QColor &colour,
                          const QString &line) {
        QFont font = painter.font();
        font.setPixelSize(pixels);
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(166, y, 240, height), Qt::AlignLeft | Qt::AlignVCenter, line);
    };
    text(70, 56, 40, true, Qt::white, QStringLiteral("Kestrune"));
    text(126, 24, 15, false, Qt::white, QStringLiteral("Version 1.5"));
    text(150, 24, 15, false, QColor(255, 255, 255, 160),
        QString::fromUtf8("タブで開くファイル マネージャー"));
    painter.end();
    return pixmap;
}
