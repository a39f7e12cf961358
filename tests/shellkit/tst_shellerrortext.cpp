#include "platform/GLibPtr.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/core/CShellFolder.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <gio/gio.h>

class TestShellErrorText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void errnoWording_data();
    void errnoWording();
    void gioWording_data();
    void gioWording();
    void refusedNames_data();
    void refusedNames();
    void kindsWithoutSystemError_data();
    void kindsWithoutSystemError();
};

void TestShellErrorText::errnoWording_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, int err, const char *text) {
        QTest::newRow(name) << err << QString::fromUtf8(text);
    };
    row("ENOENT", ENOENT, "項目が見つかりません。");
    row("EACCES", EACCES, "アクセスが拒否されました。");
    row("EPERM", EPERM, "アクセスが拒否されました。");
    row("EEXIST", EEXIST, "同じ名前の項目が既にあります。");
    row("ENOTEMPTY", ENOTEMPTY, "同じ名前の項目が既にあります。");
    row("ENAMETOOLONG", ENAMETOOLONG, "名前が長すぎます。");
    row("EROFS", EROFS, "読み取り専用のファイル システムです。");
    row("ENOSPC", ENOSPC, "ディスクの空き領域が足りません。");
    row("EXDEV", EXDEV, "別のドライブへは移動できません。");
    row("ENOTDIR", ENOTDIR, "フォルダーではありません。");
    row("ELOOP", ELOOP, "シンボリック リンクが循環しています。");
    row("EBUSY", EBUSY, "項目は使用中です。");
    QTest::newRow("EIO") << EIO
                         << QString::fromUtf8("操作に失敗しました: ")
            + QString::fromLocal8Bit(std::strerror(EIO));
    QTest::newRow("ENOTSUP") << ENOTSUP
                             << QString::fromUtf8("操作に失敗しました: ")
            + QString::fromLocal8Bit(std::strerror(ENOTSUP));
}

void TestShellErrorText::errnoWording()
{
    QFETCH(int, err);
    QFETCH(QString, text);
    const CShellError error = CShellError::FromErrno(err, QStringLiteral("/tmp/x"));
    QVERIFY(error.IsError());
    QCOMPARE(error.item, QStringLiteral("/tmp/x"));
    QCOMPARE(error.systemText, QString::fromLocal8Bit(std::strerror(err)));
    QCOMPARE(CShellErrorText::Message(error), text);
}

void TestShellErrorText::gioWording_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, int code, const char *text) {
        QTest::newRow(name) << code << QString::fromUtf8(text);
    };
    row("not found", G_IO_ERROR_NOT_FOUND, "項目が見つかりません。");
    row("exists", G_IO_ERROR_EXISTS, "同じ名前の項目が既にあります。");
    row("denied", G_IO_ERROR_PERMISSION_DENIED, "アクセスが拒否されました。");
    row("not supported", G_IO_ERROR_NOT_SUPPORTED, "この場所ではその操作はできません。");
    row("other", G_IO_ERROR_TIMED_OUT, "操作に失敗しました: server said no");
    row("cancelled call", G_IO_ERROR_CANCELLED, "操作に失敗しました: server said no");
}

void TestShellErrorText::gioWording()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    const GErrorPtr gerror(g_error_new_literal(G_IO_ERROR, code, "server said no"));
    const CShellError error = CShellError::FromGError(gerror.get());
    QCOMPARE(error.systemText, QStringLiteral("server said no"));
    QCOMPARE(CShellErrorText::Message(error), text);
}

void TestShellErrorText::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString() << QString::fromUtf8("名前を入力してください。");
    QTest::newRow("dot dot") << QStringLiteral("..")
                             << QString::fromUtf8("名前を入力してください。");
    QTest::newRow("slash") << QStringLiteral("a/b")
                           << QString::fromUtf8("名前に \"/\" は使えません。");
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0)
                         << QString::fromUtf8("名前に使えない文字が含まれています。");
    QTest::newRow("long") << QString(256, QLatin1Char('x'))
                          << QString::fromUtf8("名前が長すぎます。");
    QTest::newRow("fine") << QStringLiteral("a.txt") << QString();
}

void TestShellErrorText::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    const CShellError error = CShellFolder::CheckNewName(name);
    QCOMPARE(error.IsError(), !text.isEmpty());
    QCOMPARE(CShellErrorText::Message(error), text);
}

void TestShellErrorText::kindsWithoutSystemError_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("cancelled") << int(CShellError::Cancelled)
                               << QString::fromUtf8("読み込みを中止しました。");
    QTest::newRow("cannot rename")
        << int(CShellError::CannotRename) << QString::fromUtf8("この項目の名前は変更できません。");
    QTest::newRow("not answering")
        << int(CShellError::NotAnswering) << QString::fromUtf8("場所に接続できません。");
    QTest::newRow("none") << int(CShellError::None) << QString();
}

void TestShellErrorText::kindsWithoutSystemError()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(CShellErrorText::Message(CShellError(CShellError::Code(code))), text);
}

QTEST_MAIN(TestShellErrorText)
#include "tst_shellerrortext.moc"
