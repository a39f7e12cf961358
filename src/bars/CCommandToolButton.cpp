#include "CCommandToolButton.h"

#include <QTextDocument>

CCommandToolButton::CCommandToolButton(
    int commandId, const QString &name, const QStringList &commands, QObject *parent)
    : QAction(parent), m_commandId(commandId), m_commands(commands)
{
    // The button would swallow "&" and a trailing "..." of a name from data.
    setText(QString(name).replace(u'&', QStringLiteral("&&")));
    setIconText(text());
    setToolTip(name.isEmpty() ? QString() : Qt::convertFromPlainText(name, Qt::WhiteSpacePre));
}
