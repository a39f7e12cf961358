#pragma once

#include "shellkit/core/CItemIdList.h"
#include "shellkit/core/CShellExecute.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QListWidget;

// "Open with" for any application: the desktop's applications with a search
// field, and a choice to keep the chosen one as the type's default.
class CAppChooserDialog : public QDialog
{
    Q_OBJECT

public:
    CAppChooserDialog(const QList<CShellExecute::Application> &apps, QWidget *parent = nullptr);

    // The chosen application's id; empty when none is chosen.
    QString ChosenId() const;
    bool RememberAsDefault() const;
    QLineEdit *SearchField() const { return m_search; }
    QListWidget *List() const { return m_list; }

    // Asks, then opens items with the chosen application (the first item's
    // type gets it as default when asked to). error: why it failed; empty
    // when it worked or the user cancelled.
    static bool OpenWith(const QList<CItemIdList> &items, QWidget *parent, QString *error);

private:
    void Filter(const QString &text);

    QLineEdit *m_search;
    QListWidget *m_list;
    QCheckBox *m_remember;
};
