/*
 * Checks on real trees in temporary folders that CFolderSizeWalk::Measure() adds up the sizes of
 * regular files and does not follow links. A start that is missing and a walk that is cancelled
 * both give no value. Two tests install a hook that runs once per entry met, so they can cancel
 * the walk or change the tree at an exact point. The hook is shared by the whole process, so
 * cleanup() removes it after each test.
 */
#include "krview/list/CFolderSizeWalk.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// The file is grown without writing data, so the sums expected below are file lengths, not disk
// blocks in use.
void Make(const QString &path, qint64 size)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(size));
}

} // namespace

class tst_FolderSizeWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CFolderSizeWalk::SetEntryHookForTest({}); }
    void sumsRegularFilesOnly();
    void startKinds_data();
    void startKinds();
    void cancelStopsAtTheNextEntry();
    void folderSwappedForALinkIsNotEntered();
};

void tst_FolderSizeWalk::sumsRegularFilesOnly()
{
    QTemporaryDir dir, outside;
    QDir root(dir.path());
    QVERIFY(root.mkpath("a/b/c"));
    QVERIFY(root.mkdir("empty"));
    Make(dir.filePath("top.bin"), 100);
    Make(dir.filePath(".hidden"), 20);
    Make(dir.filePath("a/b/c/deep.bin"), 3000);
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("a/pipe")).constData(), 0600) == 0);
    // Links to folders (a loop too) and files add nothing.
    Make(outside.filePath("big.bin"), qint64(64) << 20);
    QVERIFY(QFile::link(outside.path(), dir.filePath("a/out")));
    QVERIFY(QFile::link(outside.filePath("big.bin"), dir.filePath("a/b/big")));
    QVERIFY(QFile::link(dir.path(), dir.filePath("a/b/c/loop")));
    // 100 + 20 + 3000: the hidden file counts, the pipe does not, and one followed link would add
    // 64 MiB.
    QCOMPARE(CFolderSizeWalk::Measure(dir.path(), false), std::optional<qint64>(3120));
}

void tst_FolderSizeWalk::startKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<qint64>>("size");
    // No value and zero differ: nothing could be measured here, while the link below is measured
    // as 0 because it is not followed even as the start.
    QTest::newRow("missing") << "missing" << std::optional<qint64>();
    QTest::newRow("file") << "file" << std::optional<qint64>(700);
    QTest::newRow("link to a folder") << "link" << std::optional<qint64>(0);
    QTest::newRow("folder") << "folder" << std::optional<qint64>(700);
}

void tst_FolderSizeWalk::startKinds()
{
    QFETCH(QString, name);
    QFETCH(std::optional<qint64>, size);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    Make(dir.filePath("folder/file"), 700);
    QVERIFY(QFile::link(dir.filePath("folder"), dir.filePath("link")));
    const QString path = name == "file" ? dir.filePath("folder/file") : dir.filePath(name);
    QCOMPARE(CFolderSizeWalk::Measure(path, false), size);
}

void tst_FolderSizeWalk::cancelStopsAtTheNextEntry()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a/b"));
    for (int i = 0; i < 50; ++i)
        Make(dir.filePath(QStringLiteral("a/b/f%1").arg(i)), 1);
    std::atomic<bool> cancel{false};
    int entries = 0;
    CFolderSizeWalk::SetEntryHookForTest([&] {
        if (++entries == 10)
            cancel = true;
    });
    // The tree has 52 entries: two folders and 50 files. Stopping at 10 shows that the flag is
    // looked at before an eleventh is taken.
    QCOMPARE(CFolderSizeWalk::Measure(dir.path(), cancel), std::optional<qint64>());
    QCOMPARE(entries, 10);
}

void tst_FolderSizeWalk::folderSwappedForALinkIsNotEntered()
{
    // Found as a folder, then, before the walk gets to its sub-folder, the
    // folder becomes a link to a tree outside with the same names.
    QTemporaryDir dir, outside;
    QVERIFY(QDir(dir.path()).mkpath("a/deep"));
    Make(dir.filePath("a/kept.bin"), 5);
    Make(dir.filePath("a/deep/moved.bin"), 7);
    QVERIFY(QDir(outside.path()).mkdir("deep"));
    Make(outside.filePath("deep/big.bin"), qint64(64) << 20);
    int entries = 0;
    CFolderSizeWalk::SetEntryHookForTest([&] {
        // The second entry is the first one inside "a".
        if (++entries == 2) {
            QVERIFY(QDir(dir.path()).rename("a", "a.old"));
            QVERIFY(QFile::link(outside.path(), dir.filePath("a")));
        }
    });
    // Only kept.bin counts, not the 7 bytes moved to a.old nor the 64 MiB behind the link. The
    // three entries are a, kept.bin and deep, so nothing inside either deep was met.
    QCOMPARE(CFolderSizeWalk::Measure(dir.path(), false), std::optional<qint64>(5));
    QCOMPARE(entries, 3);
}

QTEST_GUILESS_MAIN(tst_FolderSizeWalk)
#include "tst_foldersizewalk.moc"
