#pragma once

#include "CItemIdList.h"
#include "CShellError.h"
#include "CShellItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Item identity of the namespace. The root is the virtual desktop; its
// children are the home folder, コンピューター (drives), ごみ箱, ネットワーク and
// the items of the XDG desktop folder. Virtual segments start with "/", which
// no file name can contain, so they never collide with a desktop item.
//
// One canonical chain per local path: a path inside the home folder is reached
// through the home folder, any other through the drive with the longest
// mount-point prefix (the system root "/" at least).
class CShellNamespace
{
public:
    static inline const QString HomeSegment = QStringLiteral("/:home");
    static inline const QString ComputerSegment = QStringLiteral("/:computer");
    static inline const QString TrashSegment = QStringLiteral("/:trash");
    static inline const QString NetworkSegment = QStringLiteral("/:network");
    static inline const QString OwnScheme = QStringLiteral("kestrune");

    enum class Kind { Root, Computer, Drive, Local, Gio, None };

    struct Drive
    {
        QString mountPath; // segment text (CShellName form)
        QString name;
        QString fsType;
        QByteArray device; // the mount table's device ("/dev/sdb1", "server:/share")
        bool removable = false;
    };

    static CItemIdList Root() { return CItemIdList(); }

    // none for text naming no item, relative text and schemes GIO cannot serve.
    static std::optional<CItemIdList> PathToItem(const QString &text);
    // The item the text names, without asking whether it exists: no I/O for
    // remote schemes, so a server that is not mounted or not answering
    // cannot hold the caller up.
    static std::optional<CItemIdList> ParseItem(const QString &text);
    // The item for a local path, without checking that it exists.
    static CItemIdList LocalItem(const QByteArray &absolutePath);

    static Kind KindOf(const CItemIdList &item);
    // Byte path of a local item (drives and home included); empty otherwise.
    static QByteArray LocalPath(const CItemIdList &item);
    // GIO URI of any item GIO can serve (file:// for local ones); empty otherwise.
    static QString Uri(const CItemIdList &item);
    static QString ParsingName(const CItemIdList &item);
    // flags: SHGDN_NORMAL, SHGDN_INFOLDER, SHGDN_FOREDITING, SHGDN_FORADDRESSBAR,
    // SHGDN_FORPARSING (and INFOLDER | FORPARSING). Empty text when not nameable.
    static QString DisplayName(const CItemIdList &item, quint32 flags);

    // A fresh snapshot (what an enumeration of the parent would give).
    static bool Snapshot(const CItemIdList &item, CShellItem *out);
    // Does the item exist now? Local checks on network file systems give up
    // after timeoutMs and answer false rather than block the caller.
    static bool Exists(const CItemIdList &item, int timeoutMs = 1000);
    // The same, saying why not: NotFound, or NotAnswering when the bounded
    // check gave up.
    static CShellError CheckExists(const CItemIdList &item, int timeoutMs = 1000);
    static quint32 GetAttributes(const CItemIdList &item, quint32 request);

    static bool IsSchemeSupported(const QString &scheme);
    static bool HasTrash() { return IsSchemeSupported(QStringLiteral("trash")); }
    static bool HasNetwork() { return IsSchemeSupported(QStringLiteral("network")); }

    static QByteArray HomePath();
    // The XDG desktop folder ($HOME/Desktop unless user-dirs.dirs says otherwise).
    static QByteArray DesktopPath();
    // An XDG user folder from user-dirs.dirs ("DOCUMENTS", "TEMPLATES", ...);
    // empty when not configured.
    static QByteArray UserDir(const char *key);
    static QList<Drive> Drives();
    static std::optional<Drive> DriveOf(const QString &mountSegment);
    // Is the drive's file system one whose calls can hang (network, automount)?
    static bool IsSlowFileSystem(const QString &fsType);
    // Test seam: replaces lstat in existence checks and treats every path as
    // being on a slow file system; an empty hook restores the real calls.
    static void SetStatHookForTest(std::function<bool(const QByteArray &path)> hook);

    // The special-folder table: shell folder number to item; none for numbers
    // without a Linux counterpart or folders that do not exist.
    static std::optional<CItemIdList> SpecialFolder(int csidl);
};
