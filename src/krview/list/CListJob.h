#pragma once

#include <QEvent>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

// Work whose calls may wait on a server (binding a remote folder, asking
// whether it still exists, resolving a remote URI) on a detached thread of
// its own. The work holds copies only and hands its answer, an event, to the
// receiver of a channel; the owner closes the channel when it goes, so going
// never waits for the server and a late answer is dropped.
class CListJob
{
public:
    struct Channel
    {
        std::mutex mutex;
        QObject *receiver = nullptr;
    };
    using Work = std::function<std::unique_ptr<QEvent>()>;

    static std::shared_ptr<Channel> OpenChannel(QObject *receiver);
    // After this no answer reaches the receiver; a post under way has ended.
    static void Close(Channel &channel);
    // A work that gives no event has nothing to say.
    static void Start(std::shared_ptr<Channel> channel, Work work);
};
