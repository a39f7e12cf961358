/*
 * Copies one constant table of menu rows, in table order, into the command table the caller passes
 * in.
 */
#include "CListMenuTable.h"

#include "shellkit/CMenuCommand.h"

namespace {
struct Row
{
    int id;
    const char *label;
    // Empty for rows that only head a submenu, such as 220 or 245; 224 heads one too but carries
    // "Thumbnail".
    const char *command;
};

// The ids repeat the header's enum by hand, so both must change together: 225 to 232 are
// IdThumbnailFirst to IdThumbnailLast. Labels may repeat, as 234 and 249 do; the id tells them
// apart.
const Row kTable[] = {
    {220, "アイコン", ""},
    {221, "小さいアイコン", "SmallIcon"},
    {222, "大きいアイコン", "LargeIcon"},
    {223, "特大アイコン", "ExtraLargeIcon"},
    {224, "サムネイル", "Thumbnail"},
    {225, "サムネイル 16", "Thumbnail 16"},
    {226, "サムネイル 32", "Thumbnail 32"},
    {227, "サムネイル 48", "Thumbnail 48"},
    {228, "サムネイル 64", "Thumbnail 64"},
    {229, "サムネイル 96", "Thumbnail 96"},
    {230, "サムネイル 128", "Thumbnail 128"},
    {231, "サムネイル 256", "Thumbnail 256"},
    {232, "サムネイル 512", "Thumbnail 512"},
    {233, "カラム", ""},
    {234, "詳細", "ColDetails"},
    {235, "自動調整", "ColAutoSize"},
    {236, "すべて表示", "ColCheckAll"},
    {237, "すべて非表示", "ColUncheckAll"},
    {238, "選択", ""},
    {239, "全て選択", "SelectAll"},
    {240, "選択解除", "UnselectAll"},
    {241, "全てチェック", "CheckAll"},
    {242, "チェック解除", "UncheckAll"},
    {243, "チェックアイテムを選択", "CheckSelect"},
    {244, "チェック反転", "CheckInvert"},
    {245, "表示", ""},
    {246, "並べて表示", "Tail"},
    {247, "アイコン", "Icon"},
    {248, "一覧", "List"},
    {249, "詳細", "Details"},
    {250, "更新", "Refresh"},
    {251, "名前の変更", "Rename"},
    {252, "元に戻す", "Undo"},
    {253, "削除", "Delete"},
    {254, "完全に削除", "DeleteComplete"},
    {255, "コピー", "Copy"},
    {256, "切り取り", "Cut"},
    {257, "貼り付け", "Paste"},
    {260, "一つ上の階層へ", "UpOneLevel"},
    {261, "選択反転", "SelectInvert"},
    {300, "整列", ""},
};
} // namespace

void CListMenuTable::Fill(CMenuCommand &table)
{
    // The labels hold Japanese text, which a Latin-1 conversion would garble.
    for (const Row &row : kTable)
        table.Add(row.id, QString::fromUtf8(row.label), QString::fromUtf8(row.command));
}
