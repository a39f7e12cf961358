/*
 * Sends simulated keys to the autocompleting line edit and combo box and checks the suggestion
 * list, the text appended behind the caret and the focus. Each test builds its own Fixture, so
 * nothing carries over, and calls Show before typing because key handling depends on the focus.
 * The list is read through the completer that GetAutoComplete gives out. The fixture also counts
 * how often its dialog finished, which reveals a key that slipped past the control.
 */
#include "shellkit/CAutoComplete.h"
#include "shellkit/CAutoCompleteComboBox.h"
#include "shellkit/CAutoCompleteEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The two prefixes are mixed and unsorted so that source order can be told from alphabetical
// order. One name is also the beginning of another.
const QStringList kCommands{
    "View:Copy", "View:Cut", "FolderTab:Close", "View:Paste", "FolderTab:CloseRight"};

// QCompleter hands out text for its current row only, so each row is made current in turn. This
// leaves the last row current; no match gives an empty list.
QStringList Suggestions(QCompleter *completer)
{
    QStringList rows;
    for (int row = 0; row < completer->completionCount(); ++row) {
        completer->setCurrentRow(row);
        rows.append(completer->currentCompletion());
    }
    return rows;
}

// Both controls in a dialog with a default button, as the settings pages
// have them.
struct Fixture
{
    // Owns the widgets below as their parent, so the raw pointers are not deleted here. It must be
    // declared before them, since their initialisers take its address.
    QDialog dialog;
    CAutoCompleteEdit *edit = new CAutoCompleteEdit(&dialog);
    CAutoCompleteComboBox *combo = new CAutoCompleteComboBox(&dialog);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // Goes up on accept and on reject alike, so 0 means that neither Enter nor Esc closed the
    // dialog.
    int finished = 0;

    Fixture()
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        layout->addWidget(combo);
        layout->addWidget(ok);
        // An Enter the field lets through would click this button, accept the dialog and raise the
        // counter.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(&dialog, &QDialog::finished, [this] { ++finished; });
        edit->SetStrings(kCommands);
        combo->SetStringsAndItems(kCommands);
    }
    // False when the window does not become active or the focus goes elsewhere. A focused child of
    // the control counts too, for controls with an inner field.
    bool Show(QWidget *focus)
    {
        dialog.show();
        if (!QTest::qWaitForWindowActive(&dialog))
            return false;
        focus->setFocus();
        return QApplication::focusWidget() == focus
            || focus->isAncestorOf(QApplication::focusWidget());
    }
};

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once per row.
class TestAutoComplete : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void suggestsAndAppends_data();
    void suggestsAndAppends();
    void noAppendAfterDeleting();
    void tabAcceptsAndKeepsFocus();
    void tabWithoutSuggestionKeepsCaret();
    void tabTakesHighlightedRow();
    void enterAndEscapeCloseTheList_data();
    void enterAndEscapeCloseTheList();
    void stringsReplaced();
    void comboEnterAddsNothing();
    void comboFieldKeepsKeys();
};

void TestAutoComplete::suggestsAndAppends_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("suggestions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    // Copy precedes Cut in kCommands, so it supplies the appended part; only the letters after the
    // typed "View:C" are selected.
    QTest::newRow("prefix, source order")
        << "View:C" << QStringList{"View:Copy", "View:Cut"} << "View:Copy"
        << "opy";
    // The six typed letters take the listed spelling, and the selection starts behind them.
    QTest::newRow("any case, spelt as listed")
        << "folder" << QStringList{"FolderTab:Close", "FolderTab:CloseRight"} << "FolderTab:Close"
        << "Tab:Close";
    QTest::newRow("whole name") << "View:Cut" << QStringList{"View:Cut"} << "View:Cut"
                                << "";
    // "Tab:" occurs inside two of the names but begins none, so it must not match.
    QTest::newRow("no match") << "Tab:" << QStringList() << "Tab:"
                              << "";
}

void TestAutoComplete::suggestsAndAppends()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, suggestions);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    Fixture f;
    QVERIFY(f.Show(f.edit));
    QTest::keyClicks(f.edit, typed);
    QCompleter *completer = f.edit->GetAutoComplete()->GetCompleter();
    QCOMPARE(completer->popup()->isVisible(), !suggestions.isEmpty());
    QCOMPARE(Suggestions(completer), suggestions);
    QCOMPARE(f.edit->text(), text);
    QCOMPARE(f.edit->selectedText(), selected);
}

// If deleting triggered an append, each Backspace would be undone at once.
void TestAutoComplete::noAppendAfterDeleting()
{
    Fixture f;
    QVERIFY(f.Show(f.edit));
    QTest::keyClicks(f.edit, QStringLiteral("View:P"));
    QCOMPARE(f.edit->text(), QStringLiteral("View:Paste"));
    // Backspace takes the appended part, then a character of the typed one.
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QCOMPARE(f.edit->text(), QStringLiteral("View:P"));
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    // "View:" still begins three commands, yet nothing is appended after a deletion.
    QCOMPARE(f.edit->text(), QStringLiteral("View:"));
    QCOMPARE(f.edit->selectedText(), QString());
}

void TestAutoComplete::tabAcceptsAndKeepsFocus()
{
    Fixture f;
    QVERIFY(f.Show(f.edit));
    QTest::keyClicks(f.edit, QStringLiteral("View:C"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(f.edit->text(), QStringLiteral("View:Copy"));
    QCOMPARE(f.edit->selectedText(), QString());
    // 9 is the length of "View:Copy": the caret stands behind the accepted text.
    QCOMPARE(f.edit->cursorPosition(), 9);
    QVERIFY(!f.edit->GetAutoComplete()->GetCompleter()->popup()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), f.edit);
    QCOMPARE(f.finished, 0);
}

void TestAutoComplete::tabWithoutSuggestionKeepsCaret()
{
    Fixture f;
    QVERIFY(f.Show(f.edit));
    QTest::keyClicks(f.edit, QStringLiteral("xyz"));
    // Away from the end, so a Tab that moved the caret to the end would give 3 instead of 1.
    f.edit->setCursorPosition(1);
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QCOMPARE(f.edit->text(), QStringLiteral("xyz"));
    QCOMPARE(f.edit->cursorPosition(), 1);
    QCOMPARE(QApplication::focusWidget(), f.edit);
}

void TestAutoComplete::tabTakesHighlightedRow()
{
    Fixture f;
    QVERIFY(f.Show(f.edit));
    QTest::keyClicks(f.edit, QStringLiteral("View:C"));
    QAbstractItemView *popup = f.edit->GetAutoComplete()->GetCompleter()->popup();
    QVERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    // The second Down reaches View:Cut. The text appended while typing was View:Copy, so Tab has
    // to take the highlighted row.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Tab);
    QCOMPARE(f.edit->text(), QStringLiteral("View:Cut"));
    QVERIFY(!popup->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), f.edit);
}

void TestAutoComplete::enterAndEscapeCloseTheList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("returns"); // returnPressed signals of the box
    QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0;
}

void TestAutoComplete::enterAndEscapeCloseTheList()
{
    QFETCH(int, key);
    QFETCH(int, returns);
    Fixture f;
    QVERIFY(f.Show(f.edit));
    QSignalSpy returned(f.edit, &QLineEdit::returnPressed);
    QTest::keyClicks(f.edit, QStringLiteral("View:C"));
    QAbstractItemView *popup = f.edit->GetAutoComplete()->GetCompleter()->popup();
    QVERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key(key));
    // The box took the key and the list did not stay open over it.
    QVERIFY(!popup->isVisible());
    // One signal per Enter: the list neither swallows the key nor lets it count twice.
    QCOMPARE(returned.size(), returns);
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.finished, 0);
}

void TestAutoComplete::stringsReplaced()
{
    Fixture f;
    f.edit->SetStrings({"Favorite:Open"});
    QCOMPARE(f.edit->GetEnumString().GetStrings(), QStringList{"Favorite:Open"});
    QVERIFY(f.Show(f.edit));
    // "Vi" would match three of the fixture's commands; unchanged text shows that the old strings
    // are gone.
    QTest::keyClicks(f.edit, QStringLiteral("Vi"));
    QCOMPARE(f.edit->text(), QStringLiteral("Vi"));
    f.edit->clear();
    QTest::keyClicks(f.edit, QStringLiteral("Fa"));
    QCOMPARE(f.edit->text(), QStringLiteral("Favorite:Open"));
}

void TestAutoComplete::comboEnterAddsNothing()
{
    Fixture f;
    QCOMPARE(f.combo->count(), kCommands.size());
    QVERIFY(f.Show(f.combo));
    // Not among the commands, because an editable QComboBox by default inserts unknown text as a
    // new item on Enter.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("GroupTab:New"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.combo->count(), kCommands.size());
    QCOMPARE(f.combo->currentText(), QStringLiteral("GroupTab:New"));
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.finished, 0);
}

void TestAutoComplete::comboFieldKeepsKeys()
{
    Fixture f;
    QVERIFY(f.Show(f.combo));
    // The final R is needed: up to "Close" the shorter name is listed first and would be taken.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FolderTab:CloseR"));
    QCOMPARE(f.combo->currentText(), QStringLiteral("FolderTab:CloseRight"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(f.combo->GetEdit()->selectedText(), QString());
    QTRY_VERIFY(f.combo->isAncestorOf(QApplication::focusWidget())
        || QApplication::focusWidget() == f.combo);
    // Ctrl+A selecting the whole text shows that the field still receives its editing keys after
    // Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.combo->GetEdit()->selectedText(), QStringLiteral("FolderTab:CloseRight"));
    // QDialog rejects itself on an Esc that reaches it, so the field has to keep this one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.finished, 0);
}

QTEST_MAIN(TestAutoComplete)
#include "tst_autocomplete.moc"
