#include "panes/CEditDlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestEditDlg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showSelectsAllAndFocuses();
    void result_data();
    void result();
    void pastedLineBreaksBecomeSpaces_data();
    void pastedLineBreaksBecomeSpaces();
};

void TestEditDlg::showSelectsAllAndFocuses()
{
    CEditDlg dialog;
    dialog.SetCaption(QStringLiteral("タブ名"));
    dialog.SetText(QStringLiteral("ドキュメント"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("タブ名"));
    QTRY_VERIFY(dialog.Edit()->hasFocus());
    QCOMPARE(dialog.Edit()->selectedText(), QStringLiteral("ドキュメント"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("1"));
    QVERIFY(ok && ok->isDefault());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(
        dialog.findChild<QPushButton *>(QStringLiteral("2"))->text(), QStringLiteral("キャンセル"));
}

void TestEditDlg::result_data()
{
    QTest::addColumn<QString>("typed"); // replaces the selected text
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("Enter takes the new text")
        << QStringLiteral("new name") << QStringLiteral("enter") << int(QDialog::Accepted)
        << QStringLiteral("new name");
    QTest::newRow("OK on a cleared box gives empty text")
        << QString() << QStringLiteral("ok") << int(QDialog::Accepted) << QString();
    QTest::newRow("キャンセル keeps the old text")
        << QStringLiteral("x") << QStringLiteral("cancel") << int(QDialog::Rejected)
        << QStringLiteral("old");
    QTest::newRow("Escape keeps the old text") << QStringLiteral("x") << QStringLiteral("escape")
                                               << int(QDialog::Rejected) << QStringLiteral("old");
}

void TestEditDlg::result()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(int, code);
    QFETCH(QString, text);
    CEditDlg dialog;
    dialog.SetText(QStringLiteral("old"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTRY_VERIFY(dialog.Edit()->hasFocus());
    QTest::keyClick(dialog.Edit(), Qt::Key_Delete);
    QTest::keyClicks(dialog.Edit(), typed);
    if (how == u"enter")
        QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    else if (how == u"escape")
        QTest::keyClick(dialog.Edit(), Qt::Key_Escape);
    else
        dialog.findChild<QPushButton *>(how == u"ok" ? QStringLiteral("1") : QStringLiteral("2"))
            ->click();
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.result(), code);
    QCOMPARE(dialog.Text(), text);
}

void TestEditDlg::pastedLineBreaksBecomeSpaces_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("a b");
    QTest::newRow("CRLF") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a b ");
    QTest::newRow("CR") << QStringLiteral("a\rb") << QStringLiteral("a b");
}

void TestEditDlg::pastedLineBreaksBecomeSpaces()
{
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    CEditDlg dialog;
    dialog.SetText(QStringLiteral("x"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QGuiApplication::clipboard()->setText(pasted);
    dialog.Edit()->end(false);
    dialog.Edit()->paste();
    QCOMPARE(dialog.Edit()->text(), QStringLiteral("x") + text);
    QCOMPARE(dialog.Edit()->cursorPosition(), int(text.size()) + 1);
    dialog.accept();
    QCOMPARE(dialog.Text(), QStringLiteral("x") + text);
}

QTEST_MAIN(TestEditDlg)
#include "tst_editdlg.moc"
