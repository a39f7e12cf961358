/*
 * Checks change notifications against real directories: a Recorder is registered as owner of a
 * folder, files are changed, and the recorded events are compared with the expected codes and
 * items. Events reach the owner through the event loop, so expected ones are awaited with
 * QTRY_VERIFY. An event that must not come cannot be awaited; those tests first wait for another
 * event, or flush the posted ones, and then look. Registration has to precede the change that is
 * to be seen.
 */
#include "shellkit/core/CSHChangeNotifyRegister.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Given to every register and compared in Recorder::event(); the two must agree or nothing is
// recorded.
const QEvent::Type kChange = QEvent::Type(QEvent::User + 1);

// A copy of one event's values, needed because Qt deletes a posted event once it is delivered. The
// second item counts only when hasItem2 is set.
struct Seen
{
    quint32 code;
    CItemIdList item1;
    CItemIdList item2;
    bool hasItem2;
};

class Recorder : public QObject
{
public:
    QList<Seen> events;
    bool event(QEvent *e) override
    {
        if (e->type() != kChange)
            return QObject::event(e);
        // The cast relies on this event type being used for CShellChangeEvent alone.
        auto *c = static_cast<CShellChangeEvent *>(e);
        events.append({c->Code(), c->Item1(), c->Item2(), c->HasItem2()});
        return true;
    }
    // Compares the code and the first item only, so a rename is found by its old name and its new
    // name needs a separate check.
    bool Has(quint32 code, const CItemIdList &item) const
    {
        for (const Seen &s : events) {
            if (s.code == code && s.item1 == item)
                return true;
        }
        return false;
    }
};
} // namespace

class tst_ChangeNotify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createDeleteRename()
    {
        QTemporaryDir dir;
        // The result is dereferenced unchecked, which needs a path that exists; the temporary
        // folder does.
        const CItemIdList folder = *CShellNamespace::PathToItem(dir.path());
        Recorder owner;
        CSHChangeNotifyRegister reg(&owner, kChange);
        QVERIFY(reg.Register(folder));

        QFile f(dir.filePath("new.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QTRY_VERIFY(owner.Has(SHCNE_CREATE, folder.Child("new.txt")));
        QTRY_VERIFY(owner.Has(SHCNE_MKDIR, folder.Child("sub")));

        // Drops what is already recorded, so that the loop below looks at the rename and not at
        // the creation.
        owner.events.clear();
        QVERIFY(QFile::rename(dir.filePath("new.txt"), dir.filePath("renamed.txt")));
        QTRY_VERIFY(owner.Has(SHCNE_RENAMEITEM, folder.Child("new.txt")));
        // The wait above guarantees at least one matching entry, so the checks inside run at least
        // once.
        for (const Seen &s : owner.events) {
            if (s.code == SHCNE_RENAMEITEM) {
                QVERIFY(s.hasItem2);
                QCOMPARE(s.item2, folder.Child("renamed.txt"));
            }
        }
        // Folders have a rename code of their own, distinct from the one for files.
        QVERIFY(QDir(dir.path()).rename("sub", "sub2"));
        QTRY_VERIFY(owner.Has(SHCNE_RENAMEFOLDER, folder.Child("sub")));

        owner.events.clear();
        QVERIFY(QFile::remove(dir.filePath("renamed.txt")));
        QVERIFY(QDir(dir.path()).rmdir("sub2"));
        QTRY_VERIFY(owner.Has(SHCNE_DELETE, folder.Child("renamed.txt")));
        QTRY_VERIFY(owner.Has(SHCNE_RMDIR, folder.Child("sub2")));
        // A deletion names one item, unlike a rename. The two waits before this ensure that the
        // list is not empty.
        QVERIFY(!owner.events.front().hasItem2);
    }

    void moveOutIsDeletionAndFolderItselfGoes()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        QVERIFY(QDir(dir.path()).mkdir("watched"));
        const CItemIdList watched = *CShellNamespace::PathToItem(dir.filePath("watched"));
        QFile f(dir.filePath("watched/x"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Recorder owner;
        CSHChangeNotifyRegister reg(&owner, kChange);
        QVERIFY(reg.Register(watched));
        // The target folder is not watched, so the owner sees the file vanish and gets a deletion
        // instead of a rename.
        QVERIFY(QFile::rename(dir.filePath("watched/x"), outside.filePath("x")));
        QTRY_VERIFY(owner.Has(SHCNE_DELETE, watched.Child("x")));
        QVERIFY(QDir(dir.filePath("watched")).removeRecursively());
        // The event names the watched folder itself, not a child of it.
        QTRY_VERIFY(owner.Has(SHCNE_RMDIR, watched));
    }

    void eventMaskAndDeregistration()
    {
        QTemporaryDir dir;
        const CItemIdList folder = *CShellNamespace::PathToItem(dir.path());
        Recorder owner;
        {
            CSHChangeNotifyRegister reg(&owner, kChange);
            // The mask lets deletions through and nothing else, although the file is created as
            // well.
            QVERIFY(reg.Register(folder, SHCNE_DELETE));
            QFile f(dir.filePath("a"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(QFile::remove(dir.filePath("a")));
            QTRY_VERIFY(owner.Has(SHCNE_DELETE, folder.Child("a")));
            // Checked after the deletion has arrived, since the creation happened earlier and
            // would have been reported by then.
            QVERIFY(!owner.Has(SHCNE_CREATE, folder.Child("a")));
        }
        // The inner scope has ended, so the register is destroyed and the owner must hear nothing
        // more.
        owner.events.clear();
        // Another owner on the folder shows when the watch event has come.
        Recorder witness;
        CSHChangeNotifyRegister other(&witness, kChange);
        QVERIFY(other.Register(folder));
        QFile f(dir.filePath("b"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QTRY_VERIFY(witness.Has(SHCNE_CREATE, folder.Child("b")));
        // Delivers anything still queued for the first owner; otherwise an empty list could just
        // mean that the event was waiting.
        QCoreApplication::sendPostedEvents();
        QVERIFY(owner.events.isEmpty());
    }

    void twoOwnersOneFolder()
    {
        QTemporaryDir dir;
        const CItemIdList folder = *CShellNamespace::PathToItem(dir.path());
        Recorder a, b;
        CSHChangeNotifyRegister ra(&a, kChange);
        // Held by pointer so that this registration can end while the other one lives on.
        auto rb = std::make_unique<CSHChangeNotifyRegister>(&b, kChange);
        QVERIFY(ra.Register(folder));
        QVERIFY(rb->Register(folder));
        rb.reset(); // the other owner keeps its watch
        QFile f(dir.filePath("c"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QTRY_VERIFY(a.Has(SHCNE_CREATE, folder.Child("c")));
    }

    void watchExhaustionReportedOnceAndSurvived()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("one"));
        QVERIFY(QDir(dir.path()).mkdir("two"));
        int reports = 0;
        // The handler refers to a local variable, so it has to be taken out again before the test
        // returns.
        CSHChangeNotifyRegister::SetExhaustedHandler([&] { ++reports; });
        // With a limit of 0 no watch can be made, so both calls below fail, yet together they may
        // cause one report only.
        CSHChangeNotifyRegister::SetWatchLimitForTest(0);
        Recorder owner;
        CSHChangeNotifyRegister reg(&owner, kChange);
        QVERIFY(!reg.Register(*CShellNamespace::PathToItem(dir.filePath("one"))));
        QVERIFY(!reg.AddFolder(*CShellNamespace::PathToItem(dir.filePath("two"))));
        QVERIFY(!reg.IsRegistered());
        QTRY_COMPARE(reports, 1);
        QCoreApplication::sendPostedEvents(); // a second report would be queued by now
        QCOMPARE(reports, 1);
        // A limit of -1 lifts the restriction, and the same register object must then work after
        // its earlier failures.
        CSHChangeNotifyRegister::SetWatchLimitForTest(-1);
        QVERIFY(reg.Register(*CShellNamespace::PathToItem(dir.filePath("one"))));
        CSHChangeNotifyRegister::SetExhaustedHandler({});
    }

    void rootFollowsTheDesktopFolder()
    {
        const QString desktop = QString::fromUtf8(CShellNamespace::DesktopPath());
        // Noted before mkpath() creates the folder, so that the cleanup removes it only if this
        // test made it.
        const bool made = !QFileInfo::exists(desktop);
        QVERIFY(QDir().mkpath(desktop));
        Recorder owner;
        CSHChangeNotifyRegister reg(&owner, kChange);
        QVERIFY(reg.Register(CShellNamespace::Root()));
        const QString path = QString::fromUtf8(CShellNamespace::DesktopPath() + "/on-desktop.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The event names the file as a child of the root item, not by its place in the file
        // system.
        QTRY_VERIFY(owner.Has(SHCNE_CREATE, CShellNamespace::Root().Child("on-desktop.txt")));
        QFile::remove(path);
        if (made)
            QDir().rmdir(desktop); // the test home is shared with other tests
    }

    void virtualFoldersWatchDrives()
    {
        Recorder owner;
        CSHChangeNotifyRegister reg(&owner, kChange);
        // Covers the registration state alone: no drive is changed here and no event is expected.
        QVERIFY(reg.Register(CItemIdList({CShellNamespace::ComputerSegment})));
        QVERIFY(reg.IsRegistered());
        reg.Deregister();
        QVERIFY(!reg.IsRegistered());
    }
};

QTEST_GUILESS_MAIN(tst_ChangeNotify)
#include "tst_changenotify.moc"
