// Work of the file list that may wait on a server or on a long copy: the
// shown folder's existence check, remote clipboard marks and undo. The UI
// thread never waits for it, and its answer is applied when it comes.
#include "support/CFakeNamespace.h"

#include "krview/list/CListUndo.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/CFileOperationDialog.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellClipboardMarks.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CUndoJournal.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>

namespace {

// A call that blocks until the test opens it, as a server that does not
// answer would. It gives up after a while, so a UI thread that waits for it
// comes back and the test sees that it waited.
class CGate
{
public:
    void Pass()
    {
        m_entered.store(true);
        if (!m_open.tryAcquire(1, 5000))
            m_timedOut.store(true);
    }
    void Open() { m_open.release(100); }
    bool Entered() const { return m_entered.load(); }
    bool TimedOut() const { return m_timedOut.load(); }

private:
    QSemaphore m_open;
    std::atomic<bool> m_entered{false};
    std::atomic<bool> m_timedOut{false};
};

void SendUpdateDir(CShellListCtrl &list, const CItemIdList &folder)
{
    CShellChangeEvent e(
        CShellListCtrl::ChangeNotifyEvent(), SHCNE_UPDATEDIR, folder, CItemIdList(), false);
    QCoreApplication::sendEvent(&list, &e);
}

// A list starts an undo, which enters the gate, and is closed.
void StartUndoAndClose(CGate &gate)
{
    CUndoJournal::Instance().Record(CUndoJournal::Rename, "/nowhere/a", "/nowhere/b");
    QTemporaryDir dir;
    auto list = std::make_unique<CShellListCtrl>();
    QVERIFY(list->NavigateTo(CShellNamespace::LocalItem(QFile::encodeName(dir.path()))));
    QVERIFY(list->ExecuteCommand(QStringLiteral("Undo")));
    QTRY_VERIFY(gate.Entered());
}

CFileOperationDialog *ShownDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<CFileOperationDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class tst_ListBackground : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        CListUndo::SetWorkForTest({});
        CShellClipboardMarks::SetResolverForTest({});
        CUndoJournal::Instance().Clear();
        QGuiApplication::clipboard()->clear();
    }

    void folderExistence_data()
    {
        QTest::addColumn<bool>("leaveFirst");
        QTest::newRow("gone: the list empties") << false;
        QTest::newRow("answer about a folder left meanwhile") << true;
    }

    // The check of a change runs on a job: while it waits the list goes on,
    // and its answer empties the list only while the folder is still shown.
    void folderExistence()
    {
        QFETCH(bool, leaveFirst);
        CFakeNamespace fake;
        const CItemIdList shown = fake.AddFolder(fake.Root(), "shown");
        const CItemIdList other = fake.AddFolder(fake.Root(), "other");
        fake.AddItem(shown, "f");
        fake.AddItem(other, "g");
        CGate gate;
        fake.SetValidationGate([&](const CItemIdList &item) {
            if (item == shown)
                gate.Pass();
        });
        CShellListCtrl list;
        QVERIFY(list.NavigateTo(shown));

        SendUpdateDir(list, shown);
        QTRY_VERIFY(gate.Entered());
        QVERIFY(!gate.TimedOut());
        QVERIFY(list.HasFolder());
        QCOMPARE(list.Model()->RowCount(), 1);

        if (leaveFirst)
            QVERIFY(list.NavigateTo(other));
        QVERIFY(fake.Remove(shown, false));
        gate.Open();
        if (leaveFirst) {
            // The job lets go of the channel once it has posted its answer.
            QTRY_COMPARE(list.JobChannel().use_count(), 1L);
            QCoreApplication::sendPostedEvents(&list);
            QVERIFY(list.HasFolder());
            QCOMPARE(list.Folder(), other);
            QCOMPARE(list.Model()->RowCount(), 1);
            return;
        }
        QTRY_VERIFY(!list.HasFolder());
        QCOMPARE(list.Model()->RowCount(), 0);
    }

    // Local files are marked at once; a remote URI when its resolving ends.
    void remoteClipboardMarks()
    {
        CGate gate;
        CShellClipboardMarks::SetResolverForTest([&](const QString &uri) {
            gate.Pass();
            return QStringLiteral("resolved ") + uri;
        });
        CShellClipboardMarks marks;
        QSignalSpy changed(&marks, &CShellClipboardMarks::Changed);
        auto *data = new QMimeData;
        data->setData(
            CDataObject::GnomeFormat, "cut\nfile:///tmp/local.txt\nsftp://host/remote.txt");
        QGuiApplication::clipboard()->setMimeData(data);

        QCOMPARE(marks.MarkOf(QStringLiteral("/tmp/local.txt")), 2);
        QCOMPARE(changed.size(), 1);
        QTRY_VERIFY(gate.Entered());
        QVERIFY(!gate.TimedOut());
        QCOMPARE(marks.MarkOf(QStringLiteral("resolved sftp://host/remote.txt")), 0);

        gate.Open();
        QTRY_COMPARE(marks.MarkOf(QStringLiteral("resolved sftp://host/remote.txt")), 2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(marks.MarkOf(QStringLiteral("/tmp/local.txt")), 2);
    }

    // Closing a list while its undo runs does not wait; the undo ends on
    // its own.
    void closingListLeavesUndoRunning()
    {
        CGate gate;
        std::atomic<bool> finished{false};
        CListUndo::SetWorkForTest([&] {
            gate.Pass();
            finished.store(true);
            return QList<CShellError>();
        });
        StartUndoAndClose(gate);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!gate.TimedOut());
        QVERIFY(!finished.load());
        QCOMPARE(CListUndo::RunningCount(), 1);
        gate.Open();
        QTRY_COMPARE(CListUndo::RunningCount(), 0);
        QVERIFY(finished.load());
    }

    // The exit waits for a running undo and says so after a second, in a
    // progress dialog that cannot cut the undo off.
    void exitWaitsForUndo()
    {
        CGate gate;
        CListUndo::SetWorkForTest([&] {
            gate.Pass();
            return QList<CShellError>();
        });
        StartUndoAndClose(gate);
        if (QTest::currentTestFailed())
            return;

        QElapsedTimer waited;
        qint64 shownAfter = -1;
        QString title;
        bool cancelShown = true;
        bool stayedOnEscape = false;
        QTimer poll;
        poll.callOnTimeout([&] {
            CFileOperationDialog *dialog = ShownDialog();
            if (!dialog || shownAfter >= 0)
                return;
            shownAfter = waited.elapsed();
            title = dialog->windowTitle();
            const QPushButton *cancel = dialog->findChild<QPushButton *>();
            cancelShown = cancel && cancel->isVisible();
            QTest::keyClick(dialog, Qt::Key_Escape);
            dialog->close();
            stayedOnEscape = dialog->isVisible();
            gate.Open();
        });
        poll.start(20);
        waited.start();
        CListUndo::WaitForAll();

        QVERIFY(!gate.TimedOut());
        QCOMPARE(CListUndo::RunningCount(), 0);
        QVERIFY(shownAfter >= CListUndo::DialogDelay);
        QCOMPARE(title, QString::fromUtf8("元に戻しています"));
        QVERIFY(!cancelShown);
        QVERIFY(stayedOnEscape);
        QCOMPARE(ShownDialog(), nullptr);
    }
};

QTEST_MAIN(tst_ListBackground)
#include "tst_listbackground.moc"
