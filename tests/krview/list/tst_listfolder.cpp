// The file list on real temporary folders: merge on refresh, filters,
// opening items, requests only for painted cells, worker enumeration.
#include "support/CMessageRecorder.h"

#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "platform/CJobPool.h"
#include "platform/CRegisteredMessage.h"
#include "shellkit/core/CShellExecute.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <unistd.h>

namespace {

// A list whose worker hooks record what they are given; validation does
// what the update worker will: it drops the ids of items that are gone.
class CRecordingList : public CShellListCtrl
{
public:
    // Both counters rise once per call of the hook overrides below, which don't pass the request
    // on, so a request is counted but never answered.
    int m_iconRequests = 0;
    int m_textRequests = 0;
    // One entry per QueueValidation call, holding its keepTexts value: the size tells how often
    // validation was asked for, the entry tells how.
    QList<bool> m_validations;
    // Read at each call of EnumeratesOnWorker, so a test can switch it between two navigations of
    // the same list.
    bool m_onWorker = false;

    // Stands in for the worker's answer and runs only when a test calls it, which lets the test
    // look at the rows between refresh and validation.
    void RunValidation()
    {
        // Ids are gathered first and deleted in one go afterwards; deleting inside the loop would
        // shift the rows still to be visited.
        QList<int> gone;
        for (int row = 0; row < Model()->RowCount(); ++row) {
            const LISTITEMINFO *info = Model()->At(row);
            if (!CShellNamespace::Exists(FolderObject()->ChildId(info->item)))
                gone.append(info->id);
        }
        DeleteItemsById(gone);
    }

protected:
    void QueueTextRequest(const LISTITEMTEXTINFO &) override { ++m_textRequests; }
    void QueueIconRequest(const LISTITEMICONINFO &) override { ++m_iconRequests; }
    void QueueValidation(bool keepTexts) override { m_validations.append(keepTexts); }
    bool EnumeratesOnWorker(const CItemIdList &folder) const override
    {
        // The flag can only add worker enumeration: when it is false the base class still decides.
        return m_onWorker || CShellListCtrl::EnumeratesOnWorker(folder);
    }
};

// Plays the owner window and keeps, in order of arrival, each folder the list reports to it.
class COwner : public QObject
{
public:
    QList<CItemIdList> m_folders;

protected:
    bool event(QEvent *e) override
    {
        // The event type is a number registered at run time under this name. The cast below relies
        // on this check, as other events are not CMessageEvent objects.
        if (e->type()
            == CRegisteredMessage::Register(QStringLiteral("UWM_ON_SHELL_LIST_CHANGE_NOTIFY"))) {
            const auto *m = static_cast<CMessageEvent *>(e);
            // The message carries the address of an id list, not the list itself. Appending copies
            // it, so the record stays valid after the event is handled.
            m_folders.append(*reinterpret_cast<const CItemIdList *>(m->WParam()));
            return true;
        }
        return QObject::event(e);
    }
};

// Creates the file or, as WriteOnly truncates, replaces the content of an existing one. It returns
// void because QVERIFY leaves the function with a plain return.
void Touch(const QString &path, const QByteArray &data = {})
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

CItemIdList Item(const QString &path)
{
    return CShellNamespace::LocalItem(QFile::encodeName(path));
}

// Names come in row order, so comparing the result checks the sorting as well as the content.
QStringList Names(const CShellListCtrl &list)
{
    QStringList names;
    for (int row = 0; row < list.Model()->RowCount(); ++row)
        names.append(list.Model()->At(row)->item.Name());
    return names;
}

// Gives -1 for a name that is not listed. The match is exact, so "README" and "readme" are told
// apart.
int Row(const CShellListCtrl &list, const QString &name)
{
    return int(Names(list).indexOf(name));
}

// Navigates, then sorts by name ascending, which gives tests a known row order. With worker
// enumeration the sort is set before any row has arrived and is applied when they do. A failed
// navigation returns false and leaves the sort as it was.
bool Open(CShellListCtrl &list, const QString &path)
{
    if (!list.NavigateTo(Item(path)))
        return false;
    list.SortByColumn(0, true);
    return true;
}

} // namespace

// Each test builds its own temporary folder and list, so the tests share no files or rows. A slot
// ending in _data supplies the rows that the slot of the same name runs through.
class tst_ListFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refreshMerge();
    void reSortAfterRefresh_data();
    void reSortAfterRefresh();
    void filter_data();
    void filter();
    void openItem_data();
    void openItem();
    void unboundFolderFails();
    void fileOperationNotify_data();
    void fileOperationNotify();
    void nameOrderMatchesFolder();
    void requestsOnlyPainted_data();
    void requestsOnlyPainted();
    void workerEnumeration();
};

// Follows one folder through first listing, refresh, validation, re-sort and a second navigation,
// checking at each stage which rows keep their ids and where they stand.
void tst_ListFolder::refreshMerge()
{
    QTemporaryDir dir;
    for (const char *name : {"a", "b", "c", "README", "readme"})
        Touch(dir.filePath(name));
    CRecordingList list;
    // Taken before anything is listed, so it is the lower bound for the ids of the first rows.
    const int firstId = list.Model()->NextId();
    QVERIFY(Open(list, dir.path()));
    // Exact keys: both spellings are rows of their own.
    QCOMPARE(Names(list), (QStringList{"a", "b", "c", "README", "readme"}));
    QCOMPARE(list.Model()->MapSize(), 5);
    QVERIFY(list.Model()->At(0)->id >= firstId);
    // Ids are remembered by name because row numbers shift once "b" is removed.
    QHash<QString, int> ids;
    for (int row = 0; row < 5; ++row)
        ids.insert(list.Model()->At(row)->item.Name(), list.Model()->At(row)->id);

    Touch(dir.filePath("d"));
    // One file is added and one removed before a single refresh, so the merge meets a new, a
    // missing and several unchanged names at once.
    QVERIFY(QFile::remove(dir.filePath("b")));
    list.RefreshItems({.updateTexts = true});
    QCOMPARE(list.m_validations, QList<bool>{false}); // update texts: keep-texts off
    // Old rows in place with their ids until validation; d appended as new.
    QCOMPARE(Names(list), (QStringList{"a", "b", "c", "README", "readme", "d"}));
    // "b" is still among these five rows although its file is gone: the refresh itself removes
    // nothing.
    for (int row = 0; row < 5; ++row) {
        const LISTITEMINFO *info = list.Model()->At(row);
        QCOMPARE(info->id, ids.value(info->item.Name()));
        QVERIFY(!info->isNew);
    }
    QVERIFY(list.Model()->At(5)->isNew);
    QVERIFY(list.Model()->At(5)->id > ids.value("readme"));

    list.RunValidation();
    QCOMPARE(Names(list), (QStringList{"a", "c", "README", "readme", "d"}));
    QCOMPARE(list.Model()->MapSize(), list.Model()->RowCount());
    // Record addresses are put in a set to show that no two rows share one. The loop also checks
    // that name, id and row lead to the same record after "b" left and the rows behind it moved
    // up, README for example from row 3 to row 2.
    QSet<const LISTITEMINFO *> records;
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        const LISTITEMINFO *info = list.Model()->At(row);
        records.insert(info);
        QCOMPARE(list.Model()->Find(info->item.Name()), info);
        QCOMPARE(list.Model()->RowOfId(info->id), row);
    }
    QCOMPARE(records.size(), list.Model()->RowCount());
    // An id that outlived its row finds nothing, and a text arriving late for it is refused
    // instead of landing in another row.
    QCOMPARE(list.Model()->RowOfId(ids.value("b")), -1);
    QVERIFY(!list.SetItemTextById(ids.value("b"), 1, QStringLiteral("x")));

    // Without validation nothing is queued; re-sort puts d in name order.
    list.RefreshItems({.noValidation = true, .reSort = true, .updateTexts = true});
    // Still the single entry from the first refresh.
    QCOMPARE(list.m_validations.size(), 1);
    QCOMPARE(Names(list), (QStringList{"a", "c", "d", "README", "readme"}));

    // Ids are never reused, not even after another navigation.
    const int last = list.Model()->NextId();
    // Going to the same folder again makes new records rather than keeping the old ones, so even
    // row 0 gets an id not handed out before.
    QVERIFY(Open(list, dir.path()));
    QVERIFY(list.Model()->At(0)->id >= last);
}

void tst_ListFolder::reSortAfterRefresh_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("changed");
    // New rows land before, among and after the old ones; an old row that
    // no longer fits where it was needs the whole list sorted again.
    QTest::newRow("name") << 40 << 0 << true << QString();
    QTest::newRow("name, descending") << 40 << 0 << false << QString();
    // f17.txt starts with 17 % 7 = 3 bytes, in the middle of the sizes, and grows to 100, so it
    // has to move behind all other files.
    QTest::newRow("size, a file grew") << 40 << 1 << true << QStringLiteral("f17.txt");
    // Checked in parts on several threads; the changed row is far from the end.
    QTest::newRow("many, a file became a folder")
        << 20000 << 0 << true << QStringLiteral("f7000.txt");
}

// The expected order is not written down: a second list reads the changed folder from scratch and
// sorts it, and the refreshed list must show the same sequence.
void tst_ListFolder::reSortAfterRefresh()
{
    QFETCH(int, files);
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QString, changed);
    QTemporaryDir dir;
    // Sizes run from 0 to 6 bytes and repeat, so sorting by size meets many ties. Those too must
    // come out the same in both lists.
    for (int i = 0; i < files; ++i)
        Touch(dir.filePath(QStringLiteral("f%1.txt").arg(i)), QByteArray(i % 7, 'x'));
    CRecordingList list;
    QVERIFY(list.NavigateTo(Item(dir.path())));
    list.SortByColumn(column, ascending);
    // In name order a.txt belongs before the f files, f15x.txt and f3.5.txt among them and zz.txt
    // after them. At 3 bytes each they also tie with existing files when sorted by size.
    for (const char *name : {"a.txt", "f15x.txt", "f3.5.txt", "zz.txt"})
        Touch(dir.filePath(name), QByteArray(3, 'x'));
    if (column == 1) {
        Touch(dir.filePath(changed), QByteArray(100, 'x'));
    } else if (!changed.isEmpty()) {
        // The name stays while its kind changes. Folders sort ahead of files, so f7000.txt has to
        // travel from deep in the list to the top.
        QVERIFY(QFile::remove(dir.filePath(changed)));
        QVERIFY(QDir(dir.path()).mkdir(changed));
    }
    list.RefreshItems({.noValidation = true, .reSort = true, .updateTexts = true});
    CRecordingList fresh;
    QVERIFY(fresh.NavigateTo(Item(dir.path())));
    fresh.SortByColumn(column, ascending);
    // A changed entry keeps its name and counts once, so only the four added files raise the
    // total, for example from 40 to 44.
    QCOMPARE(list.Model()->RowCount(), files + 4);
    QCOMPARE(Names(list), Names(fresh));
}

void tst_ListFolder::filter_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QStringList>("names");
    // Listed in the order the view sorts them, since the test compares the sequence and not just
    // the set.
    const QStringList all{"[x]y", "a.txt", "abc", "axc", "b.TXT", "notes.md", "xy"};
    QTest::newRow("none") << QStringList{} << all;
    QTest::newRow("extension") << QStringList{"*.txt"} << QStringList{"a.txt", "b.TXT"};
    QTest::newRow("two patterns") << QStringList{"*.txt", "*.md"}
                                  << QStringList{"a.txt", "b.TXT", "notes.md"};
    // The mark stands for exactly one character and the pattern must cover the whole name, so
    // "a.txt" is not matched.
    QTest::newRow("question mark") << QStringList{"a?c"} << QStringList{"abc", "axc"};
    QTest::newRow("no case") << QStringList{"*.TXT"} << QStringList{"a.txt", "b.TXT"};
    // Read as a character set, "[x]*" would match "xy" and miss "[x]y"; the expected result is the
    // reverse.
    QTest::newRow("brackets are literal") << QStringList{"[x]*"} << QStringList{"[x]y"};
}

void tst_ListFolder::filter()
{
    QFETCH(QStringList, patterns);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    for (const char *name : {"[x]y", "a.txt", "abc", "axc", "b.TXT", "notes.md", "xy"})
        Touch(dir.filePath(name));
    CRecordingList list;
    // Set before the folder is opened, so the first listing is already filtered.
    list.SetFilterPatterns(patterns);
    QVERIFY(Open(list, dir.path()));
    QCOMPARE(Names(list), names);
    // A refresh adds only what passes, too.
    Touch(dir.filePath("new.txt"));
    list.RefreshItems({.noValidation = true, .updateTexts = true});
    // Only the presence of new.txt is checked, as a refresh without re-sort appends it at the end.
    // It must be absent for "a?c" and "[x]*".
    QCOMPARE(Row(list, "new.txt") >= 0,
        patterns.isEmpty() || patterns.contains("*.txt") || patterns.contains("*.TXT"));
}

void tst_ListFolder::openItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("folderAfter"); // relative to the fixture; "." unchanged
    QTest::addColumn<int>("launchKind"); // -1: nothing launched
    QTest::addColumn<QString>("launched"); // the uri or argv[0], relative
    QTest::addColumn<int>("messages");

    using R = CShellExecute::Request;
    QTest::newRow("folder") << "sub" << true << "sub" << -1 << "" << 0;
    // The list goes to the path of the link, "tosub", and not to the folder it points at, while
    // showing that folder's content.
    QTest::newRow("link to a folder") << "tosub" << true << "tosub" << -1 << "" << 0;
    // Opening counts as handled even when it fails: the user gets one message and the list stays
    // where it is.
    QTest::newRow("dangling link") << "dead" << true << "." << -1 << "" << 1;
    QTest::newRow("document") << "doc.txt" << true << "." << int(R::Document) << "doc.txt" << 0;
    QTest::newRow("link to a document")
        << "todoc" << true << "." << int(R::Document) << "todoc" << 0;
    // The owner's execute permission set in the test makes this a program; doc.txt, without it, is
    // opened as a document.
    QTest::newRow("program") << "run.sh" << true << "." << int(R::Program) << "run.sh" << 0;
    QTest::newRow("vanished folder") << "gone" << true << "." << -1 << "" << 1;
}

void tst_ListFolder::openItem()
{
    QFETCH(QString, name);
    QFETCH(bool, handled);
    QFETCH(QString, folderAfter);
    QFETCH(int, launchKind);
    QFETCH(QString, launched);
    QFETCH(int, messages);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QVERIFY(QDir(dir.path()).mkdir("gone"));
    Touch(dir.filePath("sub/inner"));
    Touch(dir.filePath("doc.txt"), "text");
    Touch(dir.filePath("run.sh"), "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(
        dir.filePath("run.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The link targets are relative and so resolve inside the temporary folder, where "nowhere" is
    // never created.
    QVERIFY(::symlink("sub", QFile::encodeName(dir.filePath("tosub")).constData()) == 0);
    QVERIFY(::symlink("nowhere", QFile::encodeName(dir.filePath("dead")).constData()) == 0);
    QVERIFY(::symlink("doc.txt", QFile::encodeName(dir.filePath("todoc")).constData()) == 0);

    QList<CShellExecute::Request> launches;
    // The hook takes the place of the real launch: it records the request and reports success, so
    // no program starts. It holds a reference to the local list and is therefore removed right
    // after OpenItem.
    CShellExecute::SetLaunchHook([&launches](const CShellExecute::Request &r, CShellError *) {
        launches.append(r);
        return true;
    });
    CMessageRecorder recorder;
    COwner owner;
    CRecordingList list;
    // Set before the folder is opened, yet the comparison further down expects only the folder
    // entered through OpenItem. A plain NavigateTo must not notify the owner.
    list.SetOwnerWindow(&owner);
    QVERIFY(Open(list, dir.path()));
    const int row = Row(list, name);
    QVERIFY(row >= 0);
    // Removed only after its row was found, so the list still shows an entry whose folder no
    // longer exists.
    QVERIFY(QDir(dir.filePath("gone")).removeRecursively());

    QCOMPARE(list.OpenItem(row, true), handled);
    CShellExecute::SetLaunchHook({});

    const CItemIdList expected
        = folderAfter == "." ? Item(dir.path()) : Item(dir.filePath(folderAfter));
    QCOMPARE(list.Folder(), expected);
    QVERIFY(list.HasFolder());
    QCOMPARE(
        owner.m_folders, folderAfter == "." ? QList<CItemIdList>{} : QList<CItemIdList>{expected});
    QCOMPARE(recorder.Texts().size(), messages);
    if (folderAfter == "sub" || folderAfter == "tosub")
        QCOMPARE(Names(list), QStringList{"inner"});
    else
        QVERIFY(Row(list, "doc.txt") >= 0); // the folder the user was in, not the desktop
    QCOMPARE(launches.size(), launchKind < 0 ? 0 : 1);
    // Without a launch there is no first request to look at.
    if (launchKind < 0)
        return;
    QCOMPARE(int(launches[0].kind), launchKind);
    if (launchKind == CShellExecute::Request::Program) {
        // A program gets its full path as the only argument and runs in the folder being shown.
        QCOMPARE(launches[0].argv, QStringList{dir.filePath(launched)});
        QCOMPARE(launches[0].workingDir, dir.path());
    } else {
        QCOMPARE(launches[0].uri, QUrl::fromLocalFile(dir.filePath(launched)).toString());
    }
}

void tst_ListFolder::unboundFolderFails()
{
    QTemporaryDir dir;
    Touch(dir.filePath("a"));
    CRecordingList list;
    // A first successful navigation gives the list a row and a bound folder, so the failure below
    // has something to clear.
    QVERIFY(Open(list, dir.path()));
    // A folder that cannot be bound fails and shows nothing, desktop included.
    QVERIFY(!list.NavigateTo(Item(dir.filePath("missing"))));
    QCOMPARE(list.Model()->RowCount(), 0);
    QVERIFY(!list.HasFolder());
    QVERIFY(!list.FolderObject());
    QVERIFY(!list.LastError().isEmpty());
    // Only the root is the desktop.
    QVERIFY(list.NavigateTo(CShellNamespace::Root()));
    QVERIFY(list.HasFolder());
    QVERIFY(list.Model()->RowCount() > 0);
}

void tst_ListFolder::fileOperationNotify_data()
{
    QTest::addColumn<int>("wParam");
    QTest::addColumn<int>("validations");
    QTest::newRow("validate") << 0 << 1;
    QTest::newRow("3 means no validation") << 3 << 0;
}

void tst_ListFolder::fileOperationNotify()
{
    QFETCH(int, wParam);
    QFETCH(int, validations);
    QTemporaryDir dir;
    Touch(dir.filePath("a"));
    CRecordingList list;
    QVERIFY(Open(list, dir.path()));
    // Created after the listing, so only the refresh set off by the message can bring it in.
    Touch(dir.filePath("b"));
    const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("UWM_ON_SHELL_FILE_OPERATION_NOTIFY"));
    // The event queue takes ownership of the posted event, hence the plain new. The refresh
    // happens when processEvents delivers it.
    QCoreApplication::postEvent(&list, new CMessageEvent(type, quintptr(wParam), 0));
    QCoreApplication::processEvents();
    // A refresh without re-sort: the new item is appended as new.
    QCOMPARE(Names(list), (QStringList{"a", "b"}));
    QVERIFY(list.Model()->At(1)->isNew);
    QCOMPARE(list.m_validations.size(), validations);
    if (validations)
        QCOMPARE(list.m_validations.front(), false); // texts are updated
}

void tst_ListFolder::nameOrderMatchesFolder()
{
    QTemporaryDir dir;
    // Covers digits that sort by value, names differing only in case, spaces and characters
    // outside ASCII.
    for (const char *name : {"a10", "a9", "B", "b", "A", "x 2", "x 10", "日本", "readme", "README"})
        Touch(dir.filePath(name));
    for (const char *name : {"zdir", "Adir", "dir10", "dir9"})
        QVERIFY(QDir(dir.path()).mkdir(name));
    CRecordingList list;
    QVERIFY(Open(list, dir.path()));
    // The bulk name sort agrees with the folder's own comparison, both ways.
    for (bool ascending : {true, false}) {
        list.SortByColumn(0, ascending);
        const CShellListModel *m = list.Model();
        for (int row = 1; row < m->RowCount(); ++row) {
            // Neighbours must differ strictly. A result of 0, say for "B" and "b", would fail in
            // both directions, so the comparison has to separate every pair of adjacent names.
            const int r
                = list.FolderObject()->CompareIDs(0, m->At(row - 1)->item, m->At(row)->item);
            QVERIFY2(ascending ? r < 0 : r > 0, qPrintable(m->At(row)->item.Name()));
        }
    }
    list.SortByColumn(0, true);
    // Folders come first, with dir9 before dir10 because numbers compare by value; "A" is the
    // first of the files.
    QCOMPARE(Names(list).mid(0, 5), (QStringList{"Adir", "dir9", "dir10", "zdir", "A"}));
}

void tst_ListFolder::requestsOnlyPainted_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("details") << int(CShellListCtrl::LayoutDetails);
    QTest::newRow("icon") << int(CShellListCtrl::LayoutIcon);
    QTest::newRow("small icon") << int(CShellListCtrl::LayoutSmallIcon);
    QTest::newRow("list") << int(CShellListCtrl::LayoutList);
    QTest::newRow("tile") << int(CShellListCtrl::LayoutTile);
}

void tst_ListFolder::requestsOnlyPainted()
{
    QFETCH(int, layout);
    QTemporaryDir dir;
    for (int i = 0; i < 2000; ++i)
        Touch(dir.filePath(QStringLiteral("file%1.txt").arg(i)));
    CRecordingList list;
    // A small window keeps the visible rows far below the 2000 in the model, which is what makes
    // the limits below meaningful.
    list.resize(400, 300);
    list.SetLayout(layout);
    QVERIFY(Open(list, dir.path()));
    QCOMPARE(list.Model()->RowCount(), 2000);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    (void)list.grab();
    QCoreApplication::processEvents();

    // Rows the view can show at once.
    QAbstractItemView *view = list.ActiveView();
    int visible = 0;
    for (int row = 0; row < 2000; ++row) {
        const QRect r = view->visualRect(list.Model()->index(row, 0));
        // Rows only partly inside the viewport count too, since they are painted and may ask for
        // their icon.
        if (r.isValid() && r.intersects(view->viewport()->rect()))
            ++visible;
    }
    QVERIFY(visible > 0);
    QVERIFY2(list.m_iconRequests >= 1 && list.m_iconRequests <= visible,
        qPrintable(QStringLiteral("%1 icon requests, %2 rows visible")
                       .arg(list.m_iconRequests)
                       .arg(visible)));
    // Texts are asked for per cell, so the limit is the visible rows times the columns.
    QVERIFY(list.m_textRequests <= visible * list.HeaderColumns().size());

    // Painting again asks nothing twice; a new icon mode asks again.
    const int icons = list.m_iconRequests;
    (void)list.grab();
    QCOMPARE(list.m_iconRequests, icons);
    list.SetIconMode(CShellListCtrl::IconLarge);
    (void)list.grab();
    QVERIFY(list.m_iconRequests > icons);
    // Leaves room for 2000 / 4 = 500 further requests, as larger icons change what is visible, but
    // a list asking for all 2000 rows would still fail.
    QVERIFY(list.m_iconRequests <= icons + 2000 / 4);
}

void tst_ListFolder::workerEnumeration()
{
    QTemporaryDir slow, fast;
    for (const char *name : {"b", "a", "c"})
        Touch(slow.filePath(name));
    Touch(fast.filePath("only"));
    CRecordingList list;
    list.m_onWorker = true;
    QSignalSpy finished(&list, &CShellListCtrl::EnumerationFinished);
    QVERIFY(Open(list, slow.path()));
    // Navigation returns while the worker is still reading. The rows stay at 0 until the event
    // loop runs inside wait below.
    QVERIFY(list.IsEnumerating());
    QCOMPARE(list.Model()->RowCount(), 0);
    QVERIFY(finished.wait(5000));
    // takeFirst also empties the spy, so later checks see only newer signals.
    QCOMPARE(finished.takeFirst().at(0).toBool(), true);
    // Filled and sorted by the sort in force.
    QCOMPARE(Names(list), (QStringList{"a", "b", "c"}));

    // A refresh merges on the worker too.
    Touch(slow.filePath("d"));
    list.RefreshItems({.noValidation = true, .reSort = true, .updateTexts = true});
    QVERIFY(finished.wait(5000));
    QCOMPARE(Names(list), (QStringList{"a", "b", "c", "d"}));
    // "d" is last after the re-sort and still marked as new, so sorting on the worker keeps the
    // mark.
    QVERIFY(list.Model()->At(3)->isNew);
    finished.clear();

    // A late answer for a folder left meanwhile is dropped.
    QVERIFY(Open(list, slow.path()));
    // The first job may still be running. With the flag off the next folder is listed within the
    // call itself, and the slow answer can only come after it.
    list.m_onWorker = false;
    QVERIFY(Open(list, fast.path()));
    // Its job is over and what it posted has been handled.
    QVERIFY(CJobPool::Shared().WaitForDone(5000));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(Names(list), QStringList{"only"});
    // Neither the dropped answer nor the listing done within the call emits EnumerationFinished.
    QCOMPARE(finished.size(), 0);

    // A folder the worker cannot read reports it once.
    CMessageRecorder recorder;
    list.m_onWorker = true;
    // Navigation succeeds here, unlike in unboundFolderFails, because the worker finds out only
    // later that the folder is missing. The failure arrives as false in the signal.
    QVERIFY(Open(list, slow.filePath("missing")));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.takeFirst().at(0).toBool(), false);
    QCOMPARE(recorder.Texts().size(), 1);
    QCOMPARE(list.Model()->RowCount(), 0);
}

// Creates the application object that widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_ListFolder)
#include "tst_listfolder.moc"
