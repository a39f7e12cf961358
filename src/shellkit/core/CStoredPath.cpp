#include "CStoredPath.h"

#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"

#include <QRegularExpression>

namespace {

bool NeedsUri(const QString &path)
{
    for (const QChar c : path) {
        if (c == u',' || c == u'\n' || c == u'\r' || c.isSurrogate())
            return true;
    }
    return false;
}

// "~", "$HOME", "${HOME}", "%HOME%" or "$XDG_X_DIR", "${XDG_X_DIR}" at the
// start, followed by the end or "/".
const QRegularExpression &VariablePattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:(~)|\\$(HOME|XDG_[A-Z]+_DIR)|\\$\\{(HOME|XDG_[A-Z]+_DIR)\\}|%(HOME)%)(?=/|$)"));
    return pattern;
}

QByteArray FolderOf(const QString &variable)
{
    if (variable.isEmpty() || variable == u"~" || variable == u"HOME")
        return CShellNamespace::HomePath();
    const QByteArray key = variable.mid(4, variable.size() - 8).toLatin1();
    if (key == "DESKTOP")
        return CShellNamespace::DesktopPath();
    return CShellNamespace::UserDir(key.constData());
}

} // namespace

QString CStoredPath::ToStored(const QString &parsingName)
{
    if (!NeedsUri(parsingName))
        return parsingName;
    if (!parsingName.startsWith(u'/')) {
        // Other schemes are URIs already; only their commas are left.
        QString uri = parsingName;
        return uri.replace(u',', QStringLiteral("%2C"))
            .replace(u'\n', QStringLiteral("%0A"))
            .replace(u'\r', QStringLiteral("%0D"));
    }
    return QStringLiteral("file://")
        + QString::fromLatin1(CShellName::ToBytes(parsingName).toPercentEncoding("/"));
}

bool CStoredPath::HasVariable(const QString &text)
{
    return VariablePattern().match(text).hasMatch();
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
    const QRegularExpressionMatch match = VariablePattern().match(text);
    if (!match.hasMatch())
        return text;
    QString variable;
    for (int i = 1; i <= 4 && variable.isEmpty(); ++i)
        variable = match.captured(i);
    const QByteArray folder = FolderOf(variable);
    if (folder.isEmpty())
        return QString();
    return CShellName::FromBytes(folder) + text.mid(match.capturedLength());
}
