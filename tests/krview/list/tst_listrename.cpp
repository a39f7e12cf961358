// Renaming list items through the folder on a temporary folder, and undoing
// a rename.
#include "support/CListRows.h"
#include "support/CMessageRecorder.h"
#include "support/CWorkerPasses.h"

#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CUndoJournal.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// Goes through the file system's byte encoding, as the namespace takes local paths as bytes.
CItemIdList Item(const QString &path)
{
    return CShellNamespace::LocalItem(QFile::encodeName(path));
}

// A file that cannot be opened gives a marker instead of empty data, so a missing file never
// compares equal to an empty one.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A list over a folder whose calls may block, as a network folder's do.
class CSlowFolderList : public CShellListCtrl
{
protected:
    // True for every folder, so even the temporary folder is listed on a worker. Rows are
    // therefore not there when NavigateTo returns, and the tests using this list wait for them.
    bool EnumeratesOnWorker(const CItemIdList &) const override { return true; }
};

// A folder served under "renamegate" whose rename waits for the gate, as a
// server that does not answer would.
struct Gate
{
    // Static, because the state has to outlive both the list and the folder object that waits on
    // it. The mutex guards open; the two flags below are atomic since the test polls them without
    // the lock. Nothing closes the gate again, so it serves one test run only.
    static inline std::mutex mutex;
    static inline std::condition_variable opened;
    static inline bool open = false;
    static inline std::atomic<bool> returned{false};
    static inline std::atomic<bool> gone{false}; // the renaming thread is done with its folder
};

// Stands in for a folder on a server that hangs. It lists one item, blocks in SetNameOf until the
// gate opens and then refuses the rename, so an answer taken by a list still alive would be an
// error to show.
class CGatedFolder : public CShellFolder
{
public:
    using CShellFolder::CShellFolder;
    ~CGatedFolder() override { Gate::gone = true; }

    bool EnumObjects(quint32, QList<CShellItem> *items, CShellError *) override
    {
        CShellItem item(QStringLiteral("a.txt"));
        // The item has to carry the rename attribute, or the Rename command would open no box and
        // SetNameOf would not be reached.
        item.SetSnapshot(SFGAO_CANRENAME, 0100644, 1, 0, 0, 0, 0, 0);
        *items = {item};
        return true;
    }
    // The wait checks open itself, so a gate opened before this thread gets here is not missed.
    // The wait also ends after five seconds, and returned is set either way. That is what the
    // closing test relies on: had the list waited for this call, returned would already be true
    // once the list is gone.
    bool SetNameOf(const CShellItem &, const QString &, CShellItem *, CShellError *error) override
    {
        std::unique_lock lock(Gate::mutex);
        // Bounded, so a list that waits for it fails the test instead of hanging it.
        Gate::opened.wait_for(lock, std::chrono::seconds(5), [] { return Gate::open; });
        Gate::returned = true;
        *error = {CShellError::Other, QStringLiteral("closed")};
        return false;
    }
};

} // namespace

// Each test works on a fresh folder with two files and compares three views of it: the names and
// contents on disk, the rows in the list, and the model's key table. A rename has to leave all
// three in agreement, whether it succeeded or was refused.
class tst_ListRename : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that every Fill can replace it. Assigning the new folder removes the one
    // before from disk.
    std::unique_ptr<QTemporaryDir> m_dir;

    void Fill()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The contents differ so that a test can tell which file it finds under a name, for
        // instance that "c.txt" still holds "A".
        for (const auto &[name, data] : {std::pair{"a.txt", "A"}, std::pair{"b.txt", "B"}}) {
            QFile f(m_dir->filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so a row that renames
    // "a.txt" leaves nothing behind for the next.
    void init()
    {
        Fill();
        // The journal is one object for the whole process. An entry left by an earlier test would
        // make CanUndo true here.
        CUndoJournal::Instance().Clear();
    }

    void rename_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("filesAfter");

        const QStringList unchanged{"a.txt", "b.txt"};
        // Counts as success, yet leaves no step to undo; the check on CanUndo below makes that
        // exception.
        QTest::newRow("same name does nothing") << "a.txt" << true << unchanged;
        QTest::newRow("an existing name keeps both") << "b.txt" << false << unchanged;
        QTest::newRow("slash") << "x/y.txt" << false << unchanged;
        QTest::newRow("parent") << ".." << false << unchanged;
        QTest::newRow("dot") << "." << false << unchanged;
        // Put together from pieces because a plain C string would end at the NUL and test the name
        // "a" instead.
        QTest::newRow("NUL") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false
                             << unchanged;
        QTest::newRow("empty") << "" << false << unchanged;
        QTest::newRow("renamed") << "c.txt" << true << QStringList{"b.txt", "c.txt"};
        // Must be taken neither for the same name, which would do nothing, nor for a clash with
        // the item itself.
        QTest::newRow("case only") << "A.txt" << true << QStringList{"A.txt", "b.txt"};
    }

    void rename()
    {
        QFETCH(QString, newName);
        QFETCH(bool, ok);
        QFETCH(QStringList, filesAfter);

        CShellListCtrl list;
        QVERIFY(list.NavigateTo(Item(m_dir->path())));
        const int row = CListRows::Row(list, QStringLiteral("a.txt"));
        // The row may change when the list is sorted anew, the id may not, so everything after the
        // rename is looked up by id.
        const int id = list.Model()->At(row)->id;

        QString error;
        // The result and the error text have to agree: a success leaves the text empty and a
        // refusal fills it.
        QCOMPARE(list.RenameItem(row, newName, &error), ok);
        QCOMPARE(error.isEmpty(), ok);
        if (newName == QLatin1String("b.txt"))
            QVERIFY(error.contains(QStringLiteral("同じ名前")));

        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name), filesAfter);
        // The other file keeps its contents in every case, above all when its own name is the one
        // asked for.
        QCOMPARE(Read(m_dir->filePath("b.txt")), QByteArray("B"));
        // After a refusal the item goes by its old name. With "b.txt" asked for, "a.txt" must
        // still hold "A"; with "c.txt", the data is found under "c.txt".
        const QString shown = ok ? newName : QStringLiteral("a.txt");
        QCOMPARE(Read(m_dir->filePath(shown)), QByteArray("A"));
        // The record stays and is found under the name it now has.
        const int after = list.Model()->RowOfId(id);
        QVERIFY(after >= 0);
        const LISTITEMINFO *info = list.Model()->At(after);
        QCOMPARE(info->item.Name(), shown);
        QCOMPARE(list.ItemKey(&info->item), shown);
        QCOMPARE(list.Model()->Find(shown), info);
        QCOMPARE(list.Model()->index(after, 0).data().toString(), shown);
        // A key left behind for the old name would make the table larger than the number of rows.
        QCOMPARE(list.Model()->MapSize(), list.Model()->RowCount());
        // Only a rename that changed something can be undone: "c.txt" gives true, "a.txt" succeeds
        // but gives false, and "b.txt" fails and gives false.
        QCOMPARE(CUndoJournal::Instance().CanUndo(), ok && newName != QLatin1String("a.txt"));

        // What a change notification makes of it: a merge finds the renamed
        // item under its new key.
        list.RefreshItems({.noValidation = true});
        QCOMPARE(CListRows::Names(list), filesAfter);
        QCOMPARE(list.Model()->MapSize(), list.Model()->RowCount());
        // The same id in the same row shows that the merge kept the record. Dropping it and adding
        // a new one would show the same names but lose the id.
        QCOMPARE(list.Model()->RowOfId(id), after);
    }

    // The watcher's own event for the rename adds no row either.
    void renameThenChangeEvent()
    {
        CShellListCtrl list;
        QVERIFY(list.NavigateTo(Item(m_dir->path())));
        // A second list on the folder shows when the change has come.
        CShellListCtrl witness;
        QVERIFY(witness.NavigateTo(Item(m_dir->path())));
        QVERIFY(list.RenameItem(
            CListRows::Row(list, QStringLiteral("a.txt")), QStringLiteral("c.txt")));
        // The witness renames nothing itself, so its rows can change only through the watcher.
        // Once they have, the event is known to have been sent, and the first list gets the chance
        // to finish its own work on it.
        QTRY_COMPARE_WITH_TIMEOUT(CListRows::Names(witness), (QStringList{"b.txt", "c.txt"}), 5000);
        QVERIFY(CWorkerPasses::SettleAll(list));
        QCOMPARE(CListRows::Names(list), (QStringList{"b.txt", "c.txt"}));
        // The row was renamed directly and the event then names "c.txt" again. Both must end at
        // one key.
        QCOMPARE(list.Model()->MapSize(), 2);
    }

    // Items the folder cannot rename never get a box.
    void noBoxWithoutRenameAttribute()
    {
        CShellListCtrl list;
        QVERIFY(list.NavigateTo(CShellNamespace::Root()));
        int row = 0;
        // Looks for the first item of the root that lacks the rename attribute. Finding none fails
        // the test below, as there would be nothing to try.
        while (row < list.Model()->RowCount()
            && (list.FolderObject()->GetAttributesOf(list.Model()->At(row)->item, SFGAO_CANRENAME)
                & SFGAO_CANRENAME))
            ++row;
        QVERIFY(row < list.Model()->RowCount());
        list.ActiveView()->setCurrentIndex(list.Model()->index(row, 0));
        // The command counts as handled even when it opens no box.
        QVERIFY(list.ExecuteCommand(QStringLiteral("Rename")));
        QVERIFY(!list.IsRenaming());
    }

    void failureIsShown()
    {
        // Made before the list, so that it is in place for whatever message the list shows.
        CMessageRecorder messages;
        CShellListCtrl list;
        QVERIFY(list.NavigateTo(Item(m_dir->path())));
        list.ActiveView()->setCurrentIndex(list.Model()->index(CListRows::Row(list, "a.txt"), 0));
        QVERIFY(list.ExecuteCommand(QStringLiteral("Rename")));
        QVERIFY(list.IsRenaming());
        list.RenameEdit()->setText(QStringLiteral("b.txt"));
        // True applies the text in the box. This list does not claim to block, so the rename has
        // failed and the message has been shown by the time the call returns.
        list.EndRename(true);
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(messages.Texts().front().contains(QStringLiteral("同じ名前")));
        QCOMPARE(CListRows::Names(list), (QStringList{"a.txt", "b.txt"}));
    }

    // Where the folder's calls may block, the box's rename runs on a worker
    // and its answer arrives later, by id.
    void renameOnWorker_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("namesAfter");
        // The number of messages also tells the test whether the rename is expected to succeed: 0
        // means it is.
        QTest::addColumn<int>("messages");

        QTest::newRow("renamed") << "c.txt" << QStringList{"b.txt", "c.txt"} << 0;
        QTest::newRow("an existing name") << "b.txt" << QStringList{"a.txt", "b.txt"} << 1;
        QTest::newRow("refused before the worker") << ".." << QStringList{"a.txt", "b.txt"} << 1;
    }

    void renameOnWorker()
    {
        QFETCH(QString, newName);
        QFETCH(QStringList, namesAfter);
        QFETCH(int, messages);

        CMessageRecorder recorder;
        CSlowFolderList list;
        QVERIFY(list.NavigateTo(Item(m_dir->path())));
        // The listing comes from a worker as well, so the row can be looked up only after it has
        // arrived.
        QTRY_COMPARE(list.Model()->RowCount(), 2);
        const int row = CListRows::Row(list, QStringLiteral("a.txt"));
        const int id = list.Model()->At(row)->id;
        list.ActiveView()->setCurrentIndex(list.Model()->index(row, 0));
        QVERIFY(list.ExecuteCommand(QStringLiteral("Rename")));
        list.RenameEdit()->setText(newName);
        list.EndRename(true);
        // The answer comes through the event loop, never at once.
        QCOMPARE(list.Model()->At(row)->item.Name(), QStringLiteral("a.txt"));

        const QString shown = messages ? QStringLiteral("a.txt") : newName;
        // Each outcome is awaited by its own sign: a refusal by its message, a success by the new
        // name on the record. Checking at once would only see the state before the answer.
        if (messages)
            QTRY_COMPARE(recorder.Texts().size(), messages);
        else
            QTRY_COMPARE(list.Model()->At(list.Model()->RowOfId(id))->item.Name(), shown);
        // Checked again after the wait, as a successful rename must have shown no message at all.
        QCOMPARE(recorder.Texts().size(), messages);
        QCOMPARE(CListRows::Names(list), namesAfter);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name), namesAfter);
        QCOMPARE(list.Model()->Find(shown), list.Model()->At(list.Model()->RowOfId(id)));
        QCOMPARE(list.Model()->MapSize(), list.Model()->RowCount());
    }

    // Closing the list while a rename waits for a server neither waits
    // for the server nor takes its late answer.
    void closeWhileRenamingOnWorker()
    {
        const QString segment = QStringLiteral("renamegate");
        // Registered for the whole process, so the test takes the provider out again at its end.
        CShellFolder::SetProvider(
            segment, [](const CItemIdList &id) { return std::make_unique<CGatedFolder>(id); });
        // Declared outside the inner block so that it outlives the list and still catches a
        // message that comes late.
        CMessageRecorder recorder;
        {
            CSlowFolderList list;
            QVERIFY(list.NavigateTo(CItemIdList(QStringList{segment})));
            QTRY_COMPARE(list.Model()->RowCount(), 1);
            list.ActiveView()->setCurrentIndex(list.Model()->index(0, 0));
            QVERIFY(list.ExecuteCommand(QStringLiteral("Rename")));
            list.RenameEdit()->setText(QStringLiteral("b.txt"));
            // Starts the rename; the end of this block then destroys the list with the gate still
            // shut.
            list.EndRename(true);
        }
        // Had the destructor waited for the worker, the five seconds would have run out in
        // SetNameOf and set this flag.
        QVERIFY(!Gate::returned);
        {
            // Set under the mutex, so that the waiting thread cannot test open, find it false and
            // then miss the notification that follows.
            std::lock_guard lock(Gate::mutex);
            Gate::open = true;
        }
        Gate::opened.notify_all();
        QTRY_VERIFY(Gate::returned);
        // Anything the thread posts, it posts before dropping its folder.
        QTRY_VERIFY(Gate::gone);
        // Delivers what the worker may have posted; without it a late answer could still sit
        // unseen in the queue when the messages are checked.
        QCoreApplication::sendPostedEvents();
        QVERIFY(recorder.Texts().isEmpty());
        CShellFolder::SetProvider(segment, {});
    }

    void undoRename()
    {
        CMessageRecorder messages;
        CShellListCtrl list;
        QVERIFY(list.NavigateTo(Item(m_dir->path())));
        QVERIFY(list.RenameItem(
            CListRows::Row(list, QStringLiteral("a.txt")), QStringLiteral("c.txt")));
        QVERIFY(list.ExecuteCommand(QStringLiteral("Undo")));
        // Undo may finish after the command has returned, so the disk is polled first and then the
        // rows, which follow it.
        QTRY_COMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name),
            (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(Read(m_dir->filePath("a.txt")), QByteArray("A"));
        QTRY_COMPARE(CListRows::Names(list), (QStringList{"a.txt", "b.txt"}));
        // The step is used up, and undoing it does not record a new one.
        QVERIFY(!CUndoJournal::Instance().CanUndo());
        // Nothing left to undo: the command is taken and does nothing.
        QVERIFY(list.ExecuteCommand(QStringLiteral("Undo")));
        QVERIFY(messages.Texts().isEmpty());
    }

    // Undo never replaces: with the old name taken again, both files stay
    // and the user is told.
    void undoRefused()
    {
        CMessageRecorder messages;
        CShellListCtrl list;
        QVERIFY(list.NavigateTo(Item(m_dir->path())));
        QVERIFY(list.RenameItem(
            CListRows::Row(list, QStringLiteral("a.txt")), QStringLiteral("c.txt")));
        // Takes the old name with other contents, so that renaming back would have to overwrite
        // this file.
        QFile taken(m_dir->filePath("a.txt"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("new");
        taken.close();
        QVERIFY(list.ExecuteCommand(QStringLiteral("Undo")));
        QTRY_COMPARE(messages.Texts().size(), 1);
        // "new" and "A" in their places show that neither file replaced the other.
        QCOMPARE(Read(m_dir->filePath("a.txt")), QByteArray("new"));
        QCOMPARE(Read(m_dir->filePath("c.txt")), QByteArray("A"));
    }
};

QTEST_MAIN(tst_ListRename)
#include "tst_listrename.moc"
