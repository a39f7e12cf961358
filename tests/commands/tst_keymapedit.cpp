/*
 * Checks a key-capture text box: a pressed key combination replaces the text with its name, and
 * each capture is reported both as a message to a notify window and as the KeyMapNotify signal.
 * Fixture puts the box in a dialog with competing key handlers and counters that show whether one
 * of them reacted. The first test proves that those handlers work from other widgets, which gives
 * the silence in the capture tests its meaning. A test calls Show() before setFocus(), because
 * focus and shortcuts need an active window.
 */
#include "commands/CKeyMapEdit.h"
#include "platform/CRegisteredMessage.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Stands in for the binding page: counts the sent notifications.
class CNotifyReceiver : public QObject
{
public:
    // Address of the box behind each message; entry i belongs to entry i of texts.
    QList<quintptr> senders;
    QStringList texts;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != CKeyMapEdit::NotifyMessage())
            return QObject::event(event);
        // Valid only after the type check above, since a plain QEvent has no WParam().
        const auto *message = static_cast<CMessageEvent *>(event);
        senders.append(message->WParam());
        // Read during delivery, so it records what the box held when the message arrived. The
        // sender must still exist.
        texts.append(reinterpret_cast<CKeyMapEdit *>(message->WParam())->text());
        return true;
    }
};

// A dialog as the settings sheet has it: a default button, a labelled field
// with a mnemonic, and a window shortcut on Ctrl+W.
struct Fixture
{
    // Declared first because the widgets below take it as parent; it also deletes them, so the raw
    // pointers need no cleanup.
    QDialog dialog;
    QLineEdit *other = new QLineEdit(&dialog);
    CKeyMapEdit *edit = new CKeyMapEdit(&dialog);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QAction *closeAction = new QAction(&dialog);
    CNotifyReceiver receiver;
    int fired = 0;
    int finished = 0;

    Fixture()
    {
        auto *layout = new QVBoxLayout(&dialog);
        auto *label = new QLabel(QStringLiteral("&Name"), &dialog);
        label->setBuddy(other);
        layout->addWidget(label);
        layout->addWidget(other);
        layout->addWidget(edit);
        layout->addWidget(ok);
        // Enter would click this button and accept the dialog, which raises finished, unless the
        // box keeps the key.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        dialog.addAction(closeAction);
        QObject::connect(closeAction, &QAction::triggered, [this] { ++fired; });
        QObject::connect(&dialog, &QDialog::finished, [this] { ++finished; });
        edit->SetNotifyWindow(&receiver);
    }
    bool Show()
    {
        dialog.show();
        return QTest::qWaitForWindowActive(&dialog);
    }
};

} // namespace

class TestKeyMapEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortcutFiresElsewhere();
    void captures_data();
    void captures();
    void unnamedKeyTypes();
    void menuKey();
    void noNotifyWindow();
};

void TestKeyMapEdit::shortcutFiresElsewhere()
{
    // The fixture's shortcut and mnemonic work in a plain field, so their
    // silence below is the capture box's doing.
    Fixture f;
    QVERIFY(f.Show());
    // Focus starts away from the field, so finding it there afterwards proves that Alt+N moved it.
    f.ok->setFocus();
    QTest::keyClick(f.ok, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), f.other);
    QTest::keyClick(f.other, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(f.fired, 1);
}

void TestKeyMapEdit::captures_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyString");

    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "Tab";
    // Qt reports Shift+Tab as Key_Backtab; the expected name still uses Tab.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "Shift+Tab";
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "Enter";
    QTest::newRow("pad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Enter";
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "Esc";
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier) << "Ctrl+W";
    QTest::newRow("Alt+N mnemonic") << int(Qt::Key_N) << int(Qt::AltModifier) << "Alt+N";
    QTest::newRow("plain letter") << int(Qt::Key_Q) << 0 << "Q";
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << 0 << "Ctrl+";
    // A key without a name of its own leaves just the modifier part.
    QTest::newRow("Ctrl+unnamed") << int(Qt::Key_Semicolon) << int(Qt::ControlModifier) << "Ctrl+";
    // The first plus joins the modifier, the second is the key's name.
    QTest::newRow("Ctrl+pad plus")
        << int(Qt::Key_Plus) << int(Qt::ControlModifier | Qt::KeypadModifier) << "Ctrl++";
}

void TestKeyMapEdit::captures()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyString);

    Fixture f;
    QVERIFY(f.Show());
    f.edit->setFocus();
    // Old content shows that a capture replaces the text: "old" must become "Tab", not "oldTab".
    f.edit->setText(QStringLiteral("old"));
    QSignalSpy signal(f.edit, &CKeyMapEdit::KeyMapNotify);
    QTest::keyClick(f.edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(f.edit->text(), keyString);
    // Held modifiers are pressed first and are captured on their own.
    QVERIFY(!f.receiver.texts.isEmpty());
    // With Ctrl+W the Ctrl press can already have reported "Ctrl+", so only the last text has to
    // match.
    QCOMPARE(f.receiver.texts.last(), keyString);
    QCOMPARE(
        f.receiver.senders.count(reinterpret_cast<quintptr>(f.edit)), f.receiver.senders.size());
    // Message and signal go out in equal numbers, one pair for each capture.
    QCOMPARE(signal.count(), f.receiver.senders.size());
    // Tab or the Alt+N mnemonic would have moved the focus to another widget.
    QCOMPARE(QApplication::focusWidget(), f.edit);
    // Enter through the default button, or Esc through the dialog's own handling, would have
    // closed it.
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.finished, 0);
    QCOMPARE(f.fired, 0);
}

void TestKeyMapEdit::unnamedKeyTypes()
{
    Fixture f;
    QVERIFY(f.Show());
    f.edit->setFocus();
    QSignalSpy signal(f.edit, &CKeyMapEdit::KeyMapNotify);
    // Without a modifier an unnamed key is ordinary typing: the characters add up and nothing is
    // notified, unlike the "Ctrl+unnamed" row.
    QTest::keyClick(f.edit, ';');
    QTest::keyClick(f.edit, '-');
    QCOMPARE(f.edit->text(), QStringLiteral(";-"));
    QVERIFY(f.receiver.senders.isEmpty());
    QCOMPARE(signal.count(), 0);
}

void TestKeyMapEdit::menuKey()
{
    // X11 sends the Menu key as a keyboard context-menu request, then as the
    // key press: no menu opens, the press is captured.
    Fixture f;
    QVERIFY(f.Show());
    f.edit->setFocus();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), QPoint(2, 2));
    // sendEvent delivers before it returns, so the checks can follow at once.
    QApplication::sendEvent(f.edit, &request);
    QVERIFY(request.isAccepted());
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(f.receiver.texts.isEmpty());
    QTest::keyClick(f.edit, Qt::Key_Menu);
    QCOMPARE(f.edit->text(), QStringLiteral("Apps"));
    QCOMPARE(f.receiver.texts, QStringList{QStringLiteral("Apps")});
}

void TestKeyMapEdit::noNotifyWindow()
{
    CKeyMapEdit edit;
    QCOMPARE(edit.GetNotifyWindow(), nullptr);
    QTest::keyClick(&edit, Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(edit.text(), QStringLiteral("Shift+F2"));

    // A notify window that went away is forgotten, not called.
    {
        CNotifyReceiver receiver;
        edit.SetNotifyWindow(&receiver);
    }
    // The inner block has destroyed the receiver by now, so a plain pointer kept by the box would
    // dangle here.
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QStringLiteral("Delete"));
}

// Widgets need the QApplication that this macro creates.
QTEST_MAIN(TestKeyMapEdit)
#include "tst_keymapedit.moc"
