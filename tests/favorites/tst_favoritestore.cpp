// The favourite store: records, the overwrite rules, the favourites file.
#include "favorites/CFavoriteFolderData.h"
#include "favorites/CFavoriteGroupData.h"
#include "favorites/CFavoriteManager.h"
#include "platform/CIniFile.h"
#include "shellkit/core/CShellName.h"
#include "support/CMessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "name(type,path,comment,default){child:path:comment,...}" per top-level
// record, joined by "|".
QString Dump(const CFavoriteData &list)
{
    QStringList records;
    for (int i = 0; i < list.Count(); ++i) {
        // Records are borrowed from the list, which goes on owning them.
        const CFavoriteData *r = list.At(i);
        QString text = QStringLiteral("%1(%2,%3,%4,%5)")
                           .arg(r->Name())
                           .arg(r->GetType())
                           .arg(r->Path(), r->Comment())
                           .arg(r->DefaultFlag());
        // Children are written for groups alone, so an empty group ends in "{}" while a folder
        // ends at its bracket. The "[G]" section below comes out as
        // "G(0,,group,0){a:/x/a:first,b:/x/b:,c:/x/c:third}".
        if (r->GetType() == 0) {
            QStringList children;
            for (int c = 0; c < r->Count(); ++c)
                children.append(
                    r->At(c)->Name() + u':' + r->At(c)->Path() + u':' + r->At(c)->Comment());
            text += u'{' + children.join(u',') + u'}';
        }
        records.append(text);
    }
    return records.join(u'|');
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failure here is recorded for the running test but returns from this helper alone. The file
    // is closed by the destructor, so the bytes are on disk when the caller goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened and an empty one both give an empty array.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each section stands for one loading rule. "G" has no index 3, which ends its children before
// "e"; "Foo" and "foo" differ in case alone; "Favorite1" holds a name unlike its section's.
// "Seven" and "Letters" have types other than 0 and 1, the next two lack a type or a name, and
// "Again" repeats the name "B".
const QByteArray kFixture = R"([B]
Name=B
Type=1
Path=/x/b
Comment=about b
Default=1

[G]
Name=G
Type=0
Path=
Comment=group
Default=0
Name_0=a
Type_0=1
Path_0=/x/a
Comment_0=first
Name_1=b
Type_1=1
Path_1=/x/b
Comment_1=
Name_2=c
Type_2=1
Path_2=/x/c
Comment_2=third
Name_4=e
Type_4=1
Path_4=/x/e

[Foo]
Name=Foo
Type=1
Path=/x/Foo

[foo]
Name=foo
Type=1
Path=/x/foo
Comment=lower

[Favorite1]
Name=Photos [2020]
Type=1
Path=/x/photos

[Seven]
Name=Seven
Type=7
Path=/x/7

[Letters]
Name=Letters
Type=abc

[NoType]
Name=NoType
Path=/x/n

[NoName]
Type=1
Path=/x/nn

[Again]
Name=B
Type=1
Path=/x/other
)";

// What has to be left of kFixture: type 7 is read as a folder (1) and "abc" as a group (0), a
// missing comment or default becomes empty or 0, and "NoType", "NoName" and the second "B" are
// dropped.
const QString kLoaded = "B(1,/x/b,about b,1)|G(0,,group,0){a:/x/a:first,b:/x/b:,c:/x/c:third}"
                        "|Foo(1,/x/Foo,,0)|foo(1,/x/foo,lower,0)|Photos [2020](1,/x/photos,,0)"
                        "|Seven(1,/x/7,,0)|Letters(0,,,0){}";

} // namespace

// Each test builds its own CFavoriteManager and changes it through the calls the program uses. It
// then checks the result as a Dump() string, as the raw bytes of the saved file, or by loading
// that file into a second store, so that nothing kept in memory can hide a loss. The stores need
// no opener, since no favourite is opened here.
class TestFavoriteStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void loadFollowsTheFileRules();
    void roundTripKeepsEverything();
    void sectionsFollowTheListAndNamesStaySeparate();
    void pathsSurviveTheFile_data();
    void pathsSurviveTheFile();
    void homeAndUserFoldersAreExpanded();
    void failedSaveKeepsTheOldFile();
    void missingFileIsAnEmptyStore();
    void createEntryOverwriteRules();
    void groupChildOverwriteGoesToTheEnd();
    void managerCreateChildReturnsEitherType();
    void addGroupTab_data();
    void addGroupTab();
    void addFolderTabKeepsItsPlace();
    void removeAndLocateSearchDepthFirst();

private:
    // One folder for the whole run, which is why init() removes the file the previous test or data
    // row left in it.
    QTemporaryDir m_dir;
    QString File() const { return m_dir.filePath("KR_Favorite.ini"); }
};

void TestFavoriteStore::init()
{
    QFile::remove(File());
}

void TestFavoriteStore::loadFollowsTheFileRules()
{
    WriteFile(File(), kFixture);
    CFavoriteManager store;
    // Sections that are refused do not make the load fail; it still answers true.
    QVERIFY(store.LoadFavorites(File()));
    QCOMPARE(Dump(store), kLoaded);
}

void TestFavoriteStore::roundTripKeepsEverything()
{
    WriteFile(File(), kFixture);
    CFavoriteManager store;
    QVERIFY(store.LoadFavorites(File()));
    // Saves over the very file it was loaded from, which also rewrites the parts the load had
    // dropped.
    QVERIFY(store.SaveFavorites(File()));
    CFavoriteManager again;
    QVERIFY(again.LoadFavorites(File()));
    QCOMPARE(Dump(again), kLoaded);
    // The third child's comment under index 2, the fourth is gone for good.
    const QByteArray text = ReadFile(File());
    QVERIFY(text.contains("Comment_2=third\n"));
    // Loading stopped at the gap, so saving numbers three children 0 to 2; "e" moves neither to
    // index 3 nor back to 4.
    QVERIFY(!text.contains("Name_3"));
}

void TestFavoriteStore::sectionsFollowTheListAndNamesStaySeparate()
{
    CFavoriteManager store;
    // This name and the next differ in case alone and must still get a section each.
    store.AddEntry(1, "Foo", "/x/1", false);
    store.AddEntry(1, "foo", "/x/2", false);
    // Square brackets cannot stand in a section header, so this record gets a made-up section,
    // Favorite2, while the real name stays in its Name key.
    store.AddEntry(1, "Photos [2020]", "/x/3", false);
    // Owns the section Favorite1 by its name, so the made-up one for the record before it must
    // keep clear of that.
    store.AddEntry(1, "Favorite1", "/x/4", false);
    store.AddEntry(0, "G", QString(), false)->AddChild("c", "/x/c", false);
    QVERIFY(store.SaveFavorites(File()));
    // Compares every byte: the order of the keys, empty values written out, one blank line between
    // sections and none after the last.
    QCOMPARE(ReadFile(File()),
        QByteArray("[Foo]\nName=Foo\nType=1\nPath=/x/1\nComment=\nDefault=0\n\n"
                   "[foo]\nName=foo\nType=1\nPath=/x/2\nComment=\nDefault=0\n\n"
                   "[Favorite2]\nName=Photos [2020]\nType=1\nPath=/x/3\nComment=\nDefault=0\n\n"
                   "[Favorite1]\nName=Favorite1\nType=1\nPath=/x/4\nComment=\nDefault=0\n\n"
                   "[G]\nName=G\nType=0\nPath=\nComment=\nDefault=0\n"
                   "Name_0=c\nType_0=1\nPath_0=/x/c\nComment_0=\n"));
    CFavoriteManager again;
    QVERIFY(again.LoadFavorites(File()));
    QCOMPARE(Dump(again), Dump(store));
}

void TestFavoriteStore::pathsSurviveTheFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("comma") << "/t/a,b" << QByteArray("Path=file:///t/a%2Cb\n");
    QTest::newRow("japanese") << "/t/写真 2020" << QByteArray("Path=/t/写真 2020\n");
    QTest::newRow("line break") << "/t/a\nb" << QByteArray("Path=file:///t/a%0Ab\n");
    // The byte E9 alone is not valid UTF-8. It has to come back as that same byte, so it is
    // escaped instead of being replaced.
    QTest::newRow("not utf-8") << CShellName::FromBytes(QByteArray("/t/caf\xe9"))
                               << QByteArray("Path=file:///t/caf%E9\n");
    // Quotes keep the outer spaces, which would otherwise be lost when the line is read.
    QTest::newRow("spaces around") << " /t/x " << QByteArray("Path=\" /t/x \"\n");
    QTest::newRow("remote comma") << "sftp://h/a,b" << QByteArray("Path=sftp://h/a%2Cb\n");
}

void TestFavoriteStore::pathsSurviveTheFile()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, stored);
    CFavoriteManager store;
    store.AddEntry(1, "F", path, false);
    // A plain record after the special one shows that an odd path does not spoil what follows it,
    // here with a slash in the name too.
    store.AddEntry(1, "T/a", "/t/a", false);
    // The same path as a child goes through the numbered Path_0 key.
    store.AddEntry(0, "G", QString(), false)->AddChild("c", path, false);
    QVERIFY(store.SaveFavorites(File()));
    QVERIFY2(ReadFile(File()).contains(stored), ReadFile(File()).constData());
    CFavoriteManager again;
    QVERIFY(again.LoadFavorites(File()));
    QCOMPARE(again.Count(), 3);
    // Exact equality is asked of local paths starting with a slash; the row with outer spaces and
    // the remote one are checked by their stored line and by the comparison with the child below.
    if (path.startsWith(u'/'))
        QCOMPARE(again.At(0)->Path(), path);
    QCOMPARE(again.At(1)->Path(), QString("/t/a"));
    QCOMPARE(again.At(2)->At(0)->Path(), again.At(0)->Path());
}

void TestFavoriteStore::homeAndUserFoldersAreExpanded()
{
    // Both the files written here and the expected paths are built from this folder, so the result
    // does not depend on where HOME points.
    const QString home = QDir::homePath();
    QVERIFY(QDir(home).mkpath("Documents"));
    QVERIFY(QDir(home).mkpath("sub"));
    QVERIFY(QDir(home).mkpath(".config"));
    // One folder that exists, one that does not, and one set to the home folder itself, the usual
    // way of switching a user folder off.
    WriteFile(home + "/.config/user-dirs.dirs",
        "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_MUSIC_DIR=\"$HOME/NoMusic\"\n"
        "XDG_VIDEOS_DIR=\"$HOME/\"\n");
    // Makes sure the music folder is really absent, even if something created it earlier.
    QDir(home + "/NoMusic").removeRecursively();
    // Covers the spellings of the home folder at the start of a path. "N" has "$HOME" and "~"
    // further inside and "T" has "~other"; these must stay as they are.
    WriteFile(File(),
        "[H]\nName=H\nType=1\nPath=~\nDefault=1\n"
        "[S]\nName=S\nType=1\nPath=${HOME}/sub\n"
        "[D]\nName=D\nType=1\nPath=$XDG_DOCUMENTS_DIR\n"
        "[M]\nName=M\nType=1\nPath=$XDG_MUSIC_DIR\n"
        "[V]\nName=V\nType=1\nPath=$XDG_VIDEOS_DIR\n"
        "[W]\nName=W\nType=1\nPath=%HOME%\n"
        "[N]\nName=N\nType=1\nPath=/t/$HOME/~x\n"
        "[T]\nName=T\nType=1\nPath=~other\n");
    CFavoriteManager store;
    QVERIFY(store.LoadFavorites(File()));
    // User folders that are not there (music) or not set (videos: the home
    // folder itself) are left out.
    QCOMPARE(Dump(store),
        QString("H(1,%1,,1)|S(1,%1/sub,,0)|D(1,%1/Documents,,0)|W(1,%1,,0)|N(1,/t/$HOME/~x,,0)"
                "|T(1,~other,,0)")
            .arg(home));
}

void TestFavoriteStore::failedSaveKeepsTheOldFile()
{
    WriteFile(File(), kFixture);
    CFavoriteManager store;
    QVERIFY(store.LoadFavorites(File()));
    // Empties the store first; a save that went through would then visibly change the file.
    store.RemoveAll();
    CIniFile::SetWriteHook([](const QString &) { return false; });
    const bool saved = store.SaveFavorites(File());
    // Taken off before the checks, because a failing check returns at once and would leave saving
    // broken for later tests.
    CIniFile::SetWriteHook({});
    QVERIFY(!saved);
    QCOMPARE(ReadFile(File()), kFixture);
    // No half-written or temporary file may be left beside the old one.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"KR_Favorite.ini"});
}

void TestFavoriteStore::missingFileIsAnEmptyStore()
{
    CFavoriteManager store;
    // No file yet, as on a first start, counts as a successful load.
    QVERIFY(store.LoadFavorites(File()));
    QCOMPARE(store.Count(), 0);
    // A folder in the file's place cannot be read as one.
    QVERIFY(QDir(m_dir.path()).mkdir("KR_Favorite.ini"));
    QVERIFY(!store.SaveFavorites(File()));
    // init() uses QFile::remove(), which does not remove a folder, so this has to go before the
    // next test.
    QVERIFY(QDir(m_dir.path()).rmdir("KR_Favorite.ini"));
}

void TestFavoriteStore::createEntryOverwriteRules()
{
    CFavoriteManager store;
    QVERIFY(store.CreateEntry(1, "X", false));
    CFavoriteData *group = store.CreateEntry(0, "G", false);
    group->AddChild("a", "/a", false);
    store.CreateEntry(1, "Y", false);
    // Without permission to overwrite, a name already taken gives null and leaves the store alone.
    QVERIFY(!store.CreateEntry(1, "X", false));
    // Types other than 0 and 1 are refused, even for a free name.
    QVERIFY(!store.CreateEntry(2, "Z", false));
    // Same type: the record itself, children kept.
    QCOMPARE(store.CreateEntry(0, "G", true), group);
    QCOMPARE(group->Count(), 1);
    // Another type: replaced at the end.
    CFavoriteData *replaced = store.CreateEntry(0, "X", true);
    // "X" was a folder in first place. Its type cannot change in place, so it is removed and a new
    // group is appended: X G Y becomes G Y X.
    QCOMPARE(replaced->GetType(), 0);
    QCOMPARE(Dump(store), QString("G(0,,,0){a:/a:}|Y(1,,,0)|X(0,,,0){}"));
    // The replacement has to be tied to the store just as a first record is.
    QCOMPARE(replaced->Manager(), &store);
}

void TestFavoriteStore::groupChildOverwriteGoesToTheEnd()
{
    CFavoriteGroupData group;
    group.AddChild("a", "/a", false);
    group.AddChild("b", "/b", false);
    QVERIFY(!group.AddChild("a", "/a2", false));
    // Unlike CreateEntry() with the same type, overwriting a child removes and appends it: a, b
    // becomes b, a.
    QVERIFY(group.AddChild("a", "/a2", true));
    QCOMPARE(group.At(0)->Name(), QString("b"));
    QCOMPARE(group.At(1)->Path(), QString("/a2"));
    // A group accepts children through AddChild(), not through CreateEntry().
    QVERIFY(!group.CreateEntry(1, "x", false));
    CFavoriteFolderData folder;
    // A folder record takes no children, whatever the overwrite flag says.
    QVERIFY(!folder.AddChild("x", "/x", true));
}

void TestFavoriteStore::managerCreateChildReturnsEitherType()
{
    CFavoriteManager store;
    CFavoriteData *folder = store.AddEntry(1, "F", "/f", false);
    QVERIFY(!store.CreateChild("F", false));
    // Returns the folder already there instead of a group, so callers must look at GetType()
    // before they add children.
    QCOMPARE(store.CreateChild("F", true), folder);
    QCOMPARE(store.CreateChild("G", false)->GetType(), 0);
}

void TestFavoriteStore::addGroupTab_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("after");
    // The group keeps its place; a tab of a child's name replaces it at the end.
    QTest::newRow("ok") << QMessageBox::Ok << "X(1,/x,,0)|G(0,,,0){b:/b:,a:/new:,c:/c:}|Y(1,/y,,0)";
    // Refusing the question must leave every child and its order as it was.
    QTest::newRow("cancel") << QMessageBox::Cancel << "X(1,/x,,0)|G(0,,,0){a:/a:,b:/b:}|Y(1,/y,,0)";
}

void TestFavoriteStore::addGroupTab()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, after);
    CMessageRecorder messages;
    messages.Answer(answer);
    CFavoriteManager store;
    store.AddEntry(1, "X", "/x", false);
    CFavoriteData *group = store.AddEntry(0, "G", QString(), false);
    group->AddChild("a", "/a", false);
    group->AddChild("b", "/b", false);
    store.AddEntry(1, "Y", "/y", false);
    // With Ok, "a" is taken out and appended with its new path and "c" follows it: a, b becomes b,
    // a, c, while "G" stays between "X" and "Y".
    const bool changed = store.AddGroupTabToFavorites("G", {{"a", "/new"}, {"c", "/c"}}, nullptr);
    QCOMPARE(changed, answer == QMessageBox::Ok);
    // One question for the whole group; the clash of the child "a" brings no second one.
    QCOMPARE(messages.Texts(), QStringList{CFavoriteManager::OverwriteQuestion});
    QCOMPARE(Dump(store), after);

    // A folder of the group's name gives way to a group at the end.
    messages.Answer(QMessageBox::Ok);
    QVERIFY(store.AddGroupTabToFavorites("X", {{"t", "/t"}}, nullptr));
    QCOMPARE(store.At(store.Count() - 1)->Name(), QString("X"));
    QCOMPARE(store.At(store.Count() - 1)->GetType(), 0);
    // The old folder's path must not survive in the group that replaces it.
    QVERIFY(store.FindByName("X")->Path().isEmpty());
}

void TestFavoriteStore::addFolderTabKeepsItsPlace()
{
    CMessageRecorder messages;
    CFavoriteManager store;
    store.AddEntry(1, "A", "/a", false);
    store.AddEntry(1, "B", "/b", false);
    QVERIFY(store.AddFolderTabToFavorites("C", "/c", nullptr));
    // A free name is added without asking.
    QVERIFY(messages.Texts().isEmpty());
    messages.Answer(QMessageBox::Ok);
    // Unlike a child of a group, a top-level folder gets its new path where it stands, so "A"
    // stays first.
    QVERIFY(store.AddFolderTabToFavorites("A", "/a2", nullptr));
    QCOMPARE(Dump(store), QString("A(1,/a2,,0)|B(1,/b,,0)|C(1,/c,,0)"));
    messages.Answer(QMessageBox::Cancel);
    QVERIFY(!store.AddFolderTabToFavorites("B", "/b2", nullptr));
    QCOMPARE(store.At(1)->Path(), QString("/b"));
    // A name with a line break enters as one line.
    QVERIFY(store.AddFolderTabToFavorites("two\nlines", "/d", nullptr));
    QCOMPARE(store.At(3)->Name(), QString("two lines"));
}

void TestFavoriteStore::removeAndLocateSearchDepthFirst()
{
    CFavoriteManager store;
    CFavoriteData *g = store.AddEntry(0, "G", QString(), false);
    CFavoriteData *a = g->AddChild("a", "/a", false);
    CFavoriteData *b = g->AddChild("b", "/b", false);
    CFavoriteData *f = store.AddEntry(1, "F", "/f", false);
    // Finds a record inside a group and gives the list that holds it directly, with the index in
    // that list.
    const CFavoriteManager::Location where = CFavoriteManager::LocateRecord(store, b);
    QCOMPARE(where.list, g);
    QCOMPARE(where.index, 1);
    QCOMPARE(CFavoriteManager::LocateRecord(store, f).index, 1);
    // Ownership passes to the caller. The record keeps its address but no longer knows a parent or
    // a manager.
    std::unique_ptr<CFavoriteData> taken = CFavoriteManager::TakeRecord(store, a);
    QCOMPARE(taken.get(), a);
    QVERIFY(!taken->Parent());
    QVERIFY(!taken->Manager());
    QCOMPARE(g->Count(), 1);
    // Removing the group also destroys "b", which it still held.
    QVERIFY(CFavoriteManager::RemoveRecord(store, g));
    // "a" is kept alive by "taken", so its pointer is still good to look up; it is simply not in
    // the store any more.
    QVERIFY(!CFavoriteManager::RemoveRecord(store, a));
    QCOMPARE(Dump(store), QString("F(1,/f,,0)"));
}

QTEST_MAIN(TestFavoriteStore)
#include "tst_favoritestore.moc"
