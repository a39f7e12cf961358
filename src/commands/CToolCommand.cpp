/*
 * Reads the icon index from its text, ignoring surrounding blanks.
 */
#include "CToolCommand.h"

int CToolCommand::IconIndexNumber() const
{
    bool ok = false;
    const int index = m_iconIndex.trimmed().toInt(&ok);
    return ok ? index : 0;
}
