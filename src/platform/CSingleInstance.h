#pragma once

#include "platform/CFileLock.h"
#include "platform/CHandOverArea.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// One running instance per user. Every object lives in the user's private
// runtime folder: the instance lock "<base name>.lock", the mapping lock
// "KestruneMappingMutex", the hand-over area "KestruneMapping" and, once the
// first instance has finished starting, the socket "<base name>.socket" on
// which a later start announces a hand-over. Start() and Forward() are plain
// POSIX and run before the application object exists.
class CSingleInstance : public QObject
{
    Q_OBJECT
public:
    // The message that tells the running instance that the area holds folders.
    static constexpr const char *kAddViewMessage = "UWM_KESTRUNE_ADDVIEW";

    // runtimeFolder empty: the user's runtime folder (see DefaultRuntimeFolder).
    explicit CSingleInstance(const QString &baseName, const QString &runtimeFolder = QString());
    ~CSingleInstance() override;

    enum class StartResult { First, Running, Unavailable };
    // Takes the instance lock. Running: another instance holds it.
    // Unavailable: no private runtime folder; the process runs on its own.
    StartResult Start();
    // Start(), but a running instance that is still starting (it holds the
    // lock and does not listen yet) is waited for, up to timeoutMs: it either
    // starts listening (Running) or, without the single-instance setting,
    // lets the lock go (First). A quick second start is then not lost.
    StartResult StartWaiting(int timeoutMs);

    // The later start: hands the folders to the running instance and waits
    // until it has taken them. False when no instance listens (still
    // starting, or running without the single-instance setting); the folders
    // are then dropped, as a user of that setting expects.
    bool Forward(const QStringList &paths);

    // The end of the first instance's start-up. Without the setting the lock
    // is let go so that later starts run on their own; with it the area is
    // opened and the socket starts listening. onAddView runs on the UI thread
    // for each announcement of a peer of the same user.
    bool Publish(bool singleInstance, std::function<void()> onAddView);
    // Copies the valid slots under the mapping lock (the receiver's step)
    // and lets the waiting sender go.
    QStringList ReadHandOver();
    // Stops listening, removes the area and lets go of the instance lock.
    void Release();

    bool IsPublished() const { return m_listenFd >= 0; }
    QString RuntimeFolder() const { return m_folder; }
    QString LockPath() const;
    QString MappingLockPath() const;
    QString AreaPath() const;
    QString SocketPath() const;
    QString ForwardLockPath() const;

    // $XDG_RUNTIME_DIR when it is private to the user, else /tmp/Kestrune-<uid>
    // (created 0700); "" when neither is a folder that only the user can use.
    static QString DefaultRuntimeFolder();
    // The program file's name without its extension ("Kestrune").
    static QString ProgramBaseName();
    static bool IsPrivateFolder(const QString &folder);

private:
    struct Connection;
    void OnNewConnection();
    void OnReadable(Connection *connection);
    void CloseConnection(Connection *connection);

    QString m_baseName;
    QString m_folder;
    CFileLock m_instanceLock;
    CHandOverArea m_area;
    int m_listenFd = -1;
    QSocketNotifier *m_listenNotifier = nullptr;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::function<void()> m_onAddView;
};
