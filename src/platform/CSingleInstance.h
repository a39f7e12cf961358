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
    // The running instance's answer once it has taken the area's folders.
    static constexpr const char *kTakenReply = "TAKEN";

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

    struct ForwardResult
    {
        // The running instance took the folders (all but notHandedOver).
        bool delivered = false;
        // Too long or too many for the area; nobody opens them.
        QStringList notHandedOver;
        // Why nothing was delivered; nothing of the folders stays behind.
        QString problem;
    };
    // The later start: hands the folders to the running instance and waits
    // until it has taken them. Starts take turns; within its turn a start
    // adds its folders after any slots not yet taken and withdraws them when
    // no answer comes in time, so every folder is taken once or handed back.
    ForwardResult Forward(const QStringList &paths);
    // How long Forward waits for the running instance's answer; the wait
    // for a turn follows from it.
    void SetAnswerWait(int milliseconds) { m_answerWaitMs = milliseconds; }

    // The end of the first instance's start-up. Without the setting the lock
    // is let go so that later starts run on their own; with it the area is
    // opened and the socket starts listening. onAddView runs on the UI thread
    // for each announcement of a peer of the same user. When that fails the
    // lock is let go too, and stderr says why. False without the lock.
    bool Publish(bool singleInstance, std::function<void()> onAddView);
    bool HoldsLock() const { return m_instanceLock.IsLocked(); }
    // Takes the valid slots under the mapping lock (the receiver's step):
    // copies them, resets the count and answers the waiting senders. Empty
    // when the area could not be taken; the senders then get no answer.
    QStringList ReadHandOver();
    // Stops listening, removes the area and lets go of the instance lock.
    void Release();

    bool IsPublished() const { return m_listenFd >= 0; }
    QString RuntimeFolder() const { return m_folder; }
    QString LockPath() const;
    QString MappingLockPath() const;
    QString AreaPath() const;
    // Reads the hand-over area under the mapping lock and hands its bytes to
    // edit, writing them back when edit says it changed them. False when the
    // area cannot be locked, read or written.
    bool EditArea(const std::function<bool(uchar *data)> &edit) const;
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
    // Connections are named by a serial number, never by address: a nested
    // event loop in onAddView may close one and accept another at the same
    // address.
    void OnReadable(quint64 id);
    void CloseConnection(quint64 id);
    std::vector<std::unique_ptr<Connection>>::iterator Find(quint64 id);
    bool Fail(const char *what, int error = 0);

    QString m_baseName;
    QString m_folder;
    CFileLock m_instanceLock;
    CHandOverArea m_area;
    int m_listenFd = -1;
    QSocketNotifier *m_listenNotifier = nullptr;
    std::vector<std::unique_ptr<Connection>> m_connections;
    quint64 m_lastConnection = 0;
    std::function<void()> m_onAddView;
    int m_answerWaitMs = 5000;
};
