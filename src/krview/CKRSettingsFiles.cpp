/*
 * Loads view settings, then colours, and reports each file that fails.
 */
#include "CKRSettingsFiles.h"

#include "krview/CKRColorSettings.h"
#include "krview/CViewSettingManager.h"
#include "platform/CMessageBox.h"

namespace {
void reportUnreadable(const QString &path)
{
    CMessageBox::Show(nullptr,
        QStringLiteral("設定ファイルを読み込めませんでした。既定の設定で続けます。\n") + path,
        QMessageBox::Ok, QMessageBox::Warning);
}
} // namespace

void CKRSettingsFiles::Load(CViewSettingManager &views, const QString &viewPath,
    CKRColorSettings &colors, const QString &colorPath)
{
    // The two loads are independent: a failure of the first still leaves the second to run, so up
    // to two messages can appear.
    if (!views.LoadFile(viewPath))
        reportUnreadable(viewPath);
    if (!colors.LoadFile(colorPath))
        reportUnreadable(colorPath);
}
