#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

// The thumbnails waiting for an extraction, by item id, highest priority
// first. The UI thread adds and raises, extraction threads take; each id
// waits at most once, so an item shown again moves instead of being decoded
// twice.
class CThumbnailQueue
{
public:
    struct Request
    {
        int id = 0;
        QString path;
        int width = 0;
        int height = 0;
    };

    // true when the id is new; one already waiting takes the new request and
    // priority (a rebuild may have changed the cell size).
    bool Push(Request request, qint64 priority);
    // false when the id does not wait.
    bool Raise(int id, qint64 priority);
    std::optional<Request> Take();
    void Clear();
    qsizetype Size() const;

private:
    mutable std::mutex m_mutex;
    std::map<qint64, Request, std::greater<qint64>> m_byPriority;
    QHash<int, qint64> m_priorityOf; // id -> key in m_byPriority
};
