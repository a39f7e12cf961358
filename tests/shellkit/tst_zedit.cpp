/*
 * Checks that the edit box keeps certain keys to itself inside a dialog that would otherwise react
 * to them. Each keyboard test builds a fresh Fixture, calls Show to get an active window with
 * focus in the box, sends keys, and then looks at the text, the focus and two counters. A raised
 * fired counter means a key leaked to a window shortcut, and a raised finished counter means the
 * dialog closed. One test first proves that the shortcuts do work from a plain line edit, and the
 * last asks WantsKey directly without showing a window.
 */
#include "shellkit/CZEdit.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A dialog with a default button and window shortcuts on keys the box
// claims, as the main window's bindings would have them.
struct Fixture
{
    // The dialog is declared first because the widgets below take it as their parent while they
    // are being initialised.
    QDialog dialog;
    CZEdit *edit = new CZEdit(&dialog);
    QLineEdit *plain = new QLineEdit(&dialog);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    int fired = 0;
    int finished = 0;

    Fixture()
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        layout->addWidget(plain);
        layout->addWidget(ok);
        // Enter in a dialog presses the default button, which accepts the dialog. An Enter that
        // escapes the box therefore shows up in finished.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(&dialog, &QDialog::finished, [this] { ++finished; });
        // Only these three sequences can raise fired. For other keys, such as Ctrl+X, the tests
        // rely on the text and the clipboard.
        for (const QKeySequence &sequence :
            {QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
            auto *action = new QAction(&dialog);
            action->setShortcut(sequence);
            dialog.addAction(action);
            QObject::connect(action, &QAction::triggered, [this] { ++fired; });
        }
    }
    // Focus and shortcuts need an active window, so this waits for activation and returns false if
    // it does not come in time. Tests must call it before sending keys.
    bool Show()
    {
        dialog.show();
        if (!QTest::qWaitForWindowActive(&dialog))
            return false;
        edit->setFocus();
        return true;
    }
};

} // namespace

class TestZEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortcutsFireElsewhere();
    void selectAll();
    void copyAndCut_data();
    void copyAndCut();
    void paste();
    void pastedLineBreaks_data();
    void pastedLineBreaks();
    void undo_data();
    void undo();
    void keysStayInBox_data();
    void keysStayInBox();
    void preTranslateLeavesOtherKeys();
};

void TestZEdit::shortcutsFireElsewhere()
{
    // The line edit itself lets Ctrl+Shift+C through to the window; the
    // silence in the tests below is the box's doing.
    Fixture f;
    QVERIFY(f.Show());
    // Show leaves the focus in the box, so it has to move to the plain edit before the shortcut
    // can be tried from there.
    f.plain->setFocus();
    QTest::keyClick(f.plain, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.fired, 1);
}

void TestZEdit::selectAll()
{
    Fixture f;
    QVERIFY(f.Show());
    f.edit->setText(QStringLiteral("/home/user"));
    // The cursor starts inside the text with nothing selected, so a full selection can only come
    // from the key.
    f.edit->setCursorPosition(2);
    QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.edit->selectedText(), QStringLiteral("/home/user"));
    QCOMPARE(f.fired, 0);
}

void TestZEdit::copyAndCut_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("left");

    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << "abcdef";
    QTest::newRow("Ctrl+Shift+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << "abcdef";
    QTest::newRow("Ctrl+Alt+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::AltModifier)
                                << "abcdef";
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << "abef";
}

void TestZEdit::copyAndCut()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, left);

    Fixture f;
    QVERIFY(f.Show());
    // The old clipboard text makes a key that copies nothing visible, since "before" would still
    // be there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    f.edit->setText(QStringLiteral("abcdef"));
    // Two characters from position 2 of "abcdef" are "cd". Copying leaves the text whole, and
    // cutting leaves "abef".
    f.edit->setSelection(2, 2);
    QTest::keyClick(f.edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("cd"));
    QCOMPARE(f.edit->text(), left);
    QCOMPARE(f.fired, 0);
}

void TestZEdit::paste()
{
    Fixture f;
    QVERIFY(f.Show());
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    f.edit->setText(QStringLiteral("ab"));
    // Position 1 lies between "a" and "b", so pasting "XY" has to give "aXYb".
    f.edit->setCursorPosition(1);
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.edit->text(), QStringLiteral("aXYb"));
}

// Line breaks are dropped, not replaced by spaces. The paste starts at position 1, so the cursor
// ends at 1 plus the characters kept: "/home/user" has 10 and gives 11, "a\r\n\nb" keeps 2 and
// gives 3, and breaks alone give 1.
void TestZEdit::pastedLineBreaks_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");

    QTest::newRow("trailing LF") << "/home/user\n"
                                 << "[/home/user]" << 11;
    QTest::newRow("trailing CRLF") << "/tmp\r\n"
                                   << "[/tmp]" << 5;
    QTest::newRow("inner breaks") << "a\r\n\nb"
                                  << "[ab]" << 3;
    QTest::newRow("leading break") << "\nc"
                                   << "[c]" << 2;
    QTest::newRow("only breaks") << "\n\n"
                                 << "[]" << 1;
}

void TestZEdit::pastedLineBreaks()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(int, cursor);

    Fixture f;
    QVERIFY(f.Show());
    // The brackets mark both ends of the paste, so anything left over from a leading or trailing
    // break would show between them.
    f.edit->setText(QStringLiteral("[]"));
    f.edit->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.edit->text(), text);
    QCOMPARE(f.edit->cursorPosition(), cursor);
}

void TestZEdit::undo_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Z") << int(Qt::ControlModifier);
    // The line edit would redo here.
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestZEdit::undo()
{
    QFETCH(int, modifiers);

    Fixture f;
    QVERIFY(f.Show());
    // The text is typed key by key because setText clears a line edit's undo history.
    QTest::keyClicks(f.edit, QStringLiteral("ab"));
    QTest::keyClick(f.edit, Qt::Key_Z, Qt::KeyboardModifiers(modifiers));
    // Undo may take back one letter or the whole run of typing, so "a" and an empty text both
    // pass. A redo would leave "ab" and fail.
    QVERIFY(f.edit->text().size() < 2);
    QCOMPARE(f.fired, 0);
}

void TestZEdit::keysStayInBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("returns");

    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << 0;
    // Qt reports Shift+Tab as its own key, Key_Backtab, with Shift still set.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 1;
    QTest::newRow("pad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << 0;
}

void TestZEdit::keysStayInBox()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, returns);

    Fixture f;
    QVERIFY(f.Show());
    f.edit->setText(QStringLiteral("text"));
    // The spy has to be connected before the key is sent, or it would miss the signal.
    QSignalSpy returnPressed(f.edit, &QLineEdit::returnPressed);
    QTest::keyClick(f.edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Tab would normally move the focus to another widget, and Esc would reject the dialog. These
    // checks cover both for every row.
    QCOMPARE(QApplication::focusWidget(), f.edit);
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.finished, 0);
    QCOMPARE(f.edit->text(), QStringLiteral("text"));
    // Enter still reaches the box's owner.
    QCOMPARE(returnPressed.count(), returns);
}

void TestZEdit::preTranslateLeavesOtherKeys()
{
    // What the window's key filter asks before its own bindings: only the
    // five Ctrl keys are the box's.
    CZEdit edit;
    const QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, 30 + 8, 0, 0);
    const QKeyEvent plainA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 30 + 8, 0, 0, "a");
    const QKeyEvent ctrlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, 17 + 8, 0, 0);
    const QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 15 + 8, 0, 0);
    QVERIFY(edit.WantsKey(&ctrlA));
    QVERIFY(!edit.WantsKey(&plainA));
    QVERIFY(!edit.WantsKey(&ctrlW));
    // The box also holds Tab, as keysStayInBox shows, but not by claiming it here, so the window's
    // filter must not expect a yes.
    QVERIFY(!edit.WantsKey(&tab));
}

QTEST_MAIN(TestZEdit)
#include "tst_zedit.moc"
