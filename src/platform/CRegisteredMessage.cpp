/*
 * Maps names to custom event types; one lock spans lookup and insertion, so concurrent callers
 * cannot register a name twice.
 */
#include "CRegisteredMessage.h"

#include <QHash>
#include <QMutex>

QEvent::Type CRegisteredMessage::Register(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, int> types;
    QMutexLocker lock(&mutex);
    auto it = types.constFind(name);
    if (it != types.constEnd())
        return QEvent::Type(*it);
    const int type = QEvent::registerEventType();
    types.insert(name, type);
    return QEvent::Type(type);
}
