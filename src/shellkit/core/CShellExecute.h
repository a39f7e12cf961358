#pragma once

#include "CItemIdList.h"
#include "CShellError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Opening items: documents with the default application for their type,
// executables (ELF or "#!" with the execute bit) with an argv list in their
// own folder, desktop applications through GIO. Never a shell string.
class CShellExecute
{
public:
    struct Request
    {
        enum Kind { Document, Program, DesktopApp, OpenWith } kind = Document;
        QStringList argv; // Program: the file itself, nothing else
        QString uri; // Document
        QString workingDir; // Program
        QString desktopFile; // DesktopApp
        QString appId; // OpenWith
        QStringList uris; // OpenWith; DesktopApp: the files handed to it
    };
    struct Application
    {
        QString id;
        QString name;
        QString iconName;
    };
    using LaunchHook = std::function<bool(const Request &, CShellError *error)>;

    // error says why not. Folders are not executed (callers enter them).
    static bool Execute(const CItemIdList &item, CShellError *error = nullptr);
    // Starts the item with the given items as its arguments, each one
    // argument: a program gets their paths after its own, a desktop
    // application their files; a document opens alone with its application.
    static bool Execute(
        const CItemIdList &item, const QList<CItemIdList> &arguments, CShellError *error);
    // A folder handed to the system's default handler for folders.
    static bool OpenFolder(const CItemIdList &folder, CShellError *error = nullptr);
    static bool OpenWith(
        const QString &appId, const QList<CItemIdList> &items, CShellError *error = nullptr);
    // Desktop applications registered for the item's type, default first.
    static QList<Application> ApplicationsFor(const CItemIdList &item);
    // Every application the desktop shows in its menus, by name.
    static QList<Application> AllApplications();
    // Makes the application the default for the item's type; false with the
    // system's reason when that cannot be saved.
    static bool SetDefaultFor(
        const CItemIdList &item, const QString &appId, CShellError *error = nullptr);

    // Shortcuts: symbolic links and .desktop files of Type=Link.
    static bool IsShortcut(const CItemIdList &item);
    // The target item; none when the target is missing or cannot be served.
    static std::optional<CItemIdList> ResolveLink(const CItemIdList &item);

    // Test seam: launches go to hook instead of the system.
    static void SetLaunchHook(LaunchHook hook);

    // What Execute would do, without doing it (used by Execute and tests).
    static std::optional<Request> RequestFor(const CItemIdList &item, CShellError *error);
    static std::optional<Request> RequestFor(
        const CItemIdList &item, const QList<CItemIdList> &arguments, CShellError *error);
};
