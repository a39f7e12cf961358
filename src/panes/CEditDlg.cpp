/*
 * Builds a modal box with a single line edit, OK and cancel, and hands its text back through Ask.
 * Typed or pasted text is cleaned in the textChanged handler, and accept cleans it once more as it
 * stores it in m_text, which Ask reads after exec returns. A hook shared by all dialogs can answer
 * instead, and then no dialog is built.
 */
#include "CEditDlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
CEditDlg::Hook &hook()
{
    // Made on first use, so SetHook does not depend on the order of static initialisation.
    static CEditDlg::Hook h;
    return h;
}
} // namespace

CEditDlg::CEditDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1000"));
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton *cancel
        = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEditDlg::reject);
    // Shown at once, so the user sees the one line that will be kept.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString clean = WithoutLineBreaks(text);
        if (clean == text)
            return;
        // The cursor moves back by the characters lost: with "ab\r\ncd" and the cursor at 6, one
        // is lost and it lands at 5. setText emits textChanged again, but that nested call finds
        // nothing to clean and returns.
        const int cursor = m_edit->cursorPosition() - int(text.size() - clean.size());
        m_edit->setText(clean);
        m_edit->setCursorPosition(qBound(0, cursor, int(clean.size())));
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(390, 95);
}

void CEditDlg::SetText(const QString &text)
{
    m_text = text;
    m_edit->setText(text);
}

void CEditDlg::accept()
{
    m_text = WithoutLineBreaks(m_edit->text());
    QDialog::accept();
}

void CEditDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->selectAll();
}

QString CEditDlg::WithoutLineBreaks(const QString &text)
{
    QString clean = text;
    // The pair goes first, or each one would leave two spaces.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    clean.replace(u'\r', u' ');
    clean.replace(u'\n', u' ');
    return clean;
}

std::optional<QString> CEditDlg::Ask(QWidget *parent, const QString &caption, const QString &text)
{
    if (hook())
        return hook()(caption, text);
    CEditDlg dialog(parent);
    dialog.SetCaption(caption);
    dialog.SetText(text);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Text();
}

void CEditDlg::SetHook(Hook hook_)
{
    hook() = std::move(hook_);
}
