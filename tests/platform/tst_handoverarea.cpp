/*
 * Checks a fixed-size area through which a list of paths is handed over. It has 100 slots of 260
 * UTF-16 units each, stored in little-endian order, and a 4-byte count behind them at offset
 * 52000. Encode, Decode, Count and SetCount are static and work on plain bytes, so the first tests
 * need no file; the later ones pass the same bytes through a file with Open, Read and Write. The
 * writer has to leave out paths that do not fit, and the reader has to cope with wrong counts,
 * unterminated slots and areas that are too short.
 */
#include "platform/CHandOverArea.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestHandOverArea : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutByteForByte();
    void writerKeepsToTheSlots_data();
    void writerKeepsToTheSlots();
    void readerDistrustsTheArea_data();
    void readerDistrustsTheArea();
    void mappedFileIsFullSizeAndPrivate();
    void shortenedFileIsRejected_data();
    void shortenedFileIsRejected();
    void mappedFileRefusesALink();
};

namespace {

QByteArray emptyArea()
{
    // All zero bytes make a valid area: the count is 0 and every slot is an empty string.
    return QByteArray(CHandOverArea::kSize, '\0');
}

uchar *bytes(QByteArray &area)
{
    // The pointer is valid only as long as the array is neither resized nor assigned, so it is
    // fetched anew for each call.
    return reinterpret_cast<uchar *>(area.data());
}

QStringList numbered(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/f%1").arg(i));
    return paths;
}

} // namespace

void TestHandOverArea::layoutByteForByte()
{
    // A non-zero filling shows which bytes the writer clears and which it leaves alone.
    QByteArray area(CHandOverArea::kSize, '\x55');
    // "é" is one unit, the emoji a surrogate pair of two.
    const QString second = QString::fromUtf8("/é\xF0\x9F\x98\x80");
    QCOMPARE(CHandOverArea::Encode(bytes(area), {QStringLiteral("/ab"), second}), 2);
    QCOMPARE(CHandOverArea::kSize, 52004);
    // Three units take 6 bytes and the terminator 2 more, so the path ends at byte 8.
    QCOMPARE(area.mid(0, 8), QByteArray("/\0a\0b\0\0\0", 8));
    // The rest of a written slot is cleared, the next slot starts at 520.
    QCOMPARE(area.mid(8, 512), QByteArray(512, '\0'));
    // Low bytes come first: é is E9 00, and the pair D83D DE00 becomes 3D D8 00 DE. With the slash
    // and the terminator that makes five units, or 10 bytes.
    QCOMPARE(area.mid(520, 10), QByteArray("/\0\xE9\0\x3D\xD8\x00\xDE\0\0", 10));
    // Slots not written keep what they held.
    QCOMPARE(area.mid(1040, 520), QByteArray(520, '\x55'));
    QCOMPARE(area.mid(52000, 4), QByteArray("\x02\0\0\0", 4));
    QCOMPARE(CHandOverArea::Decode(bytes(area), area.size()),
        (QStringList{QStringLiteral("/ab"), second}));
}

void TestHandOverArea::writerKeepsToTheSlots_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("handed");
    // The slash and 258 letters make 259 units, and the terminator fills the slot of 260. One
    // letter more, as in the next line, leaves no room for the terminator.
    const QString longest = u'/' + QString(258, u'x');
    const QString tooLong = u'/' + QString(259, u'y');
    QTest::newRow("none") << 0 << QStringList() << QStringList();
    QTest::newRow("three") << 0 << numbered(3) << numbered(3);
    QTest::newRow("100") << 0 << numbered(100) << numbered(100);
    QTest::newRow("101") << 0 << numbered(101) << numbered(100);
    QTest::newRow("259 units fit") << 0 << QStringList{longest} << QStringList{longest};
    // A cut path could name another folder: left out, the rest moves up.
    QTest::newRow("260 units skipped")
        << 0 << QStringList{tooLong, QStringLiteral("/b")} << QStringList{QStringLiteral("/b")};
    // Slots not yet taken stay; new paths follow them while room lasts.
    QTest::newRow("after 98 not taken")
        << 98 << QStringList{"/n", "/m", "/o"} << (numbered(98) + QStringList{"/n", "/m"});
}

void TestHandOverArea::writerKeepsToTheSlots()
{
    QFETCH(int, first);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, handed);
    QByteArray area = emptyArea();
    // Puts the paths that have not been taken yet into the first slots; in the rows where first is
    // 0 it writes none.
    CHandOverArea::Encode(bytes(area), numbered(first));
    QStringList skipped;
    // Writing starts at slot first, yet the result is the total count in the area and not the
    // number of new paths: after 98 old ones and 2 new ones it is 100.
    const int written = CHandOverArea::Encode(bytes(area), paths, &skipped, first);
    QCOMPARE(written, handed.size());
    QCOMPARE(CHandOverArea::Count(bytes(area)), written);
    // Whatever was not handed over must be reported. In the last row that is 3 + 98 - 100 = 1, the
    // path "/o", which found no slot.
    QCOMPARE(skipped.size(), paths.size() + first - handed.size());
    QCOMPARE(CHandOverArea::Decode(bytes(area), area.size()), handed);
}

void TestHandOverArea::readerDistrustsTheArea_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<bool>("unterminated");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("count -1") << qint32(-1) << false << CHandOverArea::kSize << 0;
    // A count above the number of slots is cut to 100, and a negative one gives an empty list, so
    // the reader does not leave the area.
    QTest::newRow("count 5000") << qint32(5000) << false << CHandOverArea::kSize << 100;
    QTest::newRow("count max") << qint32(0x7FFFFFFF) << false << CHandOverArea::kSize << 100;
    QTest::newRow("no terminator") << qint32(2) << true << CHandOverArea::kSize << 2;
    QTest::newRow("short area") << qint32(2) << false << 100 << 0;
}

void TestHandOverArea::readerDistrustsTheArea()
{
    QFETCH(qint32, count);
    QFETCH(bool, unterminated);
    QFETCH(int, size);
    QFETCH(int, expected);
    QByteArray area = emptyArea();
    // All 100 slots are filled, so the number of paths returned depends only on the count and the
    // size given to the reader.
    CHandOverArea::Encode(bytes(area), numbered(100));
    if (unterminated) {
        // Slot 0 filled to its last unit: the reader stops at the slot's end.
        for (int unit = 0; unit < CHandOverArea::kSlotUnits; ++unit)
            qToLittleEndian<quint16>(u'z', bytes(area) + 2 * unit);
    }
    // Overwrites the count of 100 that Encode left, after the slots have been prepared.
    CHandOverArea::SetCount(bytes(area), count);
    // The size is passed separately, so the short case only claims 100 bytes while the buffer
    // behind it is complete. Less than a full area gives no paths at all.
    const QStringList paths = CHandOverArea::Decode(bytes(area), size);
    QCOMPARE(paths.size(), expected);
    if (unterminated) {
        QCOMPARE(paths[0], QString(CHandOverArea::kSlotUnits, u'z'));
        // An unterminated slot does not run into the next one: the second path is still read from
        // its own start.
        QCOMPARE(paths[1], QStringLiteral("/f1"));
    }
}

void TestHandOverArea::mappedFileIsFullSizeAndPrivate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KestruneMapping"));
    {
        // A short file (left by anything) is grown to the full area.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'q'));
    }
    CHandOverArea area;
    bool created = false;
    QVERIFY(area.Open(path, &created));
    // A file that was too short counts as newly created even though it existed, and it starts with
    // a count of 0.
    QVERIFY(created);
    QCOMPARE(QFileInfo(path).size(), qint64(CHandOverArea::kSize));
    QByteArray data;
    QVERIFY(area.Read(&data));
    QCOMPARE(CHandOverArea::Count(bytes(data)), 0);
    CHandOverArea::Encode(bytes(data), {QStringLiteral("/x")});
    QVERIFY(area.Write(data));
    area.Close();

    CHandOverArea again;
    QVERIFY(again.Open(path, &created));
    // A file of full size is taken as it is, so the path written through the first object is still
    // there.
    QVERIFY(!created);
    QVERIFY(again.Read(&data));
    QCOMPARE(CHandOverArea::Decode(bytes(data), data.size()), QStringList{QStringLiteral("/x")});

    QFile::remove(path);
    // The object still has the removed file open, but the path no longer leads to it. IsAt tells
    // the two apart, and opening again makes a new file.
    QVERIFY(!again.IsAt(path));
    QVERIFY(again.Open(path, &created));
    QVERIFY(again.IsAt(path));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits. Only the owner may read or write a file that Open has
    // created; the first file was made by the test itself, so its mode would prove nothing.
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void TestHandOverArea::shortenedFileIsRejected_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("100 bytes") << 100;
    // The hardest case: where a file is memory-mapped, a single missing byte need not cause a
    // fault, so only a comparison of sizes notices it.
    QTest::newRow("one byte short") << CHandOverArea::kSize - 1;
}

void TestHandOverArea::shortenedFileIsRejected()
{
    // Cut short by someone else while open: reading must fail, not crash.
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KestruneMapping"));
    CHandOverArea area;
    QVERIFY(area.Open(path));
    // Cuts the file while the area holds it open. Touching mapped memory beyond the end of a file
    // raises SIGBUS, so the size has to be checked at each read and not just in Open.
    QVERIFY(::truncate(QFile::encodeName(path).constData(), size) == 0);
    QByteArray data;
    QVERIFY(!area.Read(&data));
}

void TestHandOverArea::mappedFileRefusesALink()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    const QString path = dir.filePath(QStringLiteral("KestruneMapping"));
    // The link points to a file that does not exist. Following it while creating would make that
    // file somewhere else, so the last check is that the target is still absent.
    QVERIFY(QFile::link(target, path));
    CHandOverArea area;
    QVERIFY(!area.Open(path));
    QVERIFY(!QFile::exists(target));
}

QTEST_GUILESS_MAIN(TestHandOverArea)
#include "tst_handoverarea.moc"
