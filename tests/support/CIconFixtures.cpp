/*
 * Builds icon files in memory, so the tests need no image files on disk. The ICO is put together
 * by hand as header, directory and image data, because its middle entry has to be broken while the
 * directory around it stays correct.
 */
#include "CIconFixtures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

QByteArray CIconFixtures::Png(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray CIconFixtures::IcoWithCorruptSecond()
{
    // A valid PNG signature followed by filler: recognised as PNG, but without a readable chunk.
    const QByteArray corrupt = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\x5a');
    const QByteArray entries[] = {Png(16), corrupt, Png(48)};
    const int sides[] = {16, 32, 48};
    const auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray ico = le16(0) + le16(1) + le16(3);
    // Image data starts after the 6-byte header and three 16-byte directory entries, at 54; each
    // entry then moves the offset on by its size.
    quint32 offset = 6 + 3 * 16;
    for (int i = 0; i < 3; ++i) {
        ico += char(sides[i]);
        ico += char(sides[i]);
        ico += QByteArray(2, 0); // colours, reserved
        ico += le16(1) + le16(32) + le32(quint32(entries[i].size())) + le32(offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray &entry : entries)
        ico += entry;
    return ico;
}
