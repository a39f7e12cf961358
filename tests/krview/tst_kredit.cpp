/*
 * Drives a line edit for file names whose Up and Down keys step the selection through three modes:
 * 0 the whole text, 1 the part before the last dot, 2 the extension. A test sets the text, chooses
 * a mode, and asks for it with ApplySelectionMode(), which queues the request; the selection
 * changes when events are next processed. A table of names, start modes and key strings feeds the
 * stepping test, and the remaining tests cover the delay, the modifier keys and a mode out of
 * range.
 */
#include "krview/CKREdit.h"

#include <QtTest>

class TestKREdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysStepTheSelection_data();
    void keysStepTheSelection();
    void applyingWaitsForQueuedEvents();
    void ctrlArrowsLeaveTheMode();
    void unknownModeSelectsAll();
};

// Down goes 1, 2, 0 and then 1 again; Up goes the other way. The cursor sits at the end of the
// selected part.
void TestKREdit::keysStepTheSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("startMode");
    QTest::addColumn<QString>("keys"); // D = Down, U = Up
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("endMode");

    // From the rename mode (before the extension).
    QTest::newRow("a.b.txt none") << "a.b.txt" << 1 << ""
                                  << "a.b" << 3 << 1;
    // The last dot of "a.b.txt" is at index 3. Mode 1 selects 0 to 3 with the cursor at 3; mode 2
    // selects 4 to 7 with the cursor at 7.
    QTest::newRow("a.b.txt D") << "a.b.txt" << 1 << "D"
                               << "txt" << 7 << 2;
    QTest::newRow("a.b.txt DD") << "a.b.txt" << 1 << "DD"
                                << "a.b.txt" << 7 << 0;
    QTest::newRow("a.b.txt U") << "a.b.txt" << 1 << "U"
                               << "a.b.txt" << 7 << 0;
    // Up from mode 0 wraps round to mode 2.
    QTest::newRow("a.b.txt from 0 U") << "a.b.txt" << 0 << "U"
                                      << "txt" << 7 << 2;
    QTest::newRow("a.b.txt from 0 D") << "a.b.txt" << 0 << "D"
                                      << "a.b" << 3 << 1;
    QTest::newRow("a.b.txt from 2 U") << "a.b.txt" << 2 << "U"
                                      << "a.b" << 3 << 1;
    // Without a dot every mode is the whole name.
    QTest::newRow("noext none") << "noext" << 1 << ""
                                << "noext" << 5 << 1;
    // The mode number still moves while the selection looks the same, so the key presses remain in
    // step.
    QTest::newRow("noext D") << "noext" << 1 << "D"
                             << "noext" << 5 << 2;
    QTest::newRow("noext DD") << "noext" << 1 << "DD"
                              << "noext" << 5 << 0;
    QTest::newRow("noext U") << "noext" << 1 << "U"
                             << "noext" << 5 << 0;
    // A leading dot marks a hidden name, not an extension.
    QTest::newRow(".bashrc none") << ".bashrc" << 1 << ""
                                  << ".bashrc" << 7 << 1;
    QTest::newRow(".bashrc D") << ".bashrc" << 1 << "D"
                               << ".bashrc" << 7 << 2;
    QTest::newRow(".bashrc DD") << ".bashrc" << 1 << "DD"
                                << ".bashrc" << 7 << 0;
    QTest::newRow(".bashrc U") << ".bashrc" << 1 << "U"
                               << ".bashrc" << 7 << 0;
    // The leading dot is the exception, not the hidden name: the dot at index 7 still starts an
    // extension.
    QTest::newRow(".config.bak none") << ".config.bak" << 1 << ""
                                      << ".config" << 7 << 1;
    // A trailing dot: an empty extension, the cursor at the end.
    QTest::newRow("x. none") << "x." << 1 << ""
                             << "x" << 1 << 1;
    // The dot is at index 1, so the extension would start at 2, which is the length of the text.
    // Nothing is selected, but the cursor still moves there.
    QTest::newRow("x. D") << "x." << 1 << "D"
                          << "" << 2 << 2;
    QTest::newRow("x. DD") << "x." << 1 << "DD"
                           << "x." << 2 << 0;
    QTest::newRow("x. U") << "x." << 1 << "U"
                          << "x." << 2 << 0;
}

void TestKREdit::keysStepTheSelection()
{
    QFETCH(QString, text);
    QFETCH(int, startMode);
    QFETCH(QString, keys);
    QFETCH(QString, selected);
    QFETCH(int, cursor);
    QFETCH(int, endMode);

    CKREdit edit;
    edit.setText(text);
    edit.SetSelectionMode(startMode);
    edit.ApplySelectionMode();
    // Without this the request would still be queued when the first key arrives.
    QCoreApplication::processEvents();
    for (QChar key : keys)
        QTest::keyClick(&edit, key == u'D' ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(edit.selectedText(), selected);
    QCOMPARE(edit.cursorPosition(), cursor);
    QCOMPARE(edit.SelectionMode(), endMode);
    // Up and Down must move the selection without editing the name.
    QCOMPARE(edit.text(), text);
}

void TestKREdit::applyingWaitsForQueuedEvents()
{
    CKREdit edit;
    edit.setText(QStringLiteral("report.pdf"));
    edit.SetSelectionMode(CKREdit::BeforeExtension);
    edit.ApplySelectionMode();
    // What an item view does when it opens the editor, after the request.
    edit.selectAll();
    QCOMPARE(edit.selectedText(), QStringLiteral("report.pdf"));
    QCoreApplication::processEvents();
    // The queued request runs after selectAll() and wins. Applied at once, it would have been
    // overwritten and the extension would be selected too.
    QCOMPARE(edit.selectedText(), QStringLiteral("report"));

    // A box that goes before its turn takes the request with it.
    auto *gone = new CKREdit;
    gone->setText(QStringLiteral("a.b"));
    gone->ApplySelectionMode();
    // The request is still queued here. Processing events afterwards must not touch the deleted
    // box.
    delete gone;
    QCoreApplication::processEvents();
}

// With Ctrl held, the arrow keys leave the mode and the selection as they were, while Shift+Down
// moves from mode 1 to mode 2 like plain Down.
void TestKREdit::ctrlArrowsLeaveTheMode()
{
    CKREdit edit;
    edit.setText(QStringLiteral("a.b.txt"));
    edit.SetSelectionMode(CKREdit::BeforeExtension);
    edit.ApplySelectionMode();
    QCoreApplication::processEvents();
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(edit.SelectionMode(), int(CKREdit::BeforeExtension));
    QCOMPARE(edit.selectedText(), QStringLiteral("a.b"));
    // Shift does not stop the stepping.
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(edit.selectedText(), QStringLiteral("txt"));
}

void TestKREdit::unknownModeSelectsAll()
{
    CKREdit edit;
    edit.setText(QStringLiteral("a.txt"));
    edit.SetSelectionMode(7);
    // The bad value is replaced when it is set, not when it is applied, so SelectionMode() already
    // reads back as WholeText.
    QCOMPARE(edit.SelectionMode(), int(CKREdit::WholeText));
    edit.ApplySelectionMode();
    QCoreApplication::processEvents();
    QCOMPARE(edit.selectedText(), QStringLiteral("a.txt"));
}

QTEST_MAIN(TestKREdit)
#include "tst_kredit.moc"
