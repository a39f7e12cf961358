// The list's key table: lookups stay right while records come and go in
// clusters of colliding slots.
#include "krview/list/CListKeyIndex.h"
#include "krview/list/CShellListModel.h"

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
    void modelKeepsOneRowPerKey();
};

namespace {
// Ids 1 to count name "file-<id - 1>.txt"; 0 names nothing.
QString NameOf(int id)
{
    return id > 0 ? QStringLiteral("file-%1.txt").arg(id - 1) : QString();
}
} // namespace

void tst_ListKeyIndex::removalKeepsEveryOtherKeyFound()
{
    // Enough keys for long probe runs in a table four fifths full, removed
    // in an order unrelated to insertion so holes open inside the runs.
    const int count = 3000;
    CListKeyIndex index(NameOf);
    for (int id = 1; id <= count; ++id)
        QCOMPARE(index.Insert(NameOf(id), id), id);
    QCOMPARE(index.Size(), count);
    std::vector<bool> removed(size_t(count) + 1, false);
    for (int i = 0; i < count; i += 3) {
        const int victim = (i * 7) % count + 1;
        if (removed[size_t(victim)])
            continue;
        index.Remove(NameOf(victim), victim);
        removed[size_t(victim)] = true;
    }
    int left = 0;
    for (int id = 1; id <= count; ++id) {
        QCOMPARE(index.Find(NameOf(id)), removed[size_t(id)] ? 0 : id);
        left += removed[size_t(id)] ? 0 : 1;
    }
    QCOMPARE(index.Size(), left);
    QCOMPARE(index.Find(QStringLiteral("file-3000.txt")), 0);
}

void tst_ListKeyIndex::takenKeyKeepsFirstRecord()
{
    // Id 2 would be another record of the same name.
    CListKeyIndex index([](int id) { return id == 2 ? NameOf(1) : NameOf(id); });
    index.Insert(NameOf(1), 1);
    QCOMPARE(index.Insert(NameOf(1), 2), 1);
    QCOMPARE(index.Size(), 1);
    // Exact keys: a name differing in case only is another key.
    QCOMPARE(index.Find(QStringLiteral("FILE-0.txt")), 0);
}

void tst_ListKeyIndex::staleKeyStillRemovesRecord()
{
    CListKeyIndex index(NameOf);
    for (int id = 1; id <= 50; ++id)
        index.Insert(NameOf(id), id);
    // Removed under a key it is not mapped under: the slot must go all the
    // same, or the id would be found again once reused.
    index.Remove(QStringLiteral("elsewhere"), 11);
    QCOMPARE(index.Size(), 49);
    QCOMPARE(index.Find(NameOf(11)), 0);
    QCOMPARE(index.Find(NameOf(12)), 12);
}

void tst_ListKeyIndex::modelKeepsOneRowPerKey()
{
    const auto batch = [](const QStringList &names) {
        std::vector<std::unique_ptr<LISTITEMINFO>> records;
        for (const QString &name : names) {
            records.push_back(std::make_unique<LISTITEMINFO>());
            records.back()->item = CShellItem(name);
        }
        return records;
    };
    CColDispInfo columns;
    CShellListModel model(&columns);
    // A key twice in one batch, then keys of rows already there: one row each.
    const QStringList first{"a", "b", "a", "c"};
    model.Append(batch(first), first);
    const QStringList second{"c", "d", "b", "README", "readme"};
    model.Append(batch(second), second);
    QCOMPARE(model.RowCount(), 6);
    QCOMPARE(model.MapSize(), 6);
    for (int row = 0; row < model.RowCount(); ++row) {
        const LISTITEMINFO *info = model.At(row);
        QCOMPARE(model.Find(info->item.Name()), info);
        QCOMPARE(model.RowOfId(info->id), row);
    }
    // Rows going in runs and alone leave every other key found.
    QCOMPARE(model.RemoveIds({model.At(0)->id, model.At(1)->id, model.At(4)->id}), 3);
    QCOMPARE(model.MapSize(), 3);
    QCOMPARE(model.Find(QStringLiteral("a")), nullptr);
    QCOMPARE(model.Find(QStringLiteral("README")), nullptr);
    for (const QString &name : {QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("readme")})
        QCOMPARE(model.Find(name)->item.Name(), name);
}

QTEST_GUILESS_MAIN(tst_ListKeyIndex)
#include "tst_listkeyindex.moc"
