/*
 * Checks CKeyCommandPropPage, where key bindings are listed, added, changed and deleted, and the
 * command list editor inside it. The page works on the frame's own CKeyCommandManager, which the
 * tests reach through Store. Bind puts bindings there before a page is made, and Fill types into
 * the page's fields. After a button click the tests compare StoreRows, in key order, with
 * ListRows, in the order shown, because the two orders may differ and both have to be right.
 */
#include "app/CFrameCommands.h"
#include "app/CMainFrame.h"
#include "commands/CCommandCandidateListCtrl.h"
#include "commands/CCommandListEditor.h"
#include "commands/CKeyCommandManager.h"
#include "commands/CKeyCommandPropPage.h"
#include "commands/CKeyMapEdit.h"
#include "shellkit/CAutoCompleteComboBox.h"
#include "shellkit/CZEdit.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTestProgramFolder.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using KeyPress = QPair<int, int>;
// A KeyPress has the key first and its modifiers second, both as plain ints. The declaration lets
// QTest keep a list of them in a QVariant, which the data columns are built on.
Q_DECLARE_METATYPE(QList<KeyPress>)

class TestKeyCommandPropPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void capture_data();
    void capture();
    void listShowsEveryBinding();
    void selectingShowsTheBinding();
    void addNeedsEveryField_data();
    void addNeedsEveryField();
    void addAppendsARow();
    void replaceMovesToTheNewKey();
    void deleteLastSelectsThePrevious();
    void deleteAfterSortingRemovesTheSelectedBinding();
    void refusedTexts();
    void commandListButtons();
    void candidates();

private:
    // Writes to the store directly and not through a page. The tests call it before they make the
    // page, which reads the bindings when it is made.
    void Bind(const QString &key, const QString &name, const QStringList &commands);
    // Changes the fields of the page and nothing in the store; a button click has to follow.
    void Fill(CKeyCommandPropPage &page, const QString &key, const QString &name,
        const QStringList &commands);
    // "key/name/commands" of every binding in the store, in key order.
    QStringList StoreRows() const;
    static QStringList ListRows(const QTreeWidget *list);
    // Returns the frame's own store, so it must not be called before init has made the frame.
    CKeyCommandManager &Store() const { return m_frame->Commands().KeyCommands(); }

    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
};

void TestKeyCommandPropPage::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
    // Drops any bindings the new frame came with, so the tests can compare the whole store with
    // what they put in.
    Store().RemoveAll();
}

void TestKeyCommandPropPage::cleanup()
{
    m_frame.reset();
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

void TestKeyCommandPropPage::Bind(
    const QString &key, const QString &name, const QStringList &commands)
{
    // A key that is already bound gets its existing array back, so two calls with "Ctrl+W" give
    // one key with two bindings. Commands() returns a reference, and assigning to it fills the
    // binding in the store.
    Store().AddKeyCommand(Store().FindOrAddKeyArray(key), name)->Commands() = commands;
}

void TestKeyCommandPropPage::Fill(
    CKeyCommandPropPage &page, const QString &key, const QString &name, const QStringList &commands)
{
    page.KeyField()->setText(key);
    page.NameField()->setText(name);
    page.CommandEditor()->SetCommands(commands);
}

// Joins the commands with a comma, unlike the page's list, which puts two spaces between them. A
// binding with two commands reads "Ctrl+W/二つ/View:Copy,View:Paste" here.
QStringList TestKeyCommandPropPage::StoreRows() const
{
    QStringList rows;
    for (const QString &key : Store().Keys()) {
        // The key comes from the store itself, so an array is expected and the pointer is not
        // checked.
        const CKeyCommandArray *array = Store().FindKeyArray(key);
        for (int i = 0; i < array->GetSize(); ++i)
            rows.append(key + u'/' + array->GetAt(i)->Name() + u'/'
                + array->GetAt(i)->Commands().join(u','));
    }
    return rows;
}

// Follows the rows as they stand in the list, so the result changes when the list is sorted.
QStringList TestKeyCommandPropPage::ListRows(const QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        rows.append(row->text(0) + u'/' + row->text(1) + u'/' + row->text(2));
    }
    return rows;
}

void TestKeyCommandPropPage::capture_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QList<KeyPress>>("keys");
    QTest::addColumn<QString>("field");
    const KeyPress ctrlW{Qt::Key_W, Qt::ControlModifier};
    const KeyPress up{Qt::Key_Up, 0};
    const KeyPress down{Qt::Key_Down, 0};
    const KeyPress left{Qt::Key_Left, 0};
    // The keypad flag must leave no trace in the text: the field shows a plain "+".
    const KeyPress plus{Qt::Key_Plus, Qt::KeypadModifier};
    const KeyPress ctrlPlus{Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier};
    const KeyPress ctrl{Qt::Key_Control, 0};
    // With replacing off, the key's own text is added to the field and Ctrl is left out.
    QTest::newRow("off Ctrl+W") << false << QList<KeyPress>{ctrlW} << "W";
    QTest::newRow("on Ctrl+W") << true << QList<KeyPress>{ctrlW} << "Ctrl+W";
    // The same three keys show the difference: with replacing off they pile up as "↑↓←", with it
    // on each takes the place of the one before and "←" is left.
    QTest::newRow("off arrows") << false << QList<KeyPress>{up, down, left} << "↑↓←";
    QTest::newRow("on arrows") << true << QList<KeyPress>{up, down, left} << "←";
    QTest::newRow("off +") << false << QList<KeyPress>{plus} << "+";
    QTest::newRow("on +") << true << QList<KeyPress>{plus} << "+";
    QTest::newRow("off Ctrl++") << false << QList<KeyPress>{ctrlPlus} << "+";
    // The first plus sign joins the parts and the second is the key itself.
    QTest::newRow("on Ctrl++") << true << QList<KeyPress>{ctrlPlus} << "Ctrl++";
    QTest::newRow("off Ctrl alone") << false << QList<KeyPress>{ctrl} << "";
    // A modifier pressed alone gives the beginning of a shortcut when replacing is on, and nothing
    // when it is off.
    QTest::newRow("on Ctrl alone") << true << QList<KeyPress>{ctrl} << "Ctrl+";
}

void TestKeyCommandPropPage::capture()
{
    QFETCH(bool, replace);
    QFETCH(QList<KeyPress>, keys);
    QFETCH(QString, field);
    CKeyCommandPropPage page;
    page.show();
    // The capture box can hold the keyboard focus only in an active window, so the test waits for
    // that before it calls setFocus.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    page.ReplaceKey()->setChecked(replace);
    page.CaptureBox()->setFocus();
    for (const KeyPress &key : keys)
        QTest::keyClick(page.CaptureBox(), Qt::Key(key.first), Qt::KeyboardModifiers(key.second));
    QCOMPARE(page.KeyField()->text(), field);
}

void TestKeyCommandPropPage::listShowsEveryBinding()
{
    Bind(QStringLiteral("Ctrl+W"), QStringLiteral("閉じる"), {QStringLiteral("FolderTab:Close")});
    Bind(QStringLiteral("Ctrl+W"), QStringLiteral("二つ"),
        {QStringLiteral("View:Copy"), QStringLiteral("View:Paste")});
    Bind(QStringLiteral("↑↓"), QStringLiteral("更新"), {QStringLiteral("View:Refresh")});
    CKeyCommandPropPage page;
    QCOMPARE(page.BindingList()->headerItem()->text(0), QStringLiteral("ショートカットキー"));
    // One row per binding, not per key: Ctrl+W has two rows, in the order they were bound.
    QCOMPARE(ListRows(page.BindingList()),
        (QStringList{QStringLiteral("Ctrl+W/閉じる/FolderTab:Close"),
            QStringLiteral("Ctrl+W/二つ/View:Copy  View:Paste"),
            QStringLiteral("↑↓/更新/View:Refresh")}));
}

void TestKeyCommandPropPage::selectingShowsTheBinding()
{
    Bind(QStringLiteral("F5"), QStringLiteral("更新"),
        {QStringLiteral("View:Refresh"), QStringLiteral("View:Copy")});
    CKeyCommandPropPage page;
    // Selecting a row is enough to fill the key, the name and the command editor; no button is
    // needed.
    page.BindingList()->setCurrentItem(page.BindingList()->topLevelItem(0));
    QCOMPARE(page.KeyField()->text(), QStringLiteral("F5"));
    QCOMPARE(page.NameField()->text(), QStringLiteral("更新"));
    QCOMPARE(page.CommandEditor()->Commands(),
        (QStringList{QStringLiteral("View:Refresh"), QStringLiteral("View:Copy")}));
}

void TestKeyCommandPropPage::addNeedsEveryField_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("no key") << ""
                            << "n" << QStringList{QStringLiteral("View:Copy")};
    QTest::newRow("no name") << "F5"
                             << "" << QStringList{QStringLiteral("View:Copy")};
    QTest::newRow("no commands") << "F5"
                                 << "n" << QStringList{};
    // Empty and blank entries do not count as commands, so a list made up of them is refused like
    // an empty one.
    QTest::newRow("blank commands") << "F5"
                                    << "n" << QStringList{QString(), QStringLiteral("  ")};
}

void TestKeyCommandPropPage::addNeedsEveryField()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QStringList, commands);
    CKeyCommandPropPage page;
    Fill(page, key, name, commands);
    page.Button(QStringLiteral("追加"))->click();
    // Both are checked, as a refused binding must appear neither in the list nor in the store.
    QCOMPARE(page.BindingList()->topLevelItemCount(), 0);
    QVERIFY(StoreRows().isEmpty());
}

void TestKeyCommandPropPage::addAppendsARow()
{
    Bind(QStringLiteral("F5"), QStringLiteral("更新"), {QStringLiteral("View:Refresh")});
    CKeyCommandPropPage page;
    // The empty first command must be dropped while the real one after it is kept.
    Fill(page, QStringLiteral("Ctrl+J"), QStringLiteral("右"),
        {QString(), QStringLiteral("FolderTab:ActivateRight")});
    page.Button(QStringLiteral("追加"))->click();
    // The store gives keys in sorted order, so Ctrl+J comes before F5, though it was added later.
    // The page's list puts the new row last.
    QCOMPARE(StoreRows(),
        (QStringList{QStringLiteral("Ctrl+J/右/FolderTab:ActivateRight"),
            QStringLiteral("F5/更新/View:Refresh")}));
    QCOMPARE(
        ListRows(page.BindingList()).last(), QStringLiteral("Ctrl+J/右/FolderTab:ActivateRight"));
    QVERIFY(Store().IsBound(QStringLiteral("Ctrl+J")));
}

void TestKeyCommandPropPage::replaceMovesToTheNewKey()
{
    Bind(QStringLiteral("A"), QStringLiteral("one"), {QStringLiteral("c1")});
    Bind(QStringLiteral("B"), QStringLiteral("two"), {QStringLiteral("c2")});
    Bind(QStringLiteral("B"), QStringLiteral("three"), {QStringLiteral("c3")});
    CKeyCommandPropPage page;
    QTreeWidget *list = page.BindingList();
    // Row 1 is "B/two". The key B has a second binding, which must stay where it is when this one
    // moves away.
    list->setCurrentItem(list->topLevelItem(1));
    page.KeyField()->setText(QStringLiteral("C"));
    page.NameField()->setText(QStringLiteral("moved"));
    page.Button(QStringLiteral("更新"))->click();
    // The binding leaves B and turns up under the new key C. Its command is still c2, because
    // selecting the row loaded it into the editor and nothing changed it there.
    QCOMPARE(StoreRows(),
        (QStringList{QStringLiteral("A/one/c1"), QStringLiteral("B/three/c3"),
            QStringLiteral("C/moved/c2")}));
    // The row keeps its place and is selected.
    QCOMPARE(ListRows(list),
        (QStringList{QStringLiteral("A/one/c1"), QStringLiteral("C/moved/c2"),
            QStringLiteral("B/three/c3")}));
    QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), 1);
    // The row must lead to the binding at its new key, or a later edit or deletion would work on
    // the wrong one.
    QCOMPARE(page.BindingOf(list->currentItem())->Name(), QStringLiteral("moved"));
}

void TestKeyCommandPropPage::deleteLastSelectsThePrevious()
{
    Bind(QStringLiteral("A"), QStringLiteral("one"), {QStringLiteral("c1")});
    Bind(QStringLiteral("B"), QStringLiteral("two"), {QStringLiteral("c2")});
    Bind(QStringLiteral("C"), QStringLiteral("three"), {QStringLiteral("c3")});
    CKeyCommandPropPage page;
    QTreeWidget *list = page.BindingList();
    list->setCurrentItem(list->topLevelItem(2));
    page.Button(QStringLiteral("削除"))->click();
    QCOMPARE(StoreRows(), (QStringList{QStringLiteral("A/one/c1"), QStringLiteral("B/two/c2")}));
    // With the last row gone there is no next one, so the selection goes from index 2 back to
    // index 1.
    QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), 1);
    // The test selects nothing between these clicks. They empty the list only because each
    // deletion leaves another row selected.
    page.Button(QStringLiteral("削除"))->click();
    page.Button(QStringLiteral("削除"))->click();
    QVERIFY(StoreRows().isEmpty());
    QCOMPARE(list->topLevelItemCount(), 0);
    // Nothing selected: nothing to delete.
    page.Button(QStringLiteral("削除"))->click();
}

// Sorts by name so that the list and the store disagree on the order. A deletion that used the row
// number as a place in the store would remove the wrong binding.
void TestKeyCommandPropPage::deleteAfterSortingRemovesTheSelectedBinding()
{
    Bind(QStringLiteral("A"), QStringLiteral("zeta"), {QStringLiteral("c1")});
    Bind(QStringLiteral("B"), QStringLiteral("alpha"), {QStringLiteral("c2")});
    Bind(QStringLiteral("C"), QStringLiteral("mid"), {QStringLiteral("c3")});
    CKeyCommandPropPage page;
    QTreeWidget *list = page.BindingList();
    page.SortBy(1);
    QCOMPARE(ListRows(list),
        (QStringList{QStringLiteral("B/alpha/c2"), QStringLiteral("C/mid/c3"),
            QStringLiteral("A/zeta/c1")}));
    // The same column again turns the order round, and the third call below turns it back to
    // ascending.
    page.SortBy(1);
    QCOMPARE(ListRows(list).first(), QStringLiteral("A/zeta/c1"));
    page.SortBy(1);
    // The first row is now "B/alpha", while the first binding in the store is "A/zeta".
    list->setCurrentItem(list->topLevelItem(0));
    page.Button(QStringLiteral("削除"))->click();
    QCOMPARE(StoreRows(), (QStringList{QStringLiteral("A/zeta/c1"), QStringLiteral("C/mid/c3")}));
    // The list keeps its sorted order after the deletion and is not put back into key order.
    QCOMPARE(
        ListRows(list), (QStringList{QStringLiteral("C/mid/c3"), QStringLiteral("A/zeta/c1")}));
}

void TestKeyCommandPropPage::refusedTexts()
{
    CKeyCommandPropPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The bracket is refused by itself, and the keys after it are still taken.
    QTest::keyClicks(page.KeyField(), QStringLiteral("Ctrl+]J"));
    QCOMPARE(page.KeyField()->text(), QStringLiteral("Ctrl+J"));
    // Pasted text with a line break is refused whole.
    page.NameField()->setFocus();
    // insert puts the text in as one piece, as pasting does, where key presses would be judged one
    // by one.
    page.NameField()->insert(QStringLiteral("a\nb"));
    QVERIFY(!page.NameField()->text().contains(u'\n'));
}

void TestKeyCommandPropPage::commandListButtons()
{
    CKeyCommandPropPage page;
    CCommandListEditor *editor = page.CommandEditor();
    // An empty command box must add no row.
    editor->CommandBox()->setEditText(QString());
    editor->Button(QStringLiteral("追加"))->click();
    QCOMPARE(editor->CommandList()->count(), 0);
    for (const char *name : {"c1", "c2", "c3"}) {
        editor->CommandBox()->setEditText(QString::fromUtf8(name));
        editor->Button(QStringLiteral("追加"))->click();
    }
    QCOMPARE(editor->Commands(),
        (QStringList{QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")}));
    editor->CommandList()->setCurrentRow(1);
    editor->Button(QStringLiteral("削除"))->click();
    // Deleting the middle row selects the one that followed it.
    QCOMPARE(editor->CommandList()->currentItem()->text(), QStringLiteral("c3"));
    editor->Button(QStringLiteral("削除"))->click();
    // c3 was the last row, so the selection falls back to the one before it.
    QCOMPARE(editor->CommandList()->currentItem()->text(), QStringLiteral("c1"));
    editor->Button(QStringLiteral("クリア"))->click();
    QCOMPARE(editor->CommandList()->count(), 0);
}

void TestKeyCommandPropPage::candidates()
{
    CKeyCommandPropPage page;
    CCommandListEditor *editor = page.CommandEditor();
    // The expected counts come from the frame's catalogue and not from a fixed number, so new
    // commands do not break this test.
    const QStringList catalogue = m_frame->Commands().Catalogue();
    QVERIFY(catalogue.contains(QStringLiteral("FolderTab:ActivateRight")));
    QCOMPARE(editor->Candidates()->topLevelItemCount(), catalogue.size());
    QCOMPARE(editor->CommandBox()->count(), catalogue.size());
    // Written in lower case to show that the filter ignores case. The full name is used so that a
    // single candidate is left.
    editor->FilterBox()->setText(QStringLiteral("foldertab:activateright"));
    editor->Button(QStringLiteral("絞込み"))->click();
    QCOMPARE(editor->Candidates()->topLevelItemCount(), 1);
    QTreeWidgetItem *row = editor->Candidates()->topLevelItem(0);
    // Sends the list's signal directly in place of a real double click; the command must then be
    // added to the editor's list.
    Q_EMIT editor->Candidates()->itemDoubleClicked(row, 0);
    QCOMPARE(editor->Commands(), QStringList{QStringLiteral("FolderTab:ActivateRight")});
}

QTEST_MAIN(TestKeyCommandPropPage)
#include "tst_keycommandproppage.moc"
