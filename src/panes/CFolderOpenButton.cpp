/*
 * Sets up a hover button, 16 pixels square and hidden at first.
 */
#include "CFolderOpenButton.h"

CFolderOpenButton::CFolderOpenButton(Kind kind, int controlId, QWidget *parent)
    : CIconButton(parent), m_kind(kind), m_controlId(controlId)
{
    resize(16, 16);
    hide();
}
