/*
 * Turns raw item data into the texts and icon names a detail view shows. The formatters for sizes,
 * dates and modes are pure conversions that answer an empty string where there is nothing to show.
 * Owner and type names cost a lookup, so they go through one shared memo, with a separate mutex
 * and table for each kind. A content type is first found from an item and then passed on as a
 * string to get its readable name or its icon.
 */
#include "CShellDetails.h"

#include "CShellItem.h"
#include "CShellName.h"
#include "platform/GLibPtr.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gio/gio.h>
#include <pwd.h>
#include <sys/stat.h>

QString CShellDetails::FormatSize(qint64 bytes)
{
    if (bytes < 0)
        return {};
    // Adding 1023 before the division rounds up: 1 byte gives 1, 1024 still gives 1, 1025 gives 2,
    // and 0 stays 0.
    const qint64 kb = (bytes + 1023) / 1024;
    QString digits = QString::number(kb);
    // Works from the right so that earlier insertions don't shift later positions: "1234567"
    // becomes "1234,567" at i = 4, then "1,234,567" at i = 1. Stopping at 0 keeps "123" free of a
    // leading comma.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits + QStringLiteral(" KB");
}

QString CShellDetails::FormatDate(qint64 msecs)
{
    if (msecs == 0)
        return {};
    return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(msecs), QLocale::ShortFormat);
}

QString CShellDetails::FormatMode(quint32 mode)
{
    // A regular file matches none of the type tests and keeps the leading dash.
    QString s(10, QLatin1Char('-'));
    if (S_ISDIR(mode))
        s[0] = u'd';
    else if (S_ISLNK(mode))
        s[0] = u'l';
    else if (S_ISCHR(mode))
        s[0] = u'c';
    else if (S_ISBLK(mode))
        s[0] = u'b';
    else if (S_ISFIFO(mode))
        s[0] = u'p';
    else if (S_ISSOCK(mode))
        s[0] = u's';
    const char *rwx = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) {
        // The octal mask walks from owner read (0400, i = 0) down to execute for others (0001, i =
        // 8), so 0755 gives "rwxr-xr-x".
        if (mode & (0400 >> i))
            s[i + 1] = QLatin1Char(rwx[i]);
    }
    // The special bits share the execute positions and must be written after the loop. A small
    // letter means execute is set too, a capital that it is not: 04755 gives "rwsr-xr-x", 04644
    // gives "rwSr--r--".
    if (mode & S_ISUID)
        s[3] = (mode & S_IXUSR) ? u's' : u'S';
    if (mode & S_ISGID)
        s[6] = (mode & S_IXGRP) ? u's' : u'S';
    if (mode & S_ISVTX)
        s[9] = (mode & S_IXOTH) ? u't' : u'T';
    return s;
}

namespace {
// A small process-wide memo; compute runs outside the lock.
template<typename Key, typename Compute>
QString Cached(QMutex &mutex, QHash<Key, QString> &cache, const Key &key, Compute compute)
{
    {
        QMutexLocker lock(&mutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    const QString value = compute();
    QMutexLocker lock(&mutex);
    // Two threads that miss on the same key both compute it, and the later insert replaces the
    // earlier one. Compute must therefore give an equally good answer each time.
    cache.insert(key, value);
    return value;
}
} // namespace

QString CShellDetails::OwnerName(quint32 uid)
{
    static QMutex mutex;
    static QHash<quint32, QString> cache;
    return Cached(mutex, cache, uid, [uid] {
        struct passwd pw;
        struct passwd *result = nullptr;
        char buf[4096];
        // An unknown uid also returns 0 but leaves result null, so both are tested. The name
        // points into buf and has to be copied into a QString before the lambda returns.
        if (getpwuid_r(uid, &pw, buf, sizeof buf, &result) == 0 && result)
            return QString::fromLocal8Bit(result->pw_name);
        // The number stands in for a missing name and is cached like one.
        return QString::number(uid);
    });
}

QString CShellDetails::ContentTypeOf(const CShellItem &item)
{
    // The folder test comes first because the guess sees only the name, and a folder called
    // "a.png" would pass for an image.
    if (item.IsFolder())
        return QStringLiteral("inode/directory");
    const QByteArray name = CShellName::ToBytes(item.Name());
    gboolean uncertain = false;
    return QString::fromUtf8(
        GCharPtr(g_content_type_guess(name.constData(), nullptr, 0, &uncertain)).get());
}

namespace {
QString JapaneseComment(const QString &type)
{
    // The type doubles as a relative path: "text/plain" is looked up as "mime/text/plain.xml" in
    // the data folders.
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
        QStringLiteral("mime/") + type + QStringLiteral(".xml"));
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&f);
    // atEnd also turns true on a parse error, so a damaged file ends the loop and yields no
    // comment.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("comment")
            && xml.attributes().value(QLatin1String("xml:lang")) == QLatin1String("ja"))
            return xml.readElementText();
    }
    return {};
}
} // namespace

QString CShellDetails::TypeName(const QString &contentType)
{
    if (contentType.isEmpty())
        return {};
    static QMutex mutex;
    static QHash<QString, QString> cache;
    // Capturing by reference is enough, since Cached calls the lambda before it returns and does
    // not keep it.
    return Cached(mutex, cache, contentType, [&contentType] {
        QString name = JapaneseComment(contentType);
        if (name.isEmpty()) {
            const QByteArray t = contentType.toUtf8();
            name = QString::fromUtf8(GCharPtr(g_content_type_get_description(t.constData())).get());
        }
        return name.isEmpty() ? contentType : name;
    });
}

QString CShellDetails::IconNameOf(const QString &contentType)
{
    if (contentType == QLatin1String("inode/directory"))
        return QStringLiteral("folder");
    const QByteArray t = contentType.toUtf8();
    // A null answer from GIO becomes an empty string here, which the return below replaces with a
    // generic name.
    const QString generic
        = QString::fromUtf8(GCharPtr(g_content_type_get_generic_icon_name(t.constData())).get());
    QString specific = contentType;
    // Icon names use a dash for the slash. The result holds two candidates, the specific one
    // first, as in "text-plain|text-x-generic"; callers have to split it at the bar.
    specific.replace(QLatin1Char('/'), QLatin1Char('-'));
    return specific + QLatin1Char('|')
        + (generic.isEmpty() ? QStringLiteral("text-x-generic") : generic);
}
