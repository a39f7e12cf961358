/*
 * Runs the icon dialog and its icon list against a real folder on disk, rebuilt by init for each
 * test and each data row. A test usually writes the stored places with StorePlaces, builds a
 * dialog that reads them, drives it through its controls, and closes it. StoredPlaces then shows
 * what the dialog wrote back. Places and Items flatten the two lists into strings so that one
 * comparison covers content and order. The settings must be written before the dialog is
 * constructed, and read after it has been rejected or accepted.
 */
#include "panes/CIconDlg.h"
#include "panes/CIconListCtrl.h"
#include "platform/CIniFile.h"
#include "platform/CSettingsLocation.h"
#include "support/CIconFixtures.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// The icon dialog over a temporary program folder holding a.ico, B.ICO,
// three.ico (its second image corrupt), readme, shell.dll and icons/c.ico.
class TestIconDlg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void iconList_data();
    void iconList();
    void opensWithStoredPlacesChecked();
    void missingKeyGivesEmptyListAndCancelStoresEmptyValue();
    void chosenFilesAndFolders_data();
    void chosenFilesAndFolders();
    void results_data();
    void results();
    void refreshTakesCheckedPlacesAndSizeKeepsTheLastOnes();
    void removeSelectsTheNextPlace();
    void placeWithCommaSurvives();
    void controlsFollowTheirAnchors();

private:
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    void StorePlaces(const QByteArray &value);
    QString StoredPlaces() const;
    static QStringList Items(const CIconListCtrl *list);
    static QStringList Places(const CIconDlg &dialog, bool checkedOnly = false);
    // Relies on Path() ending with a slash, since the name is appended directly.
    QString P(const QString &name) const { return m_program->Path() + name; }
};

void TestIconDlg::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    // StorePlaces opens a file in the settings folder, and QFile does not create missing folders,
    // so the folder has to be prepared first.
    QVERIFY(CSettingsLocation::PrepareSettingsFolder() != CSettingsLocation::PrepareResult::Failed);
    QVERIFY(QDir(m_program->Path()).mkpath(QStringLiteral("icons")));
    m_program->WriteFile(QStringLiteral("a.ico"), CIconFixtures::Png(16));
    m_program->WriteFile(QStringLiteral("B.ICO"), CIconFixtures::Png(32));
    m_program->WriteFile(QStringLiteral("three.ico"), CIconFixtures::IcoWithCorruptSecond());
    m_program->WriteFile(QStringLiteral("readme"), "text");
    // The bytes are the same image as in a.ico, so when the "dll" row expects no items, unreadable
    // content cannot be the reason.
    m_program->WriteFile(QStringLiteral("shell.dll"), CIconFixtures::Png(16));
    m_program->WriteFile(QStringLiteral("icons/c.ico"), CIconFixtures::Png(16));
}

void TestIconDlg::cleanup()
{
    // Torn down in the reverse order of init, so the program folder outlasts the message recorder.
    m_messages.reset();
    m_program.reset();
}

void TestIconDlg::StorePlaces(const QByteArray &value)
{
    // Truncate drops whatever the settings file held, so afterwards IconFiles is its sole key.
    // StorePlaces("a,b,c") leaves "[Icon]" followed by "IconFiles=a,b,c". The QFile is closed on
    // return, so a dialog built next sees the full text.
    QFile file(m_program->SettingsFolder() + QStringLiteral("Kestrune.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Icon]\nIconFiles=" + value + "\n");
}

QString TestIconDlg::StoredPlaces() const
{
    bool found = false;
    const QString value
        = CIniFile(m_program->SettingsFolder() + QStringLiteral("Kestrune.ini"))
              .Value(QStringLiteral("Icon"), QStringLiteral("IconFiles"), QString(), &found);
    // QCOMPARE treats a null and an empty QString as equal, so a missing key needs a text of its
    // own to be told apart from a key stored with an empty value.
    return found ? value : QStringLiteral("<none>");
}

QStringList TestIconDlg::Items(const CIconListCtrl *list)
{
    QStringList items;
    // Builds one "file#index" string per row in list order, for example "three.ico#2" for the
    // third image of three.ico.
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->data(CIconListCtrl::FileRole).toString() + u'#'
            + list->item(i)->data(CIconListCtrl::IndexRole).toString());
    return items;
}

QStringList TestIconDlg::Places(const CIconDlg &dialog, bool checkedOnly)
{
    QStringList places;
    for (int i = 0; i < dialog.Places()->count(); ++i) {
        const QListWidgetItem *item = dialog.Places()->item(i);
        // With checkedOnly false the check state is ignored and all rows are returned, in the
        // order the list shows them.
        if (!checkedOnly || item->checkState() == Qt::Checked)
            places.append(item->text());
    }
    return places;
}

void TestIconDlg::iconList_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("items"); // file#index; "@" = program folder
    // An empty source stands for the program folder itself. The folder gives its icon files in an
    // order that ignores case, and a single entry for three.ico. The readme, the dll and the icon
    // inside icons/ stay out.
    QTest::newRow("program folder as \"\"")
        << QStringList{QString()} << QStringList{"@a.ico#0", "@B.ICO#0", "@three.ico#0"};
    QTest::newRow("relative folder") << QStringList{"icons"} << QStringList{"@icons/c.ico#0"};
    QTest::newRow("absolute folder") << QStringList{"@icons"} << QStringList{"@icons/c.ico#0"};
    // A file named directly lists its images one by one, unlike a file found through a folder. The
    // corrupt image is skipped but still counts, so the last one keeps index 2.
    QTest::newRow("three images, second corrupt")
        << QStringList{"three.ico"} << QStringList{"three.ico#0", "three.ico#2"};
    QTest::newRow("dll") << QStringList{"shell.dll"} << QStringList{};
    QTest::newRow("missing path") << QStringList{"nowhere/x.ico"} << QStringList{};
    // The result follows the order of the sources and is not sorted across them: the folder's
    // c.ico stays ahead of a.ico. The readme is an existing file that adds nothing.
    QTest::newRow("sources in their order")
        << QStringList{"icons", "@a.ico", "readme"} << QStringList{"@icons/c.ico#0", "@a.ico#0"};
}

void TestIconDlg::iconList()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, items);
    // Rows are built by a static function before any program folder exists, so the real path is
    // put in here. Items of a source named relatively, such as "three.ico#0", have no "@" because
    // they keep the relative name.
    for (QString &s : sources)
        s.replace(u'@', m_program->Path());
    for (QString &s : items)
        s.replace(u'@', m_program->Path());
    CIconListCtrl list;
    list.SetSources(sources);
    list.Fill();
    QCOMPARE(Items(&list), items);
    QCOMPARE(list.viewMode(), QListView::IconMode);
    // The grid cell is the icon size plus 15 in both directions, so 32 by 32 icons sit in cells of
    // 47 by 47.
    QCOMPARE(list.gridSize(), list.iconSize() + QSize(15, 15));
}

void TestIconDlg::opensWithStoredPlacesChecked()
{
    StorePlaces("three.ico,icons,Zeta,alpha");
    CIconDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("アイコン"));
    // Sorted without regard to case, all checked.
    QCOMPARE(Places(dialog, true), QStringList({"alpha", "icons", "three.ico", "Zeta"}));
    // The icon list keeps the stored order while the list of places is sorted, so the images of
    // three.ico come before the one in icons. Zeta and alpha do not exist and add no items, but
    // they remain as sources.
    QCOMPARE(dialog.IconList()->Sources(), QStringList({"three.ico", "icons", "Zeta", "alpha"}));
    QCOMPARE(Items(dialog.IconList()),
        QStringList({"three.ico#0", "three.ico#2", P(QStringLiteral("icons/c.ico#0"))}));
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("1063"))->isChecked());
    // A checked 1065 goes with 32 by 32 icons; clicking it off gives 16 by 16, as the refresh test
    // shows.
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("1065"))->isChecked());
    QCOMPARE(dialog.IconList()->iconSize(), QSize(32, 32));
}

void TestIconDlg::missingKeyGivesEmptyListAndCancelStoresEmptyValue()
{
    {
        CIconDlg dialog;
        QCOMPARE(dialog.Places()->count(), 0);
        QCOMPARE(dialog.IconList()->count(), 0);
        dialog.reject();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(StoredPlaces(), QString());
}

void TestIconDlg::chosenFilesAndFolders_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("places"); // "@" = program folder
    QTest::newRow("the same file twice")
        << QStringList{"@a.ico", "@a.ico"} << QStringList{} << QStringList{"@a.ico"};
    QTest::newRow("another letter case is another file")
        << QStringList{"@a.ico", "@A.ico"} << QStringList{} << QStringList{"@a.ico", "@A.ico"};
    // A lone "@" is handled specially by the test, which passes the program folder without its
    // closing slash.
    QTest::newRow("the program folder becomes empty")
        << QStringList{} << QStringList{"@"} << QStringList{""};
    // The two spellings, with and without the closing slash, end up as one place.
    QTest::newRow("a sub-folder becomes relative")
        << QStringList{} << QStringList{"@icons", "@icons/"} << QStringList{"icons"};
    // Only a leading program folder is taken off.
    QTest::newRow("program folder inside another path")
        << QStringList{} << QStringList{"/other@icons"} << QStringList{"/other@icons"};
}

void TestIconDlg::chosenFilesAndFolders()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, places);
    // Takes the list by value, so the fetched row stays unexpanded and can be used again. With a
    // program folder of /tmp/p/, "/other@icons" becomes "/other/tmp/p/icons", which contains the
    // program folder but does not begin with it.
    const auto expand = [this](QStringList list) {
        for (QString &s : list)
            s.replace(u'@', m_program->Path());
        return list;
    };
    QString folderPath = m_program->Path();
    // Takes off the closing slash, giving the program folder as a plain folder path.
    folderPath.chop(1);
    {
        CIconDlg dialog;
        for (const QString &file : expand(files))
            dialog.AddChosenFile(file);
        for (QString folder : folders)
            dialog.AddChosenFolder(folder == u"@" ? folderPath : expand({folder}).first());
        QCOMPARE(Places(dialog), expand(places));
        // Chosen places wait unchecked for "更新".
        QCOMPARE(Places(dialog, true), QStringList());
        QCOMPARE(dialog.IconList()->count(), 0);
        // One message per chosen file, with its path as the text. A file chosen twice is reported
        // twice even though it is listed once, and folders give no message.
        QCOMPARE(m_messages->Texts(), expand(files));
        dialog.reject();
    }
    // Every place is stored; an empty first one vanishes in the list value.
    QStringList stored = expand(places);
    stored.removeAll(QString());
    QCOMPARE(StoredPlaces(), stored.join(u','));
}

void TestIconDlg::results_data()
{
    QTest::addColumn<int>("select"); // row of the icon list, -1 none
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("index");
    // Rows: three.ico#0, three.ico#2, then the program folder's a.ico, B.ICO, three.ico.
    QTest::newRow("OK inside the program folder is relative")
        << 3 << true << QStringLiteral("B.ICO") << QStringLiteral("0");
    QTest::newRow("OK on a second index")
        << 1 << true << QStringLiteral("three.ico") << QStringLiteral("2");
    QTest::newRow("OK without a selection") << -1 << true << QString() << QString();
    QTest::newRow("cancel after a selection") << 1 << false << QString() << QString();
}

void TestIconDlg::results()
{
    QFETCH(int, select);
    QFETCH(bool, accept);
    QFETCH(QString, file);
    QFETCH(QString, index);
    // The path is stored with its closing slash, and the comparison at the end expects that slash
    // to be kept.
    StorePlaces(QByteArray("three.ico,") + m_program->Path().toUtf8());
    CIconDlg dialog;
    QCOMPARE(dialog.IconList()->count(), 5);
    // A select of -1 leaves the list without a selection, for which OK gives an empty file and an
    // empty index.
    if (select >= 0)
        dialog.IconList()->item(select)->setSelected(true);
    dialog.findChild<QPushButton *>(accept ? QStringLiteral("1") : QStringLiteral("2"))->click();
    QCOMPARE(dialog.result(), int(accept ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(dialog.ResultFile(), file);
    QCOMPARE(dialog.ResultIndex(), index);
    // The places are written back after OK and after cancel alike, in the sorted order of the
    // place list: the path begins with a slash and so comes before "three.ico", although it was
    // stored second.
    QCOMPARE(StoredPlaces(), m_program->Path() + QStringLiteral(",three.ico"));
}

void TestIconDlg::refreshTakesCheckedPlacesAndSizeKeepsTheLastOnes()
{
    StorePlaces("three.ico,icons");
    CIconDlg dialog;
    auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("1063"));
    all->click(); // uncheck all: the list is not filled again
    QCOMPARE(Places(dialog, true), QStringList());
    QCOMPARE(dialog.IconList()->count(), 3);
    dialog.Places()->item(0)->setCheckState(Qt::Checked); // icons
    // The size box fills from the sources of the last fill.
    dialog.findChild<QCheckBox *>(QStringLiteral("1065"))->click();
    QCOMPARE(dialog.IconList()->iconSize(), QSize(16, 16));
    // Still 3, two images of three.ico and one of icons, although just icons is checked by now.
    QCOMPARE(dialog.IconList()->count(), 3);
    // This button makes the checked places the new sources. The icon size set before it stays at
    // 16.
    dialog.findChild<QPushButton *>(QStringLiteral("1032"))->click();
    QCOMPARE(dialog.IconList()->Sources(), QStringList({"icons"}));
    QCOMPARE(Items(dialog.IconList()), QStringList({P(QStringLiteral("icons/c.ico#0"))}));
    QCOMPARE(dialog.IconList()->iconSize(), QSize(16, 16));
}

void TestIconDlg::removeSelectsTheNextPlace()
{
    StorePlaces("a,b,c");
    CIconDlg dialog;
    auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("1062"));
    remove->click(); // nothing selected: nothing goes
    QCOMPARE(Places(dialog), QStringList({"a", "b", "c"}));
    dialog.Places()->setCurrentRow(1);
    remove->click();
    QCOMPARE(Places(dialog), QStringList({"a", "c"}));
    // With b gone from row 1, c moves up into that row and becomes current, so a second click
    // removes c without a new selection.
    QCOMPARE(dialog.Places()->currentItem()->text(), QStringLiteral("c"));
    remove->click();
    QCOMPARE(Places(dialog), QStringList({"a"}));
    // c was the last row, so there is no next place and the current row falls back to the one
    // before.
    QCOMPARE(dialog.Places()->currentItem()->text(), QStringLiteral("a"));
}

void TestIconDlg::placeWithCommaSurvives()
{
    QVERIFY(QDir(m_program->Path()).mkpath(QStringLiteral("a,b")));
    m_program->WriteFile(QStringLiteral("a,b/d.ico"), CIconFixtures::Png(16));
    {
        CIconDlg dialog;
        dialog.AddChosenFolder(P(QStringLiteral("a,b")));
        dialog.AddChosenFolder(QStringLiteral("/x,y"));
        dialog.reject();
    }
    const QString stored = StoredPlaces();
    // Written plainly, two places with a comma each would give three commas. A single one, the
    // separator, shows that commas inside names are stored in another form, which the next dialog
    // turns back.
    QCOMPARE(stored.count(u','), 1);
    CIconDlg dialog;
    // An absolute path is expected for "a,b", whereas a sub-folder without a comma, such as icons,
    // becomes relative.
    QCOMPARE(Places(dialog, true), QStringList({P(QStringLiteral("a,b")), "/x,y"}));
    QCOMPARE(Items(dialog.IconList()), QStringList({P(QStringLiteral("a,b/d.ico#0"))}));
}

void TestIconDlg::controlsFollowTheirAnchors()
{
    CIconDlg dialog;
    dialog.show();
    // The geometries are read once the window is exposed, so they are those of the dialog at its
    // first size.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.IconList();
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("1"));
    auto *large = dialog.findChild<QCheckBox *>(QStringLiteral("1065"));
    const QRect listBefore = list->geometry();
    const QRect okBefore = ok->geometry();
    const QRect largeBefore = large->geometry();
    dialog.resize(dialog.size() + QSize(100, 60));
    // 860 by 540 after adding 100 by 60 also fixes the first size at 760 by 480. The icon list
    // grows by the full difference, OK moves with the lower right corner, and the size box moves
    // down but keeps its distance from the left.
    QTRY_COMPARE(dialog.size(), QSize(860, 540));
    QCOMPARE(list->geometry(), listBefore.adjusted(0, 0, 100, 60));
    QCOMPARE(ok->geometry(), okBefore.translated(100, 60));
    QCOMPARE(large->geometry(), largeBefore.translated(0, 60));
    // No minimum size: smaller than its first size, controls overlap.
    dialog.resize(300, 200);
    QTRY_COMPARE(dialog.size(), QSize(300, 200));
    // OK follows the right edge leftwards while the size box stays at the left, so at a width of
    // 300 they meet.
    QVERIFY(ok->geometry().intersects(large->geometry()));
}

QTEST_MAIN(TestIconDlg)
#include "tst_icondlg.moc"
