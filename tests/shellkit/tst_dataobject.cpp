/*
 * Covers item lists on their way through the clipboard, from the byte block of CIdListArray to the
 * formats that CDataObject writes and reads. The block tests build their bytes by hand with U32(),
 * U16() and Segment(), so the layout is checked independently of the encoder. The later tests use
 * files that initTestCase() creates in one temporary folder shared by the class. Reading is tried
 * with the program's own data and with data shaped like that of other programs, including broken
 * blocks and names that are not valid UTF-8.
 */
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CIdListArray.h"
#include "shellkit/core/CShellClipboard.h"
#include "shellkit/core/CShellItemHelper.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Little-endian on every host. The explicit length keeps zero bytes, which would otherwise end the
// array early.
QByteArray U32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// A size field of 0 made with this also serves as the end mark of a list.
QByteArray U16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}

// One segment of ASCII text as the block stores it.
QByteArray Segment(const char *text)
{
    // The size includes its own two bytes: "a" gives 2 + 2 * 1 = 4, stored as 04 00 61 00.
    QByteArray out = U16(quint16(2 + 2 * qstrlen(text)));
    for (const char *p = text; *p; ++p)
        out += U16(quint16(*p));
    return out;
}

// Takes the name as raw bytes, since one of the test files has a name that no valid UTF-8 string
// encodes. QVERIFY2 leaves only this helper on failure; the caller runs on, with the failure
// recorded.
void Touch(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    ::close(fd);
}

} // namespace

class tst_DataObject : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray Base() const { return QFile::encodeName(m_dir.path()); }
    // Builds the item from the path alone, so it also serves for names that do not exist.
    CItemIdList Item(const QByteArray &name) const
    {
        return CShellNamespace::LocalItem(Base() + '/' + name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Touch(Base() + "/a.txt");
        Touch(Base() + "/b c.txt");
        Touch(Base() + "/bad\xff.txt");
    }

    void codecRoundTrip_data()
    {
        QTest::addColumn<QStringList>("parent");
        QTest::addColumn<QList<QStringList>>("relative");
        // Without items the parent still has to survive the round trip.
        QTest::newRow("no items") << QStringList{"/:home", "docs"} << QList<QStringList>{};
        QTest::newRow("one item") << QStringList{"/:home"} << QList<QStringList>{{"a.txt"}};
        // The second item lies two levels below the parent, so an item may have several segments.
        QTest::newRow("three items") << QStringList{"/:computer", "/",
            "tmp"} << QList<QStringList>{{"a"}, {"sub", "b"}, {QString::fromUtf8("日本語")}};
        // An empty segment list is the root, and here the items are top-level places.
        QTest::newRow("root as parent")
            << QStringList{} << QList<QStringList>{{"/:home"}, {"/:computer"}};
        QTest::newRow("escaped byte survives") << QStringList{
            "/:home"} << QList<QStringList>{{CShellName::FromBytes(QByteArray("x\xff"))}};
    }
    void codecRoundTrip()
    {
        QFETCH(QStringList, parent);
        QFETCH(QList<QStringList>, relative);
        const QByteArray block = CIdListArray::Encode(CItemIdList(parent), relative);
        QVERIFY(!block.isEmpty());
        // The block starts with the number of items; the parent is not counted.
        QCOMPARE(qFromLittleEndian<quint32>(block.constData()), quint32(relative.size()));
        CItemIdList decodedParent;
        QList<QStringList> decoded;
        QVERIFY(CIdListArray::Decode(block, &decodedParent, &decoded));
        QCOMPARE(decodedParent.Segments(), parent);
        QCOMPARE(decoded, relative);
    }

    void codecLayout()
    {
        // count, two offsets, the parent list, the item list.
        const QByteArray expected
            = U32(1) + U32(12) + U32(18) + Segment("a") + U16(0) + Segment("bc") + U16(0);
        QCOMPARE(CIdListArray::Encode(CItemIdList({"a"}), {{"bc"}}), expected);
    }

    void encodeFindsCommonParent()
    {
        const CItemIdList a({"/:home", "x", "a"});
        const CItemIdList b({"/:home", "x", "y", "b"});
        CItemIdList parent;
        // The items share "/:home" and "x", leaving "a" and "y", "b" as relative parts; decoding
        // joins them to the parent again.
        const QList<CItemIdList> items
            = CIdListArray::DecodeItems(CIdListArray::Encode({a, b}), &parent);
        QCOMPARE(parent, CItemIdList({"/:home", "x"}));
        QCOMPARE(items, (QList<CItemIdList>{a, b}));
        // One item's parent is the parent.
        CIdListArray::DecodeItems(CIdListArray::Encode({a}), &parent);
        // Taking the whole item as the common part would leave an empty relative list, which
        // Decode() rejects.
        QCOMPARE(parent, a.Parent());
    }

    void malformedBlocks_data()
    {
        QTest::addColumn<QByteArray>("block");
        // Valid, 24 bytes long, with lists at 12 and 18; one row cuts its end off and others vary
        // the same shape.
        const QByteArray good
            = U32(1) + U32(12) + U32(18) + Segment("a") + U16(0) + Segment("b") + U16(0);
        QTest::newRow("empty") << QByteArray();
        // One byte fewer than the count needs. The length is given because the data contains zero
        // bytes.
        QTest::newRow("short header") << QByteArray("\x01\x00\x00", 3);
        // A count of 1000 needs 4 + 1001 * 4 = 4008 bytes of header, and the block has 18.
        QTest::newRow("count too large") << U32(1000) + U32(12) + U32(18) + Segment("a") + U16(0);
        // Adding one for the parent wraps to 0 in 32 bits, so a size check done in that width
        // would let the block pass.
        QTest::newRow("count wraps") << U32(0xFFFFFFFF) + U32(8) + U16(0);
        // Two items need three offsets, a header of 16 bytes, but only one offset is present.
        QTest::newRow("offsets cut off") << U32(2) + U32(16);
        QTest::newRow("offset out of range") << U32(1) + U32(12) + U32(400) + Segment("a") + U16(0);
        // The block is 18 bytes long, so offset 18 points just past its last byte.
        QTest::newRow("offset at the end") << U32(1) + U32(12) + U32(18) + Segment("a") + U16(0);
        // Offset 4 would read the offset table itself as the parent list.
        QTest::newRow("offset into header") << U32(1) + U32(4) + U32(12) + Segment("a") + U16(0);
        // Removes the end mark of the last list, so a reader must stop at the end of the block by
        // itself.
        QTest::newRow("list without end") << good.left(good.size() - 2);
        // The segment claims 40 bytes, while 4 are left from its start.
        QTest::newRow("segment past end") << U32(0) + U32(8) + U16(40) + U16('a');
        // Size 5 leaves 3 bytes of text, which is one and a half 16-bit units.
        QTest::newRow("odd segment size") << U32(0) + U32(8) + U16(5) + "abc" + U16(0);
        // Size 2 covers the size field alone, so the segment would have no text; the end of a list
        // is 0, not 2.
        QTest::newRow("empty segment") << U32(0) + U32(8) + U16(2) + U16(0);
        // Smaller than the size field itself: subtracting 2 for the text length would go below
        // zero.
        QTest::newRow("segment size 1") << U32(0) + U32(8) + U16(1) + U16(0);
        // The parent is sound, but the item list ends at once, and an item must have at least one
        // segment.
        QTest::newRow("empty item list")
            << U32(1) + U32(12) + U32(18) + Segment("a") + U16(0) + U16(0);
    }
    void malformedBlocks()
    {
        QFETCH(QByteArray, block);
        // Both outputs start with old content, which shows that a failed Decode() empties them
        // instead of leaving them as they were.
        CItemIdList parent({"stale"});
        QList<QStringList> relative{{"stale"}};
        QVERIFY(!CIdListArray::Decode(block, &parent, &relative));
        QVERIFY(parent.IsRoot());
        QVERIFY(relative.isEmpty());
        QVERIFY(CIdListArray::DecodeItems(block).isEmpty());
        // A reader never falls back to the other formats of the same data.
        QMimeData data;
        data.setData(CDataObject::IdListFormat, block);
        data.setData(CDataObject::UriListFormat, "file:///etc/passwd\r\n");
        QVERIFY(CDataObject::ReadItems(&data).isEmpty());
    }

    void unboundParentGivesNothing()
    {
        QMimeData data;
        // Nothing creates this folder. The block made from it is well formed, so only the missing
        // parent can be why no items come back.
        const CItemIdList gone = Item("no-such-folder");
        data.setData(CDataObject::IdListFormat, CIdListArray::Encode(gone, {{"a.txt"}}));
        QVERIFY(CDataObject::ReadItems(&data).isEmpty());
        // The same items under a folder that exists are read.
        const CItemIdList here = CShellNamespace::LocalItem(Base());
        data.setData(CDataObject::IdListFormat, CIdListArray::Encode(here, {{"a.txt"}}));
        QCOMPARE(CDataObject::ReadItems(&data), QList<CItemIdList>{Item("a.txt")});
    }

    void clipboardContents_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("copy") << false;
        QTest::newRow("cut") << true;
    }
    void clipboardContents()
    {
        QFETCH(bool, cut);
        // The second name has a space, which must appear as %20 in the URIs.
        const QList<CItemIdList> items{Item("a.txt"), Item("b c.txt")};
        QVERIFY(
            cut ? CShellClipboard::CutToClipboard(items) : CShellClipboard::CopyToClipboard(items));
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const QByteArray a = "file://" + Base() + "/a.txt";
        const QByteArray b = "file://" + Base() + "/b%20c.txt";
        // Here every line ends with CR LF, the last one too, while the format checked next has
        // plain line feeds and none at the end.
        QCOMPARE(data->data(CDataObject::UriListFormat), a + "\r\n" + b + "\r\n");
        QCOMPARE(data->data(CDataObject::GnomeFormat), (cut ? "cut\n" : "copy\n") + a + '\n' + b);
        // This format has to be absent for a copy, not merely hold another value.
        QCOMPARE(data->hasFormat(CDataObject::KdeCutFormat), cut);
        if (cut)
            QCOMPARE(data->data(CDataObject::KdeCutFormat), QByteArray("1"));
        QCOMPARE(data->data(CDataObject::DropEffectFormat), U32(cut ? 2 : 5));
        // The items come back in the order in which they were given.
        QCOMPARE(CDataObject::ReadItems(data), items);
        quint32 effect = 0;
        QVERIFY(CShellClipboard::ClipboardHasItems(&effect));
        QCOMPARE(effect, cut ? 2u : 5u);
        // An empty selection is refused instead of being put on the clipboard.
        QVERIFY(!CShellClipboard::CopyToClipboard(QList<CItemIdList>{}));
    }

    void readOtherPrograms_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("kdeFlag");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<quint32>("effect");
        // Nothing here creates this file, so the rows do not depend on an entry's existence; only
        // its folder and name are compared.
        const QByteArray a = "file://" + QFile::encodeName(QDir::tempPath()) + "/a";
        QTest::newRow("gnome cut")
            << CDataObject::GnomeFormat << "cut\n" + a << QByteArray() << QStringList{"a"} << 2u;
        QTest::newRow("gnome copy") << CDataObject::GnomeFormat << "copy\n" + a + "\n"
                                    << QByteArray() << QStringList{"a"} << 5u;
        // The list itself does not tell copy from cut; the flag in its separate format makes the
        // effect 2.
        QTest::newRow("kde cut") << CDataObject::UriListFormat << a + "\r\n"
                                 << QByteArray("1") << QStringList{"a"} << 2u;
        // Without any mark the effect is 0, which leaves the choice open.
        QTest::newRow("bare uri list") << CDataObject::UriListFormat << a + "\r\n"
                                       << QByteArray() << QStringList{"a"} << 0u;
        // Lines starting with # and blank lines are skipped, and %FF becomes the single byte 0xFF
        // in the name.
        QTest::newRow("comments and crlf")
            << CDataObject::UriListFormat << "# made by hand\r\n" + a + "\r\n\r\n" + a + "%FF\r\n"
            << QByteArray() << QStringList{"a", CShellName::FromBytes(QByteArray("a\xff"))} << 0u;
        QTest::newRow("empty list")
            << CDataObject::UriListFormat << QByteArray() << QByteArray() << QStringList{} << 0u;
        // A URI with another scheme and a file URI naming a foreign host are passed over, and the
        // local one after them is still read.
        QTest::newRow("remote and foreign host")
            << CDataObject::UriListFormat
            << "sftp://host/x\r\nfile://elsewhere/etc/passwd\r\n" + a + "\r\n"
            << QByteArray() << QStringList{"a"} << 0u;
    }
    void readOtherPrograms()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, kdeFlag);
        QFETCH(QStringList, names);
        QFETCH(quint32, effect);
        QMimeData data;
        data.setData(format, content);
        // Set only when a row has a flag, because an empty value would still make the format
        // present.
        if (!kdeFlag.isEmpty())
            data.setData(CDataObject::KdeCutFormat, kdeFlag);
        QStringList got;
        for (const CItemIdList &item : CDataObject::ReadItems(&data)) {
            QCOMPARE(
                CShellNamespace::LocalPath(item.Parent()), QFile::encodeName(QDir::tempPath()));
            got << item.Last();
        }
        QCOMPARE(got, names);
        QCOMPARE(CDataObject::ReadPreferredDropEffect(&data), effect);
    }

    void byteExactNamesRoundTrip()
    {
        const CItemIdList item = Item("bad\xff.txt");
        CDataObject data({item});
        // The byte 0xFF is not valid UTF-8, so the URI has to escape the byte itself and not a
        // replacement character.
        QVERIFY(data.data(CDataObject::UriListFormat).contains("bad%FF.txt"));
        // Read through the URIs as another program's data would be.
        QMimeData other;
        other.setData(CDataObject::UriListFormat, data.data(CDataObject::UriListFormat));
        QCOMPARE(CDataObject::ReadItems(&other), QList<CItemIdList>{item});
        // The complete object must give the same item as the URIs alone.
        QCOMPARE(CDataObject::ReadItems(&data), QList<CItemIdList>{item});
    }

    void asyncOperationFlags()
    {
        CDataObject data({Item("a.txt")});
        QVERIFY(!data.GetAsyncMode());
        QVERIFY(!data.InOperation());
        data.SetAsyncMode(true);
        data.StartOperation();
        QVERIFY(data.GetAsyncMode());
        QVERIFY(data.InOperation());
        // Ending the operation clears the async mode too, so it must be set anew before another
        // operation.
        data.EndOperation();
        QVERIFY(!data.GetAsyncMode());
        QVERIFY(!data.InOperation());
    }

    void itemHelpers()
    {
        QVERIFY(CShellItemHelper::IsDriveRoot(QStringLiteral("/")));
        QVERIFY(!CShellItemHelper::IsDriveRoot(m_dir.path()));
        // An empty path is not taken for the root.
        QVERIFY(!CShellItemHelper::IsDriveRoot(QString()));
        const CItemIdList a = Item("a.txt");
        // The in-folder form is the bare name; the parsing form below is the full path.
        QCOMPARE(CShellItemHelper::GetItemDisplayName(&a, SHGDN_INFOLDER), QStringLiteral("a.txt"));
        QCOMPARE(
            CShellItemHelper::GetItemDisplayName(&a, SHGDN_FORPARSING), m_dir.path() + "/a.txt");
        // A null item yields an empty string instead of a crash.
        QCOMPARE(CShellItemHelper::GetItemDisplayName(nullptr, SHGDN_FORPARSING), QString());
        QVERIFY(!CShellItemHelper::GetItemSmallIcon(a).isNull());
        // Item() accepts a missing file, but no icon is given for it.
        QVERIFY(CShellItemHelper::GetItemSmallIcon(Item("gone")).isNull());
    }
};

// The clipboard and icon tests need a GUI application object, which this macro creates.
QTEST_MAIN(tst_DataObject)
#include "tst_dataobject.moc"
