#include "CZEdit.h"

#include "platform/CKeyTranslator.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

enum : quint32 { VK_A = 0x41, VK_C = 0x43, VK_V = 0x56, VK_X = 0x58, VK_Z = 0x5A };

quint32 EditKey(const QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return 0;
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    if (!key.ctrl)
        return 0;
    switch (key.virtualKey) {
    case VK_A:
    case VK_C:
    case VK_V:
    case VK_X:
    case VK_Z:
        return key.virtualKey;
    default:
        return 0;
    }
}

// One line only: text pasted or dropped from a terminal or an editor often
// ends in a line break, which a path, a name or an INI value cannot hold.
// Line breaks are dropped wherever they are; the rest of the text stays.
class CSingleLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        auto isBreak = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
        int removedBeforeCursor = 0;
        for (int i = 0; i < pos && i < input.size(); ++i)
            removedBeforeCursor += isBreak(input.at(i)) ? 1 : 0;
        const qsizetype before = input.size();
        input.removeIf(isBreak);
        if (input.size() != before)
            pos -= removedBeforeCursor;
        return Acceptable;
    }
};

} // namespace

CZEdit::CZEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new CSingleLineValidator(this));
}

bool CZEdit::KeepsKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool CZEdit::WantsKey(const QKeyEvent *event) const
{
    return EditKey(event) != 0;
}

bool CZEdit::PreTranslateKey(QKeyEvent *event)
{
    switch (EditKey(event)) {
    case VK_A:
        selectAll();
        break;
    case VK_C:
        copy();
        break;
    case VK_V:
        paste();
        break;
    case VK_X:
        cut();
        break;
    case VK_Z:
        // Also with Shift, where the line edit itself would redo.
        undo();
        break;
    default:
        return false;
    }
    event->accept();
    return true;
}

bool CZEdit::event(QEvent *event)
{
    if (PreTranslateEvent(event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (KeepsKey(key)) {
            // The box handles the key (Enter still emits returnPressed), then
            // keeps it from the dialog; Tab never reaches the focus chain.
            keyPressEvent(key);
            key->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}
