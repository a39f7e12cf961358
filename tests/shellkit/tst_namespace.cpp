/*
 * Exercises the namespace layer on real temporary files: text is resolved to an item list, the
 * list is bound to a folder object, and that object enumerates, names, compares, renames and
 * describes its items. Much of it checks round trips, since a name or path handed out must lead
 * back to the same bytes and the same item. Sorting keys, size texts, special folders, cancelled
 * listings and hanging mounts are covered as well. A base folder made once is shared by several
 * tests, and those that need a particular content make a temporary folder of their own. Changes to
 * the environment or to the stat hook affect the whole process and are undone at the end of the
 * test concerned.
 */
#include "shellkit/core/CFileSystemFolder.h"
#include "shellkit/core/CNameSortKey.h"
#include "shellkit/core/CShellCancel.h"
#include "shellkit/core/CShellDetails.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <numeric>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Takes raw bytes and uses the system calls directly, so names that are not valid UTF-8 reach the
// disk unchanged. The chmod() afterwards is needed because open() applies the umask to the mode
// and ignores it for a file that already exists.
void Touch(const QByteArray &path, mode_t mode = 0644)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, mode);
    QVERIFY2(fd >= 0, path.constData());
    ::close(fd);
    ::chmod(path.constData(), mode);
}

// Sorted by code unit, not by the shell's own order, so expected lists have to be written that
// way: ".dot" stands before "dangling".
QStringList Names(const QList<CShellItem> &items)
{
    QStringList out;
    for (const CShellItem &i : items)
        out << i.Name();
    out.sort();
    return out;
}

// Matches the exact name, case included. Without a match the result is a null item, which callers
// check with IsNull().
CShellItem Find(const QList<CShellItem> &items, const QString &name)
{
    for (const CShellItem &i : items) {
        if (i.Name() == name)
            return i;
    }
    return {};
}
} // namespace

class tst_Namespace : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray Base() const { return QFile::encodeName(m_dir.path()); }
    // Gives null both when the path cannot be resolved and when the item cannot be bound.
    std::unique_ptr<CShellFolder> BindBase()
    {
        auto item = CShellNamespace::PathToItem(CShellName::FromBytes(Base()));
        return item ? CShellFolder::Bind(*item) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Several tests count on "sub" and "file.txt" being here, so tests that add files to this
        // folder remove them again.
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("sub/deeper"))));
        Touch(Base() + "/file.txt");
    }

    void nameBytesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("plain.txt");
        QTest::newRow("japanese") << QByteArray("日本語.txt");
        // These two bytes occur nowhere in valid UTF-8.
        QTest::newRow("ff fe") << QByteArray("\xff\xfe");
        // A lead byte that announces three bytes, followed by only one more.
        QTest::newRow("truncated sequence") << QByteArray("a\xe3\x81");
        // UTF-8 form of the lone surrogate U+DC80. It must not be confused with an escape that
        // stands for some other raw byte.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80");
        // A two-byte form of "/". Decoding it leniently would put a path separator into a single
        // name.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
        QTest::newRow("newline") << QByteArray("a\nb");
    }
    void nameBytesRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        const QString name = CShellName::FromBytes(bytes);
        // The internal name has to give back exactly the bytes it came from, valid or not. The
        // display form is a separate conversion and has no such duty.
        QCOMPARE(CShellName::ToBytes(name), bytes);
        QVERIFY(!CShellName::ForDisplay(name).contains(QChar(u'\n')));
    }

    void itemListOperations()
    {
        const CItemIdList a({QStringLiteral("x"), QStringLiteral("y")});
        CItemIdList copy = a;
        const CItemIdList child = a.Child(QStringLiteral("z"));
        QCOMPARE(a.Count(), 2);
        QCOMPARE(child.Parent(), a);
        QVERIFY(a.IsParentOf(child));
        QVERIFY(!child.IsParentOf(a));
        // A list is not its own parent; only a strictly longer chain counts as being below it.
        QVERIFY(!a.IsParentOf(a));
        QVERIFY(CShellNamespace::Root().IsParentOf(a));
        // Segments are compared with case, as file names are on Linux: "X" is no parent of x, y,
        // z.
        QVERIFY(!CItemIdList({QStringLiteral("X")}).IsParentOf(child));
        // Reassigning the copy must leave the list it was copied from untouched.
        copy = copy.Child(QStringLiteral("other"));
        QCOMPARE(a.Count(), 2);
        QVERIFY(CItemIdList({QStringLiteral("Foo")}) != CItemIdList({QStringLiteral("foo")}));
        // The root is its own parent, so a loop that climbs with Parent() has to stop at the root
        // rather than wait for an empty result.
        QCOMPARE(CShellNamespace::Root().Parent(), CShellNamespace::Root());
        // Drops the leading segments of the base: x, y, z relative to x leaves y, z. If the base
        // is no ancestor, the result is empty.
        QCOMPARE(child.RelativeTo(CItemIdList({QStringLiteral("x")})), QStringList({"y", "z"}));
        QVERIFY(child.RelativeTo(CItemIdList({QStringLiteral("q")})).isEmpty());
        QSet<CItemIdList> set{a, child, CItemIdList({QStringLiteral("X"), QStringLiteral("y")})};
        QCOMPARE(set.size(), 3);
        // Looks up a list built separately from equal segments, which works only if hash and
        // equality agree.
        QVERIFY(set.contains(CItemIdList({QStringLiteral("x"), QStringLiteral("y")})));
    }

    void pathToItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("parsing"); // "" = same as the text
        const QString base = m_dir.path();
        QTest::newRow("absolute") << base + "/file.txt" << true << QString();
        QTest::newRow("folder") << base + "/sub/deeper" << true << QString();
        // The trailing slash is dropped, so a folder has one parsing name however it was typed.
        QTest::newRow("trailing slash") << base + "/sub/" << true << base + "/sub";
        // Goes into "deeper" and back out, which leaves "sub". The dots must not survive as
        // segments, or one folder would have several item lists.
        QTest::newRow("dot segments") << base + "/sub/./deeper/.." << true << base + "/sub";
        QTest::newRow("file uri") << QUrl::fromLocalFile(base + "/file.txt").toString() << true
                                  << base + "/file.txt";
        QTest::newRow("vanished") << base + "/nothing-here" << false << QString();
        QTest::newRow("relative") << "relative/x" << false << QString();
        // A file of this name exists in the base folder, but a name without a path is not searched
        // for there.
        QTest::newRow("bare name") << "file.txt" << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("system root") << "/" << true << QString();
        // The layer's own scheme names places that have no file system path. Its root and computer
        // resolve, and an unknown place in it is refused rather than mapped to the root.
        QTest::newRow("own root") << "kestrune:///" << true << QString();
        QTest::newRow("own computer") << "kestrune:///computer" << true << QString();
        QTest::newRow("own unknown") << "kestrune:///elsewhere" << false << QString();
        QTest::newRow("unserved scheme") << "nosuchscheme://host/x" << false << QString();
    }
    void pathToItem()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(QString, parsing);
        const auto item = CShellNamespace::PathToItem(text);
        QCOMPARE(bool(item), found);
        if (!found)
            return;
        const QString name = CShellNamespace::ParsingName(*item);
        QCOMPARE(name, parsing.isEmpty() ? text : parsing);
        // Every parsing name the layer produces leads back to the same item.
        QCOMPARE(CShellNamespace::PathToItem(name), item);
    }

    void schemesWithoutService()
    {
        for (const QString &uri : {QStringLiteral("trash:///"), QStringLiteral("http://x/")}) {
            const QString scheme = uri.left(uri.indexOf(u':'));
            // Which schemes are served depends on the machine, so one that is supported here is
            // passed over and only the rest are checked.
            if (CShellNamespace::IsSchemeSupported(scheme))
                continue;
            // Never taken as a relative local path.
            QVERIFY2(!CShellNamespace::PathToItem(uri), qPrintable(uri));
        }
    }

    void canonicalChains()
    {
        const QByteArray home = CShellNamespace::HomePath();
        // Made inside the real home folder, since only a path below it can show the home chain.
        // The object removes it again when the test ends.
        QTemporaryDir docs(QFile::decodeName(home) + "/docs-XXXXXX");
        QVERIFY2(docs.isValid(), qPrintable(docs.errorString()));
        const QByteArray docsName = QFile::encodeName(QFileInfo(docs.path()).fileName());
        const auto item = CShellNamespace::PathToItem(CShellName::FromBytes(home + "/" + docsName));
        QVERIFY(item);
        // Anything below the home folder hangs directly under the home segment instead of under
        // computer and "/". With one chain per path, items can be compared segment by segment.
        QCOMPARE(item->Segments(),
            QStringList({CShellNamespace::HomeSegment, QString::fromUtf8(docsName)}));
        const auto root = CShellNamespace::PathToItem(QStringLiteral("/"));
        QVERIFY(root);
        QCOMPARE(
            root->Segments(), QStringList({CShellNamespace::ComputerSegment, QStringLiteral("/")}));
        // The temporary folder is expected outside the home folder, so its chain starts at the
        // computer.
        QVERIFY(CShellNamespace::LocalItem(Base()).Segments().startsWith(
            CShellNamespace::ComputerSegment));
    }

    void invalidUtf8NameRoundTrip()
    {
        const QByteArray raw = Base() + "/bad\xff\xfe.txt";
        Touch(raw);
        auto folder = BindBase();
        QVERIFY(folder);
        QList<CShellItem> items;
        QVERIFY(folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items));
        const QString segment = CShellName::FromBytes(QByteArray("bad\xff\xfe.txt"));
        const CShellItem item = Find(items, segment);
        QVERIFY(!item.IsNull());
        const CItemIdList id = folder->ChildId(item);
        // From bytes on disk to a segment, to an item list and back to a path: the two invalid
        // bytes must come through all of it.
        QCOMPARE(CShellNamespace::LocalPath(id), raw);
        const auto back = CShellNamespace::PathToItem(CShellNamespace::ParsingName(id));
        QVERIFY(back);
        QCOMPARE(*back, id);
        QVERIFY(!folder->GetDisplayNameOf(item, SHGDN_NORMAL).isEmpty());
        // In-folder and for parsing together give the lossless segment. The normal display name is
        // only required not to be empty, as it may replace what cannot be shown.
        QCOMPARE(folder->GetDisplayNameOf(item, SHGDN_INFOLDER | SHGDN_FORPARSING), segment);
        ::unlink(raw.constData());

        // A newline in a name is kept exactly and never shown as a line break.
        Touch(Base() + "/two\nlines");
        // The folder object was bound before this file existed, so enumerating has to read the
        // disk again.
        QVERIFY(folder->EnumObjects(SHCONTF_NONFOLDERS, &items));
        const CShellItem nl = Find(items, QStringLiteral("two\nlines"));
        QVERIFY(!nl.IsNull());
        QCOMPARE(folder->GetDisplayNameOf(nl, SHGDN_NORMAL), QStringLiteral("two\uFFFDlines"));
        QCOMPARE(CShellNamespace::LocalPath(folder->ChildId(nl)), Base() + "/two\nlines");
        ::unlink((Base() + "/two\nlines").constData());
    }

    void attributesAndHidden()
    {
        QTemporaryDir dir;
        const QByteArray b = QFile::encodeName(dir.path());
        Touch(b + "/ro", 0444);
        Touch(b + "/rw", 0644);
        Touch(b + "/.dot");
        Touch(b + "/listed");
        Touch(b + "/.hidden");
        {
            // The inner scope closes the file, which writes out its content before the folder is
            // listed. Each line of ".hidden" names an entry of the same folder to be hidden, so
            // "listed" is hidden without a leading dot.
            QFile f(dir.filePath(QStringLiteral(".hidden")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("listed\n");
        }
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("folder"))));
        // Three kinds of link: one to a folder, one whose target is missing and one that points to
        // itself. The last two cannot be followed, yet must still be listed as entries.
        QVERIFY(::symlink("folder", (b + "/linkdir").constData()) == 0);
        QVERIFY(::symlink("missing", (b + "/dangling").constData()) == 0);
        QVERIFY(::symlink("loop", (b + "/loop").constData()) == 0);

        auto folder = CShellFolder::Bind(CShellNamespace::LocalItem(b));
        QVERIFY(folder);
        QList<CShellItem> all;
        QVERIFY(folder->EnumObjects(
            SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &all));
        QCOMPARE(Names(all),
            QStringList({".dot", ".hidden", "dangling", "folder", "linkdir", "listed", "loop", "ro",
                "rw"}));
        // Read-only comes from the mode bits, even when root could write.
        QVERIFY(Find(all, "ro").Attributes() & SFGAO_READONLY);
        QVERIFY(!(Find(all, "rw").Attributes() & SFGAO_READONLY));
        QVERIFY(Find(all, ".dot").IsHidden());
        QVERIFY(Find(all, "listed").IsHidden());
        QVERIFY(!Find(all, "rw").IsHidden());
        const quint32 link = Find(all, "linkdir").Attributes();
        // A link to a folder carries both flags, so it can be entered and is still recognisable as
        // a link.
        QVERIFY((link & SFGAO_FOLDER) && (link & SFGAO_LINK));
        QVERIFY(!(Find(all, "dangling").Attributes() & SFGAO_FOLDER));
        QVERIFY(Find(all, "loop").IsLink());

        QVERIFY(folder->HasSubFolders(false));
        QTemporaryDir flat;
        Touch(QFile::encodeName(flat.path()) + "/file");
        // The only two sub-folders are hidden in different ways, one by its dot and one through
        // ".hidden", so both rules must be applied before the answer can be no.
        QVERIFY(QDir(flat.path()).mkdir(".dotdir"));
        QVERIFY(QDir(flat.path()).mkdir("listed"));
        Touch(QFile::encodeName(flat.path()) + "/.hidden");
        QFile hl(flat.filePath(".hidden"));
        QVERIFY(hl.open(QIODevice::WriteOnly));
        hl.write("listed\n");
        hl.close();
        auto flatFolder
            = CShellFolder::Bind(CShellNamespace::LocalItem(QFile::encodeName(flat.path())));
        QVERIFY(!flatFolder->HasSubFolders(false)); // only hidden sub-folders
        QVERIFY(flatFolder->HasSubFolders(true));

        QList<CShellItem> visible;
        QVERIFY(folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &visible));
        // Of the nine entries, ".dot", ".hidden" and "listed" drop out.
        QCOMPARE(
            Names(visible), QStringList({"dangling", "folder", "linkdir", "loop", "ro", "rw"}));
        QList<CShellItem> folders;
        QVERIFY(folder->EnumObjects(SHCONTF_FOLDERS, &folders));
        // Links are sorted by what they lead to: "linkdir" counts as a folder, while "dangling"
        // and "loop" do not.
        QCOMPARE(Names(folders), QStringList({"folder", "linkdir"}));

        // Validation looks afresh: a vanished item answers nothing.
        const CShellItem rw = Find(all, "rw");
        // With SFGAO_VALIDATE the file is looked up on disk again; without it, the answer comes
        // from what the item recorded when it was listed. The file is removed next to tell the two
        // apart.
        QVERIFY(folder->GetAttributesOf(rw, SFGAO_VALIDATE | SFGAO_FOLDER | SFGAO_CANRENAME)
            & SFGAO_CANRENAME);
        ::unlink((b + "/rw").constData());
        QCOMPARE(folder->GetAttributesOf(rw, SFGAO_VALIDATE | SFGAO_CANRENAME), 0u);
        QVERIFY(folder->GetAttributesOf(rw, SFGAO_CANRENAME)); // snapshot unchanged
    }

    // Enough entries for the stat calls to run on helper threads and the
    // items to come in several batches: every entry once, with its own
    // snapshot, and the hidden rules as for a small folder.
    void largeFolderInBatches()
    {
        QTemporaryDir dir;
        const QByteArray b = QFile::encodeName(dir.path());
        constexpr int files = 6000;
        for (int i = 0; i < files; ++i) {
            const QByteArray path = b + "/entry-with-a-longish-name-" + QByteArray::number(i);
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            // Sizes cycle from 0 to 10 bytes by index, for example 7 for file 7 and 4 for file
            // 5999. An item that received its neighbour's stat result would show a wrong size.
            QCOMPARE(::write(fd, "0123456789", size_t(i % 11)), ssize_t(i % 11));
            ::close(fd);
        }
        for (const char *d : {"dir-a", "dir-b", ".dot-dir"})
            QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(d)));
        QVERIFY(::symlink("dir-a", (b + "/link-to-dir").constData()) == 0);
        QFile listed(dir.filePath(QStringLiteral(".hidden")));
        QVERIFY(listed.open(QIODevice::WriteOnly));
        // One file and one folder are hidden by name, to show that the list is applied across
        // batches and to both kinds.
        listed.write("entry-with-a-longish-name-7\ndir-b\n");
        listed.close();

        auto folder = CShellFolder::Bind(CShellNamespace::LocalItem(b));
        QVERIFY(folder);
        QList<CShellItem> all;
        int batches = 0;
        QVERIFY(folder->EnumObjectsInBatches(
            SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
            [&](QList<CShellItem> &batch) {
                ++batches;
                // Appends without a lock, so the batches have to be handed over one at a time.
                all.append(batch);
            }));
        QVERIFY(batches > 1);
        // The five extra entries are the three folders, the link and the list file.
        QCOMPARE(all.size(), files + 5); // and ".hidden" itself
        const QStringList names = Names(all);
        // A set drops duplicates, so equal sizes mean that no entry came twice; together with the
        // total above, none is missing either.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), all.size());
        for (const CShellItem &item : all) {
            if (!item.Name().startsWith(QLatin1String("entry-")))
                continue;
            // The fixed part "entry-with-a-longish-name-" is 26 characters long, and the index
            // follows it.
            const int i = item.Name().mid(26).toInt();
            QCOMPARE(item.Size(), qint64(i % 11));
            QVERIFY(!item.IsFolder());
            QCOMPARE(item.IsHidden(), i == 7);
        }
        QVERIFY(Find(all, "link-to-dir").IsFolder() && Find(all, "link-to-dir").IsLink());
        QVERIFY(Find(all, ".dot-dir").IsHidden() && Find(all, "dir-b").IsHidden());

        QList<CShellItem> visible;
        QVERIFY(folder->EnumObjects(SHCONTF_NONFOLDERS, &visible));
        // File 7 is hidden by the list, and ".hidden" by its own dot. The link is not counted here
        // because it leads to a folder.
        QCOMPARE(visible.size(), files - 1);
        QList<CShellItem> folders;
        QVERIFY(folder->EnumObjects(SHCONTF_FOLDERS, &folders));
        QCOMPARE(Names(folders), QStringList({"dir-a", "link-to-dir"}));

        // A cancelled enumeration fails and says so.
        auto cancel = std::make_shared<CShellCancel>();
        cancel->Cancel();
        folder->SetCancel(cancel);
        CShellError error;
        QVERIFY(!folder->EnumObjects(SHCONTF_NONFOLDERS, &visible, &error));
        QCOMPARE(error.code, CShellError::Cancelled);
    }

    void unreadableAndVanishedFolders()
    {
        QVERIFY(!CShellFolder::Bind(CShellNamespace::LocalItem(Base() + "/gone")));
        QVERIFY(!CShellFolder::Bind(CShellNamespace::LocalItem(Base() + "/file.txt")));
        // Built directly, without Bind() and its check that the folder exists. This is the state
        // of an object whose folder disappears after it was bound.
        CFileSystemFolder vanished(CShellNamespace::LocalItem(Base() + "/gone"), Base() + "/gone");
        QList<CShellItem> items;
        CShellError error;
        QVERIFY(!vanished.EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items, &error));
        // The failure must carry a reason, so that a vanished folder can be told from an empty
        // one.
        QCOMPARE(error.code, CShellError::NotFound);
        QVERIFY(items.isEmpty());
    }

    void comparisonOrder()
    {
        QTemporaryDir dir;
        const QByteArray b = QFile::encodeName(dir.path());
        for (const char *n : {"a10", "a2", "B", "_x"})
            Touch(b + "/" + n);
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("z"))));
        auto folder = CShellFolder::Bind(CShellNamespace::LocalItem(b));
        QVERIFY(folder);
        QList<CShellItem> items;
        QVERIFY(folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items));
        std::stable_sort(items.begin(), items.end(), [&](const CShellItem &x, const CShellItem &y) {
            return folder->CompareIDs(0, x, y) < 0;
        });
        QStringList order;
        for (const CShellItem &i : items)
            order << i.Name();
        // The folder "z" leads because folders precede files. Then "_x" stands before the letters,
        // 2 before 10 by value, and "B" after the "a" names because case is ignored.
        QCOMPARE(order, QStringList({"z", "_x", "a2", "a10", "B"}));
    }

    void nameKeys_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // Expected sign of comparing a with b: -1 puts a first, 0 means equal.
        QTest::addColumn<int>("sign");
        QTest::newRow("digits by value") << "x9"
                                         << "x10" << -1;
        QTest::newRow("case ignored") << "abc"
                                      << "ABD" << -1;
        // Equal apart from case, so the characters decide: "B" is 0x42 and "b" is 0x62. Without
        // such a tie-break two different files would compare as equal.
        QTest::newRow("case tie by bytes") << "B"
                                           << "b" << -1;
        // Both numbers are 1, so the text decides, and "0" stands before "1".
        QTest::newRow("leading zeros tie") << "a01"
                                           << "a1" << -1;
        QTest::newRow("identical") << "same"
                                   << "same" << 0;
        QTest::newRow("digit before letter") << "1"
                                             << "a" << -1;
        QTest::newRow("japanese after ascii") << "zz"
                                              << "あ" << -1;
        // The runs are too long to be read into a 64-bit integer, so comparing them must not
        // depend on parsing them.
        QTest::newRow("long digit run") << "v99999999999999999999"
                                        << "v100000000000000000000" << -1;
    }
    void nameKeys()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int r = CNameSortKey::CompareNames(a, b);
        // Reduced to -1, 0 or 1, since only the sign of the result matters.
        QCOMPARE((r > 0) - (r < 0), sign);
        const int back = CNameSortKey::CompareNames(b, a);
        // Swapping the arguments must flip the sign. Sorting relies on this, and std::sort has
        // undefined behaviour with a comparison that contradicts itself.
        QCOMPARE((back > 0) - (back < 0), -sign);
    }

    void packedSortAgreesWithPairwise()
    {
        // Names that tie in the packed prefix and names that differ in it.
        QStringList names = {"a", "A", "a0", "a00", "a000000000001", "a000000000002",
            "報告書12345写真", "報告書12345写", "報告書1234", "abcdefghijkZ", "abcdefghijka",
            "ABCDEFGHIJK", "x\u00e9", "X\u00c9", "_x", "z", "10", "9", "file-2.txt", "file-10.txt",
            "FILE-10.txt"};
        // Every fifth name is marked as a folder, regardless of its text: indexes 0, 5, 10, 15 and
        // 20. "FILE-10.txt" at 20 therefore has to come before "file-2.txt".
        QList<bool> folders;
        for (int i = 0; i < names.size(); ++i)
            folders << (i % 5 == 0);
        // Returns indexes into `names`, not the names themselves.
        const QList<int> order = CNameSortKey::SortedOrder(names, folders);
        QList<int> expected(names.size());
        std::iota(expected.begin(), expected.end(), 0);
        // The reference order uses the plain pairwise comparison, folders first. As all the names
        // differ and ties are broken by their text, only one order is right and the index lists
        // can be compared whole.
        std::sort(expected.begin(), expected.end(), [&](int a, int b) {
            if (folders[a] != folders[b])
                return folders[a];
            return CNameSortKey::CompareNames(names[a], names[b]) < 0;
        });
        QCOMPARE(order, expected);
    }

    void otherColumnsCompareByValueThenName()
    {
        QTemporaryDir dir;
        const QByteArray b = QFile::encodeName(dir.path());
        QFile big(dir.filePath(QStringLiteral("a-big")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(5000, 'x'));
        big.close();
        Touch(b + "/c-small");
        Touch(b + "/b-small");
        auto folder = CShellFolder::Bind(CShellNamespace::LocalItem(b));
        QList<CShellItem> items;
        QVERIFY(folder->EnumObjects(SHCONTF_NONFOLDERS, &items));
        std::stable_sort(items.begin(), items.end(), [&](const CShellItem &x, const CShellItem &y) {
            // Column 1 is the size. The two empty files tie on it and fall back to their names, b
            // before c, while "a-big" comes last despite being first by name.
            return folder->CompareIDs(1, x, y) < 0;
        });
        QCOMPARE(Names({items[0]}).first(), QStringLiteral("b-small"));
        QCOMPARE(items[1].Name(), QStringLiteral("c-small"));
        QCOMPARE(items[2].Name(), QStringLiteral("a-big"));
    }

    void displayNames()
    {
        auto folder = BindBase();
        QVERIFY(folder);
        QList<CShellItem> items;
        QVERIFY(folder->EnumObjects(SHCONTF_NONFOLDERS, &items));
        const CShellItem file = Find(items, "file.txt");
        QCOMPARE(folder->GetDisplayNameOf(file, SHGDN_NORMAL), QStringLiteral("file.txt"));
        QCOMPARE(folder->GetDisplayNameOf(file, SHGDN_INFOLDER), QStringLiteral("file.txt"));
        // For parsing alone gives the full path, while adding the in-folder flag, as below, brings
        // it back to the bare name.
        QCOMPARE(folder->GetDisplayNameOf(file, SHGDN_FORPARSING), m_dir.filePath("file.txt"));
        QCOMPARE(folder->GetDisplayNameOf(file, SHGDN_FORADDRESSBAR), m_dir.filePath("file.txt"));
        QCOMPARE(folder->GetDisplayNameOf(file, SHGDN_INFOLDER | SHGDN_FORPARSING),
            QStringLiteral("file.txt"));

        const CItemIdList computer({CShellNamespace::ComputerSegment});
        QCOMPARE(CShellNamespace::DisplayName(CShellNamespace::Root(), SHGDN_NORMAL),
            QStringLiteral("デスクトップ"));
        QCOMPARE(
            CShellNamespace::DisplayName(computer, SHGDN_NORMAL), QStringLiteral("コンピューター"));
        QCOMPARE(CShellNamespace::DisplayName(CItemIdList({CShellNamespace::TrashSegment}), 0),
            QStringLiteral("ごみ箱"));
        QCOMPARE(CShellNamespace::DisplayName(CItemIdList({CShellNamespace::NetworkSegment}), 0),
            QStringLiteral("ネットワーク"));
        // An unknown special segment has no display name; the result is empty instead of showing
        // the raw segment.
        QCOMPARE(
            CShellNamespace::DisplayName(CItemIdList({QStringLiteral("/:bogus")}), 0), QString());
    }

    void rootAndComputer()
    {
        auto root = CShellFolder::Bind(CShellNamespace::Root());
        QVERIFY(root);
        QList<CShellItem> items;
        QVERIFY(root->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items));
        QVERIFY(!Find(items, CShellNamespace::HomeSegment).IsNull());
        QVERIFY(!Find(items, CShellNamespace::ComputerSegment).IsNull());
        // The trash is offered exactly when the system has one, so neither outcome is assumed.
        QCOMPARE(Find(items, CShellNamespace::TrashSegment).IsNull(), !CShellNamespace::HasTrash());

        auto computer = CShellFolder::Bind(CItemIdList({CShellNamespace::ComputerSegment}));
        QVERIFY(computer);
        QVERIFY(computer->EnumObjects(SHCONTF_FOLDERS, &items));
        QVERIFY(!Find(items, QStringLiteral("/")).IsNull());
        // The system root appears as a child of the computer with "/" as its segment, and its item
        // must parse and bind like any other path.
        const CItemIdList drive = computer->ChildId(Find(items, QStringLiteral("/")));
        QCOMPARE(CShellNamespace::ParsingName(drive), QStringLiteral("/"));
        QVERIFY(CShellFolder::Bind(drive));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("ok");
        QTest::newRow("new name") << "renamed.txt" << true;
        // Renaming to the present name changes nothing and counts as success, not as a clash with
        // an existing file.
        QTest::newRow("same name") << "one.txt" << true;
        QTest::newRow("existing") << "two.txt" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot dot") << ".." << false;
        // One byte more than the 255 that Linux file systems commonly allow for a name.
        QTest::newRow("256 bytes") << QString(256, u'x') << false;
        // Differs in case only and is a genuine rename where names are case-sensitive.
        QTest::newRow("case only") << "ONE.txt" << true;
    }
    void rename()
    {
        QFETCH(QString, to);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        const QByteArray b = QFile::encodeName(dir.path());
        Touch(b + "/one.txt");
        QFile two(dir.filePath(QStringLiteral("two.txt")));
        QVERIFY(two.open(QIODevice::WriteOnly));
        two.write("keep");
        two.close();
        auto folder = CShellFolder::Bind(CShellNamespace::LocalItem(b));
        QList<CShellItem> items;
        QVERIFY(folder->EnumObjects(SHCONTF_NONFOLDERS, &items));
        CShellItem renamed;
        CShellError error;
        QCOMPARE(folder->SetNameOf(Find(items, "one.txt"), to, &renamed, &error), ok);
        // The error has to be set exactly when the call fails, so callers may look at either one.
        QCOMPARE(error.IsError(), !ok);
        QVERIFY(two.open(QIODevice::ReadOnly));
        // Read back in every row: renaming onto "two.txt" must be refused without overwriting it,
        // and no other rename may touch it.
        QCOMPARE(two.readAll(), QByteArray("keep"));
        if (ok) {
            QCOMPARE(renamed.Name(), to);
            QVERIFY(QFile::exists(dir.filePath(to)));
        } else {
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("one.txt"))));
        }
    }

    void columns()
    {
        auto folder = BindBase();
        QVERIFY(folder);
        SHCOLUMNID key;
        QVERIFY(folder->MapColumnToSCID(1, &key));
        QCOMPARE(key.fmtid, QStringLiteral("{B725F130-47EF-101A-A5F1-02608C9EEBAC}"));
        QCOMPARE(key.pid, 12);
        quint32 state = 0;
        QVERIFY(folder->GetDefaultColumnState(1, &state));
        // The low four bits hold the column's data type and the remaining bits are flags, so the
        // type has to be masked out before comparing.
        QCOMPARE(state & 0xF, quint32(SHCOLSTATE_TYPE_INT));
        QVERIFY(folder->GetDefaultColumnState(4, &state));
        QVERIFY(!(state & SHCOLSTATE_ONBYDEFAULT));
        QVERIFY(!folder->MapColumnToSCID(99, &key));
        QStringList titles;
        // A null item asks for the column's title. The first column without one ends the loop, so
        // the number of columns is found and not assumed.
        for (int c = 0; !folder->GetDetailsOf(nullptr, c).isEmpty(); ++c)
            titles << folder->GetDetailsOf(nullptr, c);
        QCOMPARE(titles,
            QStringList({"名前", "サイズ", "種類", "更新日時", "作成日時", "アクセス日時", "属性",
                "所有者"}));

        QList<CShellItem> items;
        QVERIFY(folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items));
        const CShellItem sub = Find(items, "sub");
        QCOMPARE(folder->GetDetailsOf(&sub, 1), QString()); // folders have no size here
        QCOMPARE(folder->GetDetailsOf(&sub, 2), QStringLiteral("フォルダー"));
        // The attribute text starts with the file type, "d" for a directory.
        QVERIFY(folder->GetDetailsOf(&sub, 6).startsWith(u'd'));
        // The folder was created by this process, so its owner is the current user.
        QCOMPARE(folder->GetDetailsOf(&sub, 7), CShellDetails::OwnerName(::getuid()));
    }

    void sizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << qint64(0) << "0 KB";
        QTest::newRow("one byte") << qint64(1) << "1 KB";
        QTest::newRow("exact") << qint64(1024) << "1 KB";
        // A KB is 1024 bytes and any remainder counts as a full one: 1025 bytes give 2 KB, while
        // exactly 1024 stay at 1 KB.
        QTest::newRow("rounded up") << qint64(1025) << "2 KB";
        QTest::newRow("thousands") << qint64(1234 * 1024) << "1,234 KB";
        QTest::newRow("millions") << qint64(1234567) * 1024 << "1,234,567 KB";
    }
    void sizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(CShellDetails::FormatSize(bytes), text);
    }

    void staleMountDoesNotHoldTheCaller()
    {
        // A check that hangs (a dead network mount) answers "not there"
        // without waiting for the hanging call to come back.
        auto finished = std::make_shared<std::atomic<bool>>(false);
        // The hook takes the place of the real check and may still be asleep when this test has
        // ended. It therefore holds its own share of the flag instead of referring to a local
        // variable.
        CShellNamespace::SetStatHookForTest([finished](const QByteArray &) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            *finished = true;
            return true;
        });
        const bool found = bool(CShellNamespace::PathToItem(m_dir.filePath("file.txt")));
        const CItemIdList folder = CShellNamespace::LocalItem(QFile::encodeName(m_dir.path()));
        const CShellError why = CShellNamespace::CheckExists(folder, 50);
        // Sampled before anything else is done: if the flag is still false, neither call above
        // waited for the hook to finish.
        const bool hungCallDone = *finished;
        CShellNamespace::SetStatHookForTest([](const QByteArray &) { return true; });
        QVERIFY(CShellNamespace::PathToItem(m_dir.filePath("file.txt"))); // a prompt answer counts
        QCOMPARE(CShellNamespace::CheckExists(folder, 50).code, CShellError::None);
        CShellNamespace::SetStatHookForTest([](const QByteArray &) { return false; });
        // A prompt "no" is NotFound, whereas a check that gives no answer in time is NotAnswering.
        // Callers can thus tell a missing folder from a mount that hangs.
        QCOMPARE(CShellNamespace::CheckExists(folder, 50).code, CShellError::NotFound);
        // Taken off before the collected results are checked, because a failing check leaves the
        // function at once and the hook would stay for later tests.
        CShellNamespace::SetStatHookForTest({});
        QVERIFY(!found);
        QCOMPARE(why.code, CShellError::NotAnswering);
        QVERIFY(!hungCallDone);
    }

    void specialFolders_data()
    {
        QTest::addColumn<bool>("userDirs");
        QTest::newRow("without user-dirs.dirs") << false;
        QTest::newRow("with user-dirs.dirs") << true;
    }
    void specialFolders()
    {
        QFETCH(bool, userDirs);
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // The settings file is looked for under this folder, so the user's own configuration plays
        // no part in the result.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
        QDir h(home.path());
        // All the folders exist in both rows. Only the settings file differs, so a folder that is
        // found or not found is explained by that file alone.
        QVERIFY(
            h.mkpath("Desktop") && h.mkpath(".config") && h.mkpath("Docs") && h.mkpath("Vorlagen"));
        if (userDirs) {
            QFile f(home.filePath(".config/user-dirs.dirs"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# written by "
                    "hand\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"
                    "XDG_MUSIC_DIR=\"$HOME/\"\n");
        }
        // Found in both rows: "Desktop" in the home folder serves even when no setting names it.
        const auto desktop = CShellNamespace::SpecialFolder(CSIDL_DESKTOPDIRECTORY);
        QVERIFY(desktop);
        QCOMPARE(CShellNamespace::ParsingName(*desktop), home.filePath("Desktop"));
        QCOMPARE(CShellNamespace::SpecialFolder(CSIDL_PROFILE)->Segments(),
            QStringList{CShellNamespace::HomeSegment});
        QCOMPARE(CShellNamespace::SpecialFolder(CSIDL_DESKTOP), CShellNamespace::Root());
        QCOMPARE(CShellNamespace::SpecialFolder(CSIDL_DRIVES),
            CItemIdList({CShellNamespace::ComputerSegment}));
        QCOMPARE(CShellNamespace::SpecialFolder(CSIDL_APPDATA).has_value(), true);
        const auto docs = CShellNamespace::SpecialFolder(CSIDL_PERSONAL);
        const auto templates = CShellNamespace::SpecialFolder(CSIDL_TEMPLATES);
        // Documents and templates have no such fallback. Without a setting they are absent,
        // although "Docs" and "Vorlagen" exist on disk.
        QCOMPARE(bool(docs), userDirs);
        QCOMPARE(bool(templates), userDirs);
        if (userDirs) {
            QCOMPARE(CShellNamespace::ParsingName(*docs), home.filePath("Docs"));
            QCOMPARE(CShellNamespace::ParsingName(*templates), home.filePath("Vorlagen"));
        }
        QVERIFY(
            CShellNamespace::UserDir("MUSIC").isEmpty()); // the home folder itself is no setting
        // Numbers that are not supported give no item, rather than some default folder.
        for (int unsupported : {3, 4, 20, 0x14, 0x2F})
            QVERIFY(!CShellNamespace::SpecialFolder(unsupported));
        QCOMPARE(
            bool(CShellNamespace::SpecialFolder(CSIDL_BITBUCKET)), CShellNamespace::HasTrash());
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    void longNamesAndPaths()
    {
        QTemporaryDir dir;
        QByteArray path = QFile::encodeName(dir.path());
        const QByteArray name255(255, 'n');
        Touch(path + "/" + name255);
        auto folder = CShellFolder::Bind(CShellNamespace::LocalItem(path));
        QList<CShellItem> items;
        QVERIFY(folder->EnumObjects(SHCONTF_NONFOLDERS, &items));
        QCOMPARE(items.size(), 1);
        // 255 bytes is the longest name Linux file systems commonly accept, and it must come back
        // uncut.
        QCOMPARE(items[0].Name().size(), 255);
        // Near the 4,096-byte limit: found, and one more level is refused cleanly.
        const QByteArray seg(200, 'd');
        // Each turn adds 201 bytes, a slash and 200 letters, and the loop stops before 4000. The
        // path therefore ends up between 3799 and 3999 bytes long.
        while (path.size() + seg.size() + 1 < 4000) {
            path += "/" + seg;
            QVERIFY(::mkdir(path.constData(), 0755) == 0);
        }
        QVERIFY(CShellNamespace::PathToItem(CShellName::FromBytes(path)));
        // Two more segments add 402 bytes, which makes at least 4201 and so exceeds the limit
        // whatever the length of the temporary folder's path.
        QVERIFY(!CShellNamespace::PathToItem(CShellName::FromBytes(path + "/" + seg + "/" + seg)));
        QVERIFY(CShellFolder::Bind(CShellNamespace::LocalItem(path)));
    }
};

QTEST_GUILESS_MAIN(tst_Namespace)
#include "tst_namespace.moc"
