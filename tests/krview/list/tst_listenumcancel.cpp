// Enumerations on a worker end when the list no longer needs them: a folder
// whose server never answers is cancelled when the list goes or shows another
// folder, and neither waits for it nor hears from it afterwards.
#include "support/CMessageRecorder.h"

#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "platform/CJobPool.h"
#include "shellkit/core/CShellFolder.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QString kSegment = QStringLiteral("/:slow");

// What the enumerations of "hang" went through; shared with their threads.
struct Hang
{
    std::atomic<int> started{0};
    std::atomic<int> cancelled{0};
    std::atomic<int> finished{0};
    // Folder objects made and gone: a worker is done once it dropped its own.
    std::atomic<int> made{0};
    std::atomic<int> gone{0};
};

// "hang" blocks until its enumeration is cancelled (at most half a minute,
// so a missing cancellation fails the test instead of hanging it); any other
// folder lists one file named after itself.
class CSlowFolder : public CShellFolder
{
public:
    CSlowFolder(CItemIdList id, std::shared_ptr<Hang> hang)
        : CShellFolder(std::move(id)), m_hang(std::move(hang))
    {
        ++m_hang->made;
    }
    ~CSlowFolder() override { ++m_hang->gone; }

    bool EnumObjects(quint32, QList<CShellItem> *items, CShellError *error) override
    {
        items->clear();
        if (m_id.Last() != QLatin1String("hang")) {
            CShellItem item(m_id.Last() + QStringLiteral(".txt"));
            item.SetSnapshot(SFGAO_CANCOPY, 0100644, 1, 0, 0, 0, 0, 0);
            items->append(item);
            return true;
        }
        ++m_hang->started;
        bool cancelled = false;
        if (Cancel())
            cancelled = Cancel()->WaitCancelled(30s);
        else
            std::this_thread::sleep_for(30s); // a server nobody can stop
        if (cancelled)
            ++m_hang->cancelled;
        // An answer as late as a real server's: items after all.
        items->append(CShellItem(QStringLiteral("late.txt")));
        ++m_hang->finished;
        if (error && cancelled)
            *error = CShellError::Cancelled;
        return !cancelled;
    }
    QString GetDisplayNameOf(const CShellItem &item, quint32) const override { return item.Name(); }

private:
    std::shared_ptr<Hang> m_hang;
};

class CWorkerList : public CShellListCtrl
{
protected:
    bool EnumeratesOnWorker(const CItemIdList &folder) const override
    {
        return folder.Count() > 0 && folder.Segments().front() == kSegment;
    }
};

CItemIdList Folder(const QString &name)
{
    return CItemIdList(QStringList{kSegment, name});
}

} // namespace

class tst_ListEnumCancel : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<Hang> m_hang;

private Q_SLOTS:
    void init()
    {
        m_hang = std::make_shared<Hang>();
        CShellFolder::SetProvider(kSegment, [hang = m_hang](const CItemIdList &id) {
            return std::make_unique<CSlowFolder>(id, hang);
        });
    }
    void cleanup()
    {
        // No thread may still be in a folder of this test's namespace.
        QTRY_COMPARE_WITH_TIMEOUT(m_hang->finished.load(), m_hang->started.load(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_hang->gone.load(), m_hang->made.load(), 10000);
        CShellFolder::SetProvider(kSegment, {});
    }

    void destroyedWhileEnumerating()
    {
        CMessageRecorder messages;
        QElapsedTimer timer;
        {
            auto list = std::make_unique<CWorkerList>();
            QVERIFY(list->NavigateTo(Folder(QStringLiteral("hang"))));
            QVERIFY(list->IsEnumerating());
            QTRY_COMPARE(m_hang->started.load(), 1);
            timer.start();
            list.reset();
        }
        // Going never waits for the server; the server hears of it.
        QVERIFY(timer.elapsed() < 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_hang->cancelled.load(), 1, 10000);
        QTRY_COMPARE(m_hang->finished.load(), 1);
        QCoreApplication::processEvents();
        QVERIFY(messages.Texts().isEmpty());
    }

    void otherFolderCancels()
    {
        CMessageRecorder messages;
        CWorkerList list;
        QSignalSpy finished(&list, &CShellListCtrl::EnumerationFinished);
        QVERIFY(list.NavigateTo(Folder(QStringLiteral("hang"))));
        QTRY_COMPARE(m_hang->started.load(), 1);
        QVERIFY(list.NavigateTo(Folder(QStringLiteral("quick"))));
        QTRY_COMPARE_WITH_TIMEOUT(m_hang->cancelled.load(), 1, 10000);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.front().front().toBool(), true);
        QTRY_COMPARE(m_hang->finished.load(), 1);
        // Whatever the cancelled one still found never reaches the list: its
        // job is over and what it posted has been handled.
        QVERIFY(CJobPool::Shared().WaitForDone(5000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(list.Model()->RowCount(), 1);
        QCOMPARE(list.Model()->At(0)->item.Name(), QStringLiteral("quick.txt"));
        QCOMPARE(finished.size(), 1);
        QVERIFY(messages.Texts().isEmpty());
    }

    void refreshOfGoneFolderCancels()
    {
        // A re-read still running is cancelled as well when the list moves on.
        CWorkerList list;
        QSignalSpy finished(&list, &CShellListCtrl::EnumerationFinished);
        QVERIFY(list.NavigateTo(Folder(QStringLiteral("quick"))));
        QTRY_COMPARE(finished.size(), 1);
        CShellFolder::SetProvider(kSegment, [hang = m_hang](const CItemIdList &) {
            // The same folder now hangs, as a server that stopped answering.
            return std::make_unique<CSlowFolder>(
                CItemIdList(QStringList{kSegment, QStringLiteral("hang")}), hang);
        });
        list.RefreshItems({.reSort = true, .updateTexts = true});
        QTRY_COMPARE(m_hang->started.load(), 1);
        list.BindFolder(nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(m_hang->cancelled.load(), 1, 10000);
        QCOMPARE(list.Model()->RowCount(), 0);
    }
};

QTEST_MAIN(tst_ListEnumCancel)
#include "tst_listenumcancel.moc"
