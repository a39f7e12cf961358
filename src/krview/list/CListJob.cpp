/*
 * Runs work on a detached thread and posts its event under the channel's mutex. Close takes the
 * same mutex, so a post is either complete before Close returns or not made.
 */
#include "CListJob.h"

#include <QCoreApplication>
#include <thread>

std::shared_ptr<CListJob::Channel> CListJob::OpenChannel(QObject *receiver)
{
    auto channel = std::make_shared<Channel>();
    channel->receiver = receiver;
    return channel;
}

void CListJob::Close(Channel &channel)
{
    std::lock_guard<std::mutex> lock(channel.mutex);
    channel.receiver = nullptr;
}

void CListJob::Start(std::shared_ptr<Channel> channel, Work work)
{
    std::thread([channel = std::move(channel), work = std::move(work)] {
        std::unique_ptr<QEvent> answer = work();
        if (!answer)
            return;
        std::lock_guard<std::mutex> lock(channel->mutex);
        // The event queue takes ownership; a dropped answer is freed by its pointer.
        if (channel->receiver)
            QCoreApplication::postEvent(channel->receiver, answer.release());
    }).detach();
}
