/*
 * Turns error records into the sentences shown to the user. Message translates the code alone,
 * Line puts the item's name in front, and Lines does so for a whole list. UndoMessage builds on
 * these to sum up what an undo could not restore. A few codes also take the system's text or the
 * item into the sentence, so those fields must be filled where the error is raised.
 */
#include "CShellErrorText.h"

#include "platform/Tr.h"

QString CShellErrorText::Message(const CShellError &error)
{
    // There is no default label, so the compiler can warn when a new code lacks a sentence.
    switch (error.code) {
    // No error gives an empty text.
    case CShellError::None:
        return {};
    case CShellError::NotFound:
        return Tr("項目が見つかりません。");
    case CShellError::AccessDenied:
        return Tr("アクセスが拒否されました。");
    case CShellError::Exists:
        return Tr("同じ名前の項目が既にあります。");
    case CShellError::NameTooLong:
        return Tr("名前が長すぎます。");
    case CShellError::ReadOnly:
        return Tr("読み取り専用のファイル システムです。");
    case CShellError::NoSpace:
        return Tr("ディスクの空き領域が足りません。");
    case CShellError::CrossDevice:
        return Tr("別のドライブへは移動できません。");
    case CShellError::NotFolder:
        return Tr("フォルダーではありません。");
    case CShellError::LinkLoop:
        return Tr("シンボリック リンクが循環しています。");
    case CShellError::Busy:
        return Tr("項目は使用中です。");
    case CShellError::NotSupported:
        return Tr("この場所ではその操作はできません。");
    case CShellError::NotAnswering:
        return Tr("場所に接続できません。");
    case CShellError::Cancelled:
        return Tr("読み込みを中止しました。");
    case CShellError::EmptyName:
        return Tr("名前を入力してください。");
    case CShellError::SlashInName:
        return Tr("名前に \"/\" は使えません。");
    case CShellError::BadCharacterInName:
        return Tr("名前に使えない文字が含まれています。");
    case CShellError::CannotRename:
        return Tr("この項目の名前は変更できません。");
    case CShellError::Failed:
        return Tr("操作に失敗しました。");
    case CShellError::InvalidName:
        return Tr("名前が正しくありません。");
    case CShellError::NotEmpty:
        return Tr("フォルダーが空ではありません。");
    case CShellError::OperationNotSupported:
        return Tr("この場所ではこの操作を行えません。");
    case CShellError::OperationCancelled:
        return Tr("操作は取り消されました。");
    case CShellError::TargetFolderMissing:
        return Tr("貼り付け先のフォルダーが見つかりません。");
    case CShellError::MoveIntoItself:
        return Tr("フォルダーをそれ自身またはその中のフォルダーへ移動することはできません。");
    case CShellError::CopyIntoItself:
        return Tr("フォルダーをそれ自身またはその中のフォルダーへコピーすることはできません。");
    case CShellError::NoFreeName:
        return Tr("新しい名前を決められません。");
    case CShellError::FolderFileClash:
        return Tr("フォルダーとファイルは互いに上書きできません。");
    case CShellError::CannotLink:
        return Tr("この項目へのリンクは作成できません。");
    case CShellError::SpecialFile:
        return Tr("特殊なファイルはコピーできません。");
    case CShellError::LinkUnreadable:
        return Tr("リンク先を読み取れません。");
    case CShellError::NotOperable:
        return Tr("この項目は操作できません。");
    case CShellError::FixedPlace:
        return Tr("この場所は移動も削除もできません。");
    // The two undo failures end with the system's own text, since the sentence alone doesn't give
    // the cause.
    case CShellError::UndoMoveFailed:
        return Tr("移動できませんでした: ") + error.systemText;
    case CShellError::UndoTrashFailed:
        return Tr("ごみ箱に移動できませんでした: ") + error.systemText;
    // Message adds no item prefix, so the name is made part of the sentence here.
    case CShellError::NotInTrash:
        return Tr("ごみ箱に見つかりません: ") + error.item;
    case CShellError::NothingToUndo:
        return Tr("元に戻す操作はありません。");
    // The system text goes on a second line, and only if there is one; otherwise the message would
    // end in an empty line.
    case CShellError::LaunchFailed:
        return error.systemText.isEmpty()
            ? Tr("起動できませんでした。")
            : Tr("起動できませんでした。") + QLatin1Char('\n') + error.systemText;
    case CShellError::FolderNotExecutable:
        return Tr("フォルダーは実行できません。");
    case CShellError::CannotOpen:
        return Tr("この項目は開けません。");
    case CShellError::CannotCreateHere:
        return Tr("この場所には作成できません。");
    case CShellError::NoNameForNew:
        return Tr("名前を決められませんでした。");
    // The item follows on its own line, unlike the prefix form that Line produces.
    case CShellError::CreateFailed:
        return Tr("作成できませんでした。\n") + error.item;
    case CShellError::Other:
        break;
    }
    // Reached by Other and by a value outside the enum. The system text is then the only detail,
    // whereas Failed above has a fixed sentence without a cause.
    return Tr("操作に失敗しました: ") + error.systemText;
}

QString CShellErrorText::Line(const CShellError &error)
{
    // For NotFound and the item "a.txt" the result is "a.txt: 項目が見つかりません。".
    const QString text = Message(error);
    return error.item.isEmpty() ? text : error.item + QStringLiteral(": ") + text;
}

QStringList CShellErrorText::Lines(const QList<CShellError> &errors)
{
    // One line per error in the given order, repeats included, so the result has as many lines as
    // there are errors.
    QStringList lines;
    for (const CShellError &e : errors)
        lines << Line(e);
    return lines;
}

QString CShellErrorText::UndoMessage(const QList<CShellError> &left)
{
    // An empty result tells the caller that the undo left nothing behind.
    if (left.isEmpty())
        return {};
    // With nothing to undo, no item was left over, so the heading about items that could not be
    // restored would be wrong.
    if (left.size() == 1 && left.front().code == CShellError::NothingToUndo)
        return Message(left.front());
    // Two errors give the heading and two lines; the list is not shortened here.
    return Tr("元に戻せなかった項目があります。\n") + Lines(left).join(QLatin1Char('\n'));
}
