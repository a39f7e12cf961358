#include "CShellErrorText.h"

#include "platform/Tr.h"

QString CShellErrorText::Message(const CShellError &error)
{
    switch (error.code) {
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
    case CShellError::Other:
        break;
    }
    return Tr("操作に失敗しました: ") + error.systemText;
}
