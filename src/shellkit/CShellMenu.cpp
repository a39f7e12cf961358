/*
 * Turns a provider's entry tree into menu actions and runs the id chosen from them. Leaf actions
 * carry their entry's id, which goes to Invoke with the same provider. The provider runs the
 * command first; when it answers CallerHandles, the properties and openwithother verbs open their
 * window here, and other verbs return that answer to the caller.
 */
#include "CShellMenu.h"

#include "CAppChooserDialog.h"
#include "CPropertiesDialog.h"
#include "CShellErrorText.h"

#include <QAction>
#include <QMenu>

namespace {

void Fill(QMenu *menu, const QList<CShellMenuProvider::Entry> &entries)
{
    for (const auto &e : entries) {
        if (e.IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        // Labels from data (application and template names) are not mnemonics.
        QString label = e.label;
        // Qt reads a single & as an access key, so a template named A&B is passed as A&&B to show
        // as A&B.
        if (e.verb == QLatin1String("openwith") || e.id >= CShellMenuProvider::IdNewTemplateFirst)
            label.replace(QLatin1Char('&'), QLatin1String("&&"));
        if (!e.children.isEmpty()) {
            QMenu *sub = menu->addMenu(label);
            sub->setEnabled(e.enabled);
            Fill(sub, e.children);
            continue;
        }
        QAction *a = menu->addAction(label);
        a->setData(e.id);
        a->setEnabled(e.enabled);
        if (e.isDefault) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
            menu->setDefaultAction(a);
        }
    }
}
} // namespace

void CShellMenu::Fill(QMenu *menu, const CShellMenuProvider &provider)
{
    ::Fill(menu, provider.Entries());
}

CShellMenuProvider::Result CShellMenu::Invoke(
    CShellMenuProvider &provider, int id, QWidget *parent, QString *error, CItemIdList *created)
{
    QList<CShellError> errors;
    const CShellMenuProvider::Result result = provider.InvokeCommand(id, &errors, created);
    // Undo reports the whole list of what is left; other verbs report the first error.
    if (error && !errors.isEmpty()) {
        *error = provider.VerbOf(id) == QLatin1String("undo")
            ? CShellErrorText::UndoMessage(errors)
            : CShellErrorText::Message(errors.front());
    }
    if (result == CShellMenuProvider::CallerHandles
        && provider.VerbOf(id) == QLatin1String("properties")) {
        CPropertiesDialog::ShowFor(provider.Target(), parent);
        return CShellMenuProvider::Done;
    }
    if (result == CShellMenuProvider::CallerHandles
        && provider.VerbOf(id) == QLatin1String("openwithother")) {
        QString why;
        const bool ok = CAppChooserDialog::OpenWith(provider.Targets(), parent, &why);
        if (error)
            *error = why;
        // A false answer without a reason counts as Done, so Failed comes with a text to show.
        return ok || why.isEmpty() ? CShellMenuProvider::Done : CShellMenuProvider::Failed;
    }
    return result;
}
