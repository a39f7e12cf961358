#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class CMainFrame;

// The freedesktop file-manager interface on the session bus
// (org.freedesktop.FileManager1): browsers' "show in folder" and many other
// programs call it. Calls take the hand-over's path: the window comes
// forward and the items open through COpenItems.
class CFileManagerService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    static inline const QString ServiceName = QStringLiteral("org.freedesktop.FileManager1");
    static inline const QString ObjectPath = QStringLiteral("/org/freedesktop/FileManager1");

    explicit CFileManagerService(CMainFrame *frame);
    ~CFileManagerService() override;

    // Registers the object and asks for the name. Another owner keeps it
    // (this process waits in the bus's queue) unless replace is set, the
    // user's choice ("FileManager1", "Replace" in Kestrune.ini). False
    // without a session bus.
    bool Start(bool replace);
    // "Replace" as the user set it; missing or empty is 0.
    static bool ReadReplaceSetting();

public Q_SLOTS:
    // Each URI is a folder, shown in a folder tab of its own.
    void ShowFolders(const QStringList &uris, const QString &startupId);
    // Each URI is any item, shown selected in a tab of its folder.
    void ShowItems(const QStringList &uris, const QString &startupId);
    // The properties dialog of each item.
    void ShowItemProperties(const QStringList &uris, const QString &startupId);

private:
    void SetOwner(bool owner);
    // The caller waits for the answer; the work (which may ask questions in
    // dialogs) runs from the event loop after it.
    void Later(std::function<void(CMainFrame *)> work);

    QPointer<CMainFrame> m_frame;
    bool m_registered = false;
    bool m_owner = false;
};
