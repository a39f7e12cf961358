/*
 * Ask answers from a process-wide hook if one is set, ignoring the parent, and otherwise runs a
 * modal dialog.
 */
#include "CNameDialog.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {
CNameDialog::Hook &hook()
{
    static CNameDialog::Hook h;
    return h;
}
} // namespace

std::optional<QString> CNameDialog::Ask(QWidget *parent, const QString &current)
{
    if (hook())
        return hook()(current);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QString::fromUtf8("名前の変更"),
        QString::fromUtf8("名前:"), QLineEdit::Normal, current, &ok);
    // An empty text may have been confirmed, so only ok tells cancelling apart.
    if (!ok)
        return std::nullopt;
    return text;
}

void CNameDialog::SetHook(Hook hook_)
{
    hook() = std::move(hook_);
}
