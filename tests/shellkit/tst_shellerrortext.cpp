/*
 * Pins down the Japanese text that CShellErrorText gives for a CShellError, and checks how such
 * errors arise from errno values, GIO errors and refused file names. Except for
 * operationGioFallbacks() and severity(), the tests come in pairs: a _data() slot fills a table,
 * and the slot of the same name runs once for each row. It fetches the columns by name and type,
 * so both slots must agree on them. An empty expected text stands for nothing to report.
 */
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
    void operationGioFallbacks();
    void refusedNames_data();
    void refusedNames();
    void kindsWithoutSystemError_data();
    void kindsWithoutSystemError();
    void kindsNamingWhat_data();
    void kindsNamingWhat();
    void severity();
    void undoLeftovers_data();
    void undoLeftovers();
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
    // EPERM shares its words with EACCES, and ENOTEMPTY below with EEXIST, so the message alone
    // can't tell the two codes of a pair apart.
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
    // Codes without words of their own fall back to a general sentence plus the system's text.
    // That text depends on the C library and the locale, so the expected value is built with
    // strerror() at run time instead of being written out.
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
    // The system's text is kept even where the message has its own words and leaves it out, as for
    // ENOENT.
    QCOMPARE(error.systemText, QString::fromLocal8Bit(std::strerror(err)));
    QCOMPARE(CShellErrorText::Message(error), text);
}

// The file operations tell more of GIO's codes apart than the folders, some
// in words of their own.
void TestShellErrorText::gioWording_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("folderText");
    QTest::addColumn<QString>("operationText");
    const auto row = [](const char *name, int code, const char *folder, const char *operation) {
        QTest::newRow(name) << code << QString::fromUtf8(folder) << QString::fromUtf8(operation);
    };
    // Ends in the text that gioWording() puts into its GError, so the two must change together. A
    // row with this value in a column expects the general fallback from that conversion.
    const char *other = "操作に失敗しました: server said no";
    row("not found", G_IO_ERROR_NOT_FOUND, "項目が見つかりません。", "項目が見つかりません。");
    row("exists", G_IO_ERROR_EXISTS, "同じ名前の項目が既にあります。",
        "同じ名前の項目が既にあります。");
    row("denied", G_IO_ERROR_PERMISSION_DENIED, "アクセスが拒否されました。",
        "アクセスが拒否されました。");
    row("not supported", G_IO_ERROR_NOT_SUPPORTED, "この場所ではその操作はできません。",
        "この場所ではこの操作を行えません。");
    row("no space", G_IO_ERROR_NO_SPACE, other, "ディスクの空き領域が足りません。");
    row("read only", G_IO_ERROR_READ_ONLY, other, "読み取り専用のファイル システムです。");
    row("too long", G_IO_ERROR_FILENAME_TOO_LONG, other, "名前が長すぎます。");
    row("invalid name", G_IO_ERROR_INVALID_FILENAME, other, "名前が正しくありません。");
    // Here the folder is said not to be empty, while errnoWording_data() expects ENOTEMPTY to read
    // like a name that already exists.
    row("not empty", G_IO_ERROR_NOT_EMPTY, other, "フォルダーが空ではありません。");
    row("busy", G_IO_ERROR_BUSY, other, "項目は使用中です。");
    row("loop", G_IO_ERROR_TOO_MANY_LINKS, other, "シンボリック リンクが循環しています。");
    row("cancelled call", G_IO_ERROR_CANCELLED, other, "操作は取り消されました。");
    // Three connection failures end in one text for operations, the same as for NotAnswering in
    // kindsWithoutSystemError_data().
    row("no host", G_IO_ERROR_HOST_NOT_FOUND, other, "場所に接続できません。");
    row("timed out", G_IO_ERROR_TIMED_OUT, other, "場所に接続できません。");
    row("not mounted", G_IO_ERROR_NOT_MOUNTED, other, "場所に接続できません。");
    row("other", G_IO_ERROR_FAILED, other, other);
}

void TestShellErrorText::gioWording()
{
    QFETCH(int, code);
    QFETCH(QString, folderText);
    QFETCH(QString, operationText);
    const GErrorPtr gerror(g_error_new_literal(G_IO_ERROR, code, "server said no"));
    const CShellError error = CShellError::FromGError(gerror.get());
    QCOMPARE(error.systemText, QStringLiteral("server said no"));
    QCOMPARE(CShellErrorText::Message(error), folderText);
    QCOMPARE(
        CShellErrorText::Message(CShellError::FromOperationGError(gerror.get())), operationText);
}

// Errors of another domain, and none at all.
void TestShellErrorText::operationGioFallbacks()
{
    // GError codes have meaning only within their domain. This one says that a file is missing,
    // but its number must not be looked up among the G_IO_ERROR codes, so the fallback with the
    // original text is expected.
    const GErrorPtr foreign(g_error_new_literal(G_FILE_ERROR, G_FILE_ERROR_NOENT, "elsewhere"));
    QCOMPARE(CShellErrorText::Message(CShellError::FromOperationGError(foreign.get())),
        QString::fromUtf8("操作に失敗しました: elsewhere"));
    // A null error still yields a failure message, without the colon and the system text.
    QCOMPARE(CShellErrorText::Message(CShellError::FromOperationGError(nullptr)),
        QString::fromUtf8("操作に失敗しました。"));
}

void TestShellErrorText::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString() << QString::fromUtf8("名前を入力してください。");
    // Two dots are refused with the words for an empty name, not with those for a bad character.
    QTest::newRow("dot dot") << QStringLiteral("..")
                             << QString::fromUtf8("名前を入力してください。");
    QTest::newRow("slash") << QStringLiteral("a/b")
                           << QString::fromUtf8("名前に \"/\" は使えません。");
    // Adding QChar(0) makes a string of two characters with the null inside; a C string would end
    // at it.
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0)
                         << QString::fromUtf8("名前に使えない文字が含まれています。");
    // 256 ASCII characters are 256 bytes in UTF-8, one more than the 255 bytes that common Linux
    // file systems allow for a name.
    QTest::newRow("long") << QString(256, QLatin1Char('x'))
                          << QString::fromUtf8("名前が長すぎます。");
    QTest::newRow("fine") << QStringLiteral("a.txt") << QString();
}

void TestShellErrorText::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    const CShellError error = CShellFolder::CheckNewName(name);
    // The expected text doubles as the verdict: only the row "fine" has none, so only there must
    // CheckNewName() return no error.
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
    const auto row = [](const char *name, CShellError::Code code, const char *text) {
        QTest::newRow(name) << int(code) << QString::fromUtf8(text);
    };
    row("target missing", CShellError::TargetFolderMissing,
        "貼り付け先のフォルダーが見つかりません。");
    row("move into itself", CShellError::MoveIntoItself,
        "フォルダーをそれ自身またはその中のフォルダーへ移動することはできません。");
    row("copy into itself", CShellError::CopyIntoItself,
        "フォルダーをそれ自身またはその中のフォルダーへコピーすることはできません。");
    row("no free name", CShellError::NoFreeName, "新しい名前を決められません。");
    row("folder file clash", CShellError::FolderFileClash,
        "フォルダーとファイルは互いに上書きできません。");
    row("cannot link", CShellError::CannotLink, "この項目へのリンクは作成できません。");
    row("special file", CShellError::SpecialFile, "特殊なファイルはコピーできません。");
    row("link unreadable", CShellError::LinkUnreadable, "リンク先を読み取れません。");
    row("not operable", CShellError::NotOperable, "この項目は操作できません。");
    row("fixed place", CShellError::FixedPlace, "この場所は移動も削除もできません。");
    row("nothing to undo", CShellError::NothingToUndo, "元に戻す操作はありません。");
    row("launch failed", CShellError::LaunchFailed, "起動できませんでした。");
    row("folder not executable", CShellError::FolderNotExecutable, "フォルダーは実行できません。");
    row("cannot open", CShellError::CannotOpen, "この項目は開けません。");
    row("cannot create here", CShellError::CannotCreateHere, "この場所には作成できません。");
    row("no name for new", CShellError::NoNameForNew, "名前を決められませんでした。");
    // None must give an empty text, not the general failure sentence.
    QTest::newRow("none") << int(CShellError::None) << QString();
}

void TestShellErrorText::kindsWithoutSystemError()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(CShellErrorText::Message(CShellError(CShellError::Code(code))), text);
}

// Kinds whose words carry the system's text or the item, and the line that
// names the item in front.
void TestShellErrorText::kindsNamingWhat_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");
    // kindsNamingWhat() gives every row the same details, "no handler" as system text and "a.txt"
    // as item, so the rows show which of them a kind uses. LaunchFailed and the two undo kinds
    // take the system text, NotInTrash and CreateFailed the item, and NotOperable neither.
    const auto row = [](const char *name, CShellError::Code code, const char *message,
                         const char *line) {
        QTest::newRow(name) << int(code) << QString::fromUtf8(message) << QString::fromUtf8(line);
    };
    row("launch failed", CShellError::LaunchFailed, "起動できませんでした。\nno handler",
        "a.txt: 起動できませんでした。\nno handler");
    row("undo move", CShellError::UndoMoveFailed, "移動できませんでした: no handler",
        "a.txt: 移動できませんでした: no handler");
    row("undo trash", CShellError::UndoTrashFailed, "ごみ箱に移動できませんでした: no handler",
        "a.txt: ごみ箱に移動できませんでした: no handler");
    // The message already holds the item and Line() still puts it in front, so the name appears
    // twice.
    row("not in trash", CShellError::NotInTrash, "ごみ箱に見つかりません: a.txt",
        "a.txt: ごみ箱に見つかりません: a.txt");
    row("create failed", CShellError::CreateFailed, "作成できませんでした。\na.txt",
        "a.txt: 作成できませんでした。\na.txt");
    row("refused item", CShellError::NotOperable, "この項目は操作できません。",
        "a.txt: この項目は操作できません。");
}

void TestShellErrorText::kindsNamingWhat()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, line);
    const CShellError error(
        CShellError::Code(code), QStringLiteral("no handler"), QStringLiteral("a.txt"));
    QCOMPARE(CShellErrorText::Message(error), message);
    QCOMPARE(CShellErrorText::Line(error), line);
    // Without an item, Line() gives the bare message, with no leading colon.
    QCOMPARE(CShellErrorText::Line(CShellError(CShellError::NotOperable)),
        QString::fromUtf8("この項目は操作できません。"));
}

// What the user chose or may let pass is a warning; the rest must be told.
void TestShellErrorText::severity()
{
    for (const CShellError::Code code :
        {CShellError::Cancelled, CShellError::OperationCancelled, CShellError::NothingToUndo})
        QCOMPARE(CShellError(code).severity, CShellError::Warning);
    for (const CShellError::Code code : {CShellError::NotFound, CShellError::NotAnswering,
             CShellError::LaunchFailed, CShellError::Other})
        QCOMPARE(CShellError(code).severity, CShellError::Failure);
    // A cancelled GIO call must come through the conversion as a warning too, though GIO reports
    // it as an error.
    const GErrorPtr cancelled(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CANCELLED, "stop"));
    QCOMPARE(CShellError::FromOperationGError(cancelled.get()).severity, CShellError::Warning);
}

void TestShellErrorText::undoLeftovers_data()
{
    QTest::addColumn<QList<CShellError>>("left");
    QTest::addColumn<QString>("text");
    QTest::newRow("all back") << QList<CShellError>() << QString();
    // A lone NothingToUndo gives its own message, without the heading used for leftover items.
    QTest::newRow("nothing to undo") << QList<CShellError>{CShellError(CShellError::NothingToUndo)}
                                     << QString::fromUtf8("元に戻す操作はありません。");
    // A heading, then one line for each error in list order, with the item in front as in Line().
    // EEXIST on "a" becomes "a: " and its errno wording; the second error brings its system text
    // "gone" along.
    QTest::newRow("two items") << QList<CShellError>{CShellError::FromErrno(
                                                         EEXIST, QStringLiteral("a")),
        CShellError(CShellError::UndoMoveFailed, QStringLiteral("gone"), QStringLiteral("b"))}
                               << QString::fromUtf8("元に戻せなかった項目があります。\n"
                                                    "a: 同じ名前の項目が既にあります。\n"
                                                    "b: 移動できませんでした: gone");
}

void TestShellErrorText::undoLeftovers()
{
    QFETCH(QList<CShellError>, left);
    QFETCH(QString, text);
    QCOMPARE(CShellErrorText::UndoMessage(left), text);
}

QTEST_MAIN(TestShellErrorText)
#include "tst_shellerrortext.moc"
