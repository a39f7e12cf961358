#include "CPreTranslate.h"

#include <QKeyEvent>

bool CPreTranslate::PreTranslateEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claiming the key stops shortcuts and mnemonics; it then arrives as
        // a key press.
        if (WantsKey(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return PreTranslateKey(static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}
