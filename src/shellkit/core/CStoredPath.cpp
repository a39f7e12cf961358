#include "CStoredPath.h"

#include "platform/CProfile.h"
#include "shellkit/core/CShellName.h"

QString CStoredPath::ToStored(const QString &parsingName)
{
    // Bytes that are not UTF-8 go into the URI as they are; the list
    // entries' form (UTF-8 URIs) covers the rest.
    if (parsingName.startsWith(u'/') && CShellName::HasEscapes(parsingName))
        return QStringLiteral("file://")
            + QString::fromLatin1(CShellName::ToBytes(parsingName).toPercentEncoding("/"));
    return CProfile::ListEntryForPath(parsingName);
}

QString CStoredPath::FromStored(const QString &text)
{
    if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        QString rest = text.mid(5);
        if (rest.startsWith(QStringLiteral("//"))) {
            rest = rest.mid(2);
            const qsizetype slash = rest.indexOf(u'/');
            const QString host = slash < 0 ? rest : rest.left(slash);
            // A file on another host is no local path: left as it is.
            if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
                return text;
            rest = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
        }
        if (!rest.startsWith(u'/'))
            return text;
        return CShellName::FromBytes(QByteArray::fromPercentEncoding(rest.toUtf8()));
    }
    return text;
}
