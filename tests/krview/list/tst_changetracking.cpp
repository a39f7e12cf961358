// The file list following its folder: one settled re-read per burst, which
// changes count, the shown folder going away, auto refresh off, the root.
#include "support/CFakeNamespace.h"
#include "support/CListChangeLog.h"
#include "support/CWorkerPasses.h"

#include "krview/list/CListClock.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "krview/list/CShellListWorkers.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellNamespace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Every re-read queues one validation of all items: that is what is counted.
class CCountingList : public CShellListCtrl
{
public:
    QList<CListClock::time_point> m_refreshes;

protected:
    void QueueValidation(bool keepTexts) override
    {
        m_refreshes.append(CListClock::now());
        CShellListCtrl::QueueValidation(keepTexts);
    }
};

void Touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

CItemIdList Local(const QString &path)
{
    return CShellNamespace::LocalItem(QFile::encodeName(path));
}

void Send(CShellListCtrl &list, quint32 code, const CItemIdList &item1,
    const std::optional<CItemIdList> &item2 = std::nullopt)
{
    CShellChangeEvent e(CShellListCtrl::ChangeNotifyEvent(), code, item1,
        item2.value_or(CItemIdList()), item2.has_value());
    QCoreApplication::sendEvent(&list, &e);
}

// Moves the workers' clock past the settling second and lets them look.
void Settle(CShellListCtrl &list, std::chrono::milliseconds &now)
{
    now += 1000ms;
    CListClock::SetFakeForTest(now);
    QVERIFY(CWorkerPasses::Settle(list));
}

} // namespace

class tst_ChangeTracking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CListClock::ClearFakeForTest(); }
    void burstGivesOneRefresh();
    void relevance_data();
    void relevance();
    void shownFolderGoes_data();
    void shownFolderGoes();
    void autoRefreshOff();
    void rootCountsAsExisting();
};

void tst_ChangeTracking::burstGivesOneRefresh()
{
    QTemporaryDir dir;
    for (const char *name : {"b", "a"})
        Touch(dir.filePath(name));
    std::chrono::milliseconds now = 1'000'000ms;
    CListClock::SetFakeForTest(now);
    CCountingList list;
    CListChangeLog changes(list);
    QVERIFY(list.NavigateTo(Local(dir.path())));
    const QStringList before{list.Model()->At(0)->item.Name(), list.Model()->At(1)->item.Name()};
    // Two halves of a burst 600 ms apart: the second is seen before the
    // settle time of the first is over, and so puts off the re-read.
    for (int half = 0; half < 2; ++half) {
        for (int i = half * 5; i < half * 5 + 5; ++i) {
            const QString name = QStringLiteral("new%1").arg(i);
            Touch(dir.filePath(name));
            QTRY_VERIFY(changes.Saw(SHCNE_UPDATEITEM, name));
        }
        now += 600ms;
        CListClock::SetFakeForTest(now);
        QVERIFY(CWorkerPasses::Settle(list));
        QCOMPARE(list.m_refreshes.size(), 0);
    }
    Settle(list, now);
    QTRY_COMPARE(list.m_refreshes.size(), 1);
    QVERIFY(CWorkerPasses::SettleAll(list));
    QCOMPARE(list.m_refreshes.size(), 1);
    // All ten at the end, new, the old rows where they were.
    QCOMPARE(list.Model()->RowCount(), 12);
    QCOMPARE(list.Model()->At(0)->item.Name(), before[0]);
    QCOMPARE(list.Model()->At(1)->item.Name(), before[1]);
    for (int row = 2; row < 12; ++row) {
        QVERIFY(list.Model()->At(row)->item.Name().startsWith(QLatin1String("new")));
        QVERIFY(list.Model()->At(row)->isNew);
    }
}

void tst_ChangeTracking::relevance_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QStringList>("item1"); // below the fake root
    QTest::addColumn<QStringList>("item2"); // empty: none
    QTest::addColumn<int>("refreshes");
    QTest::newRow("created in the folder")
        << quint32(SHCNE_CREATE) << QStringList{"A", "new"} << QStringList() << 1;
    QTest::newRow("shown file changed")
        << quint32(SHCNE_UPDATEITEM) << QStringList{"A", "file"} << QStringList() << 1;
    QTest::newRow("grandchild") << quint32(SHCNE_CREATE) << QStringList{"A", "sub", "x"}
                                << QStringList() << 0;
    QTest::newRow("sub-folder renamed")
        << quint32(SHCNE_RENAMEFOLDER) << QStringList{"A", "sub"} << QStringList{"A", "sub2"} << 1;
    QTest::newRow("moved in") << quint32(SHCNE_RENAMEITEM) << QStringList{"other", "x"}
                              << QStringList{"A", "x"} << 1;
    QTest::newRow("elsewhere") << quint32(SHCNE_CREATE) << QStringList{"other", "y"}
                               << QStringList() << 0;
    QTest::newRow("the folder itself")
        << quint32(SHCNE_UPDATEDIR) << QStringList{"A"} << QStringList() << 1;
}

void tst_ChangeTracking::relevance()
{
    QFETCH(quint32, code);
    QFETCH(QStringList, item1);
    QFETCH(QStringList, item2);
    QFETCH(int, refreshes);
    std::chrono::milliseconds now = 1'000'000ms;
    CListClock::SetFakeForTest(now);
    CFakeNamespace fake;
    const CItemIdList a = fake.AddFolder(fake.Root(), "A");
    fake.AddFolder(a, "sub");
    fake.AddItem(a, "file");
    fake.AddFolder(fake.Root(), "other");
    CCountingList list;
    QVERIFY(list.NavigateTo(a));
    auto id = [&](const QStringList &below) {
        return CItemIdList(QStringList{fake.Root().Segments().front()} + below);
    };
    // A burst of the same change: still one re-read.
    for (int i = 0; i < 3; ++i) {
        if (item2.isEmpty())
            Send(list, code, id(item1));
        else
            Send(list, code, id(item1), id(item2));
    }
    QVERIFY(CWorkerPasses::Settle(list));
    QCOMPARE(list.m_refreshes.size(), 0); // not before the second is over
    Settle(list, now);
    QTRY_COMPARE(list.m_refreshes.size(), refreshes);
    Settle(list, now);
    QCOMPARE(list.m_refreshes.size(), refreshes);
    QVERIFY(list.HasFolder());
}

void tst_ChangeTracking::shownFolderGoes_data()
{
    QTest::addColumn<bool>("rename");
    QTest::newRow("deleted") << false;
    QTest::newRow("renamed") << true;
}

void tst_ChangeTracking::shownFolderGoes()
{
    QFETCH(bool, rename);
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath("shown/inner"));
    Touch(dir.filePath("shown/f"));
    CCountingList list;
    QVERIFY(list.NavigateTo(Local(dir.filePath("shown"))));
    QCOMPARE(list.Model()->RowCount(), 2);
    if (rename)
        QVERIFY(root.rename("shown", "moved"));
    else
        QVERIFY(QDir(dir.filePath("shown")).removeRecursively());
    QTRY_VERIFY(!list.HasFolder());
    QCOMPARE(list.Model()->RowCount(), 0);
    // Nothing is followed any more, not even a folder of the old name.
    QVERIFY(root.mkdir("shown"));
    // A list on the new folder shows when the change has been seen.
    CCountingList witness;
    QVERIFY(witness.NavigateTo(Local(dir.filePath("shown"))));
    Touch(dir.filePath("shown/back"));
    QTRY_COMPARE_WITH_TIMEOUT(witness.m_refreshes.size(), 1, 5000);
    QVERIFY(CWorkerPasses::SettleAll(list));
    QCOMPARE(list.Model()->RowCount(), 0);
    QVERIFY(list.m_refreshes.isEmpty());
}

void tst_ChangeTracking::autoRefreshOff()
{
    std::chrono::milliseconds now = 1'000'000ms;
    CListClock::SetFakeForTest(now);
    CFakeNamespace fake;
    const CItemIdList a = fake.AddFolder(fake.Root(), "A");
    fake.AddItem(a, "file");
    CCountingList list;
    QVERIFY(list.NavigateTo(a));
    list.SetAutoRefresh(false);
    Send(list, SHCNE_CREATE, a.Child("new"));
    Settle(list, now);
    QVERIFY(list.m_refreshes.isEmpty());
    // Whether the folder still exists is checked all the same: for a change
    // among its children soon after another within a second.
    QVERIFY(fake.Remove(a, false));
    Send(list, SHCNE_CREATE, a.Child("new"));
    QTRY_VERIFY_WITH_TIMEOUT(!list.HasFolder(), 3000);
    QCOMPARE(list.Model()->RowCount(), 0);
}

void tst_ChangeTracking::rootCountsAsExisting()
{
    std::chrono::milliseconds now = 1'000'000ms;
    CListClock::SetFakeForTest(now);
    CCountingList list;
    QVERIFY(list.NavigateTo(CShellNamespace::Root()));
    const int rows = list.Model()->RowCount();
    Send(list, SHCNE_UPDATEDIR, CShellNamespace::Root());
    QVERIFY(list.HasFolder());
    Settle(list, now);
    QTRY_COMPARE(list.m_refreshes.size(), 1);
    QCOMPARE(list.Model()->RowCount(), rows);
}

QTEST_MAIN(tst_ChangeTracking)
#include "tst_changetracking.moc"
