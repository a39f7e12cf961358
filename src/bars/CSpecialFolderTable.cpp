#include "CSpecialFolderTable.h"

#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

#include <sys/stat.h>

namespace {

CSpecialFolderTable::Locator g_locator;

struct Row
{
    CSpecialFolderTable::Folder folder;
    int csidl; // -1: an XDG user folder without a shell number
    const char *name;
};

// The Japanese names are shown whatever the folders are called on disk, so
// that the menu reads the same in every language setting of the folders.
constexpr Row kRows[] = {
    {CSpecialFolderTable::Desktop, CSIDL_DESKTOP, "デスクトップ"},
    {CSpecialFolderTable::Documents, CSIDL_PERSONAL, "ドキュメント"},
    {CSpecialFolderTable::Downloads, -1, "ダウンロード"},
    {CSpecialFolderTable::Pictures, CSIDL_MYPICTURES, "ピクチャ"},
    {CSpecialFolderTable::Music, CSIDL_MYMUSIC, "ミュージック"},
    {CSpecialFolderTable::Videos, CSIDL_MYVIDEO, "ビデオ"},
    {CSpecialFolderTable::Recent, CSIDL_RECENT, "最近使ったファイル"},
    {CSpecialFolderTable::Trash, CSIDL_BITBUCKET, "ごみ箱"},
    {CSpecialFolderTable::Computer, CSIDL_DRIVES, "コンピューター"},
    {CSpecialFolderTable::Network, CSIDL_NETWORK, "ネットワーク"},
    {CSpecialFolderTable::Templates, CSIDL_TEMPLATES, "テンプレート"},
    {CSpecialFolderTable::Home, CSIDL_PROFILE, "ホーム"},
};

const Row &RowOf(CSpecialFolderTable::Folder folder)
{
    return kRows[folder];
}

} // namespace

std::optional<CItemIdList> CSpecialFolderTable::Locate(Folder folder)
{
    const Row &row = RowOf(folder);
    if (row.csidl >= 0)
        return CShellNamespace::SpecialFolder(row.csidl);
    const QByteArray path = CShellNamespace::UserDir("DOWNLOAD");
    struct stat st;
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return CShellNamespace::LocalItem(path);
}

QString CSpecialFolderTable::Name(Folder folder)
{
    return QString::fromUtf8(RowOf(folder).name);
}

QList<CSpecialFolderTable::Entry> CSpecialFolderTable::MenuFolders()
{
    // The desktop's own folder is left out: the virtual desktop shows its
    // items, and two "desktops" in one menu confuse. Configuration and cache
    // folders are hidden folders and stay out of a menu of places.
    return Located({Desktop, Documents, Downloads, Pictures, Music, Videos, Recent, Trash, Computer,
        Network, Templates, Home});
}

QList<CSpecialFolderTable::Entry> CSpecialFolderTable::BarFolders()
{
    // The sixth folder of the bar, the control panel, has no counterpart here.
    return Located({Desktop, Documents, Computer, Network, Trash});
}

void CSpecialFolderTable::SetLocatorForTest(Locator locator)
{
    g_locator = std::move(locator);
}

QList<CSpecialFolderTable::Entry> CSpecialFolderTable::Located(
    std::initializer_list<Folder> folders)
{
    QList<Entry> entries;
    for (Folder folder : folders) {
        const std::optional<CItemIdList> item = g_locator ? g_locator(folder) : Locate(folder);
        if (item)
            entries.append(Entry{folder, Name(folder), *item});
    }
    return entries;
}
