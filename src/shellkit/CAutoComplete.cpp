#include "CAutoComplete.h"

#include "shellkit/core/CEnumString.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

namespace {

constexpr int kBatch = 64;

} // namespace

CAutoComplete::CAutoComplete(QLineEdit *edit, CEnumString *source, QObject *parent)
    : QObject(parent)
    , m_edit(edit)
    , m_source(source)
    , m_model(new QStringListModel(this))
    , m_completer(new QCompleter(m_model, this))
{
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    // Keeps the completer from assuming a sorted list, since candidates stay in the order they
    // were given.
    m_completer->setModelSorting(QCompleter::UnsortedModel);
    // Driven from here, not installed on the edit: QLineEdit's own
    // completion would fight the appended text.
    m_completer->setWidget(edit);
    // Installed after the completer's own filter on the popup, so this one sees Tab first.
    m_completer->popup()->installEventFilter(this);
    edit->installEventFilter(this);
    // textEdited is not emitted for setText, so appending a suggestion does not start another
    // round of suggesting.
    connect(edit, &QLineEdit::textEdited, this, &CAutoComplete::OnTextEdited);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), edit,
        [this](const QString &text) {
            if (m_edit) {
                m_edit->setText(text);
                m_typed = text;
            }
        });
    // Moving through the list changes the box but not m_typed, which still holds the prefix the
    // list was built from.
    connect(m_completer, qOverload<const QString &>(&QCompleter::highlighted), edit,
        [this](const QString &text) {
            if (m_edit)
                m_edit->setText(text);
        });
    Reload();
}

void CAutoComplete::Reload()
{
    QStringList all;
    if (m_source) {
        m_source->Reset();
        QStringList batch;
        while (m_source->Next(kBatch, &batch) == CEnumString::Result::Ok)
            all += batch;
    }
    SetCandidates(all);
}

void CAutoComplete::SetCandidates(const QStringList &candidates)
{
    m_model->setStringList(candidates);
}

void CAutoComplete::Resuggest()
{
    // An appended tail or a highlighted row makes the text differ from m_typed, so late candidates
    // do not overwrite it.
    if (!m_edit || !m_edit->hasFocus() || m_edit->text() != m_typed)
        return;
    Suggest(m_typed, !m_edit->hasSelectedText());
}

QStringList CAutoComplete::Matches(const QString &prefix) const
{
    QStringList matches;
    for (const QString &text : m_model->stringList()) {
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            matches.append(text);
    }
    return matches;
}

void CAutoComplete::OnTextEdited(const QString &text)
{
    // Append only while typing forward, never after a deletion.
    const bool grew = text.size() > m_typed.size();
    // With "do" typed and a tail appended, Backspace removes the tail and leaves "do": 2 is not
    // greater than 2, so nothing is appended again.
    m_typed = text;
    Suggest(text, grew);
}

void CAutoComplete::Suggest(const QString &text, bool append)
{
    if (text.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->setCompletionPrefix(text);
    if (m_completer->completionCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
    // Appending would be wrong with the caret inside the text, where the user is still inserting.
    if (!append || m_edit->cursorPosition() != text.size())
        return;
    const QStringList matches = Matches(text);
    for (const QString &match : matches) {
        if (match.size() > text.size()) {
            // The suggestion's own spelling: names are compared exactly.
            m_edit->setText(match);
            // For "ho" and the match "Home" the box shows "Home" with the last two characters
            // selected, so the next key typed replaces them.
            m_edit->setSelection(text.size(), match.size() - text.size());
            break;
        }
    }
}

void CAutoComplete::AcceptSuggestion()
{
    QAbstractItemView *popup = m_completer->popup();
    if (popup->isVisible()) {
        // A highlighted row has already been put into the box.
        if (!popup->currentIndex().isValid()) {
            // Matches against m_typed because the box may already hold an appended tail.
            const QStringList matches = Matches(m_typed);
            if (!matches.isEmpty())
                m_edit->setText(matches.first());
        }
        popup->hide();
    } else if (!m_edit->hasSelectedText() || m_edit->selectionEnd() != m_edit->text().size()) {
        return; // nothing appended to accept; the caret stays
    }
    m_edit->deselect();
    m_edit->end(false);
    // The accepted text now counts as typed, so the next edit is measured against its full length.
    m_typed = m_edit->text();
}

bool CAutoComplete::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_edit) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab) {
            AcceptSuggestion();
            // From the list the key stops here; in the box it goes on to the
            // box, which keeps it from the focus chain.
            return watched == m_completer->popup();
        }
        // The box takes Enter and Esc for itself, and the completer leaves
        // its list open for keys the box took: Enter goes on to the box
        // with the list closed, Esc only closes the list.
        if (watched == m_completer->popup()
            && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
            m_completer->popup()->hide();
            return key == Qt::Key_Escape;
        }
    }
    return QObject::eventFilter(watched, event);
}
