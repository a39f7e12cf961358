// The list's key table: lookups stay right while records come and go in
// clusters of colliding slots.
#include "krview/list/CListKeyIndex.h"

#include <QTest>
#include <memory>
#include <vector>

class tst_ListKeyIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removalKeepsEveryOtherKeyFound();
    void takenKeyKeepsFirstRecord();
    void staleKeyStillRemovesRecord();
};

namespace {
std::vector<std::unique_ptr<LISTITEMINFO>> MakeRecords(int count)
{
    std::vector<std::unique_ptr<LISTITEMINFO>> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(std::make_unique<LISTITEMINFO>());
        records.back()->item = CShellItem(QStringLiteral("file-%1.txt").arg(i));
    }
    return records;
}

QString NameKey(const LISTITEMINFO &info)
{
    return info.item.Name();
}
} // namespace

void tst_ListKeyIndex::removalKeepsEveryOtherKeyFound()
{
    // Enough keys that the half-full table has long probe runs, removed in
    // an order unrelated to insertion so holes open inside the runs.
    const int count = 3000;
    auto records = MakeRecords(count);
    CListKeyIndex index(NameKey);
    for (const auto &r : records)
        QCOMPARE(index.Insert(r->item.Name(), r.get()), r.get());
    QCOMPARE(index.Size(), count);
    std::vector<bool> removed(size_t(count), false);
    for (int i = 0; i < count; i += 3) {
        const int victim = (i * 7) % count;
        if (removed[size_t(victim)])
            continue;
        index.Remove(records[size_t(victim)]->item.Name(), records[size_t(victim)].get());
        removed[size_t(victim)] = true;
    }
    int left = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = records[size_t(i)]->item.Name();
        QCOMPARE(index.Find(name), removed[size_t(i)] ? nullptr : records[size_t(i)].get());
        left += removed[size_t(i)] ? 0 : 1;
    }
    QCOMPARE(index.Size(), left);
    QCOMPARE(index.Find(QStringLiteral("file-3000.txt")), nullptr);
}

void tst_ListKeyIndex::takenKeyKeepsFirstRecord()
{
    auto records = MakeRecords(1);
    LISTITEMINFO twin;
    twin.item = CShellItem(QStringLiteral("file-0.txt"));
    CListKeyIndex index(NameKey);
    index.Insert(QStringLiteral("file-0.txt"), records[0].get());
    QCOMPARE(index.Insert(QStringLiteral("file-0.txt"), &twin), records[0].get());
    QCOMPARE(index.Size(), 1);
    // Exact keys: a name differing in case only is another key.
    QCOMPARE(index.Find(QStringLiteral("FILE-0.txt")), nullptr);
}

void tst_ListKeyIndex::staleKeyStillRemovesRecord()
{
    auto records = MakeRecords(50);
    CListKeyIndex index(NameKey);
    for (const auto &r : records)
        index.Insert(r->item.Name(), r.get());
    // Removed under a key it is not mapped under: the slot must go all the
    // same, or it would point at a freed record.
    index.Remove(QStringLiteral("elsewhere"), records[10].get());
    QCOMPARE(index.Size(), 49);
    QCOMPARE(index.Find(QStringLiteral("file-10.txt")), nullptr);
    QCOMPARE(index.Find(QStringLiteral("file-11.txt")), records[11].get());
}

QTEST_GUILESS_MAIN(tst_ListKeyIndex)
#include "tst_listkeyindex.moc"
