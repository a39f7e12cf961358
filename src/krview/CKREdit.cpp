#include "CKREdit.h"

#include "platform/CKeyTranslator.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMetaObject>

namespace {

// Off unless enabled ("kr.edit.info=true"): says when the box is ready to
// be typed into.
Q_LOGGING_CATEGORY(lcEdit, "kr.edit", QtWarningMsg)

enum : quint32 { VK_UP = 0x26, VK_DOWN = 0x28 };

// Up or Down without Ctrl: the keys that step the selection mode.
quint32 ModeKey(const QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return 0;
    const CKeyTranslator::Key key = CKeyTranslator::Translate(event);
    if (key.ctrl || (key.virtualKey != VK_UP && key.virtualKey != VK_DOWN))
        return 0;
    return key.virtualKey;
}

} // namespace

CKREdit::CKREdit(QWidget *parent) : CZEdit(parent)
{ }

void CKREdit::SetSelectionMode(int mode)
{
    m_mode = (mode == BeforeExtension || mode == Extension) ? mode : WholeText;
}

void CKREdit::ApplySelectionMode()
{
    // Queued on this object: dropped when the box is gone before it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            SelectModeRange();
            qCInfo(lcEdit) << "edit selection applied" << selectionStart() << selectedText().size();
        },
        Qt::QueuedConnection);
}

CKREdit::Range CKREdit::RangeFor(const QString &text, int mode)
{
    const int size = int(text.size());
    const int dot = int(text.lastIndexOf(QLatin1Char('.')));
    // A name that starts with its only dot (".bashrc") is a hidden name, not
    // an extension: it is handled like a name without a dot.
    if (dot <= 0 || mode == WholeText)
        return {0, size};
    if (mode == BeforeExtension)
        return {0, dot};
    return {dot + 1, size - dot - 1};
}

void CKREdit::SelectModeRange()
{
    const Range range = RangeFor(text(), m_mode);
    // The cursor ends at the range's end and the box scrolls it into view.
    setSelection(range.start, range.length);
    if (range.length == 0)
        setCursorPosition(range.start);
}

bool CKREdit::WantsKey(const QKeyEvent *event) const
{
    return ModeKey(event) != 0 || CZEdit::WantsKey(event);
}

bool CKREdit::PreTranslateKey(QKeyEvent *event)
{
    switch (ModeKey(event)) {
    case VK_DOWN:
        m_mode = (m_mode + 1) % 3;
        break;
    case VK_UP:
        m_mode = (m_mode + 2) % 3;
        break;
    default:
        return CZEdit::PreTranslateKey(event);
    }
    SelectModeRange();
    event->accept();
    return true;
}
