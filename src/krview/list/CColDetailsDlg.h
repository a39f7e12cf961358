#pragma once

#include <QDialog>

class CColDispInfo;
class QListWidget;

// The column chooser: every column of the shown folder but the name, each
// with a check box telling whether the list shows it. OK writes the flags
// back; Cancel leaves them. Columns are kept by number and looked up again
// at OK, since the folder may change while the dialog is open.
class CColDetailsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CColDetailsDlg(QWidget *parent = nullptr);

    // Fills the list; none shows an empty list.
    void SetColumns(CColDispInfo *columns);
    QListWidget *List() const { return m_list; }

    void accept() override;

private:
    QListWidget *m_list;
    CColDispInfo *m_columns = nullptr;
};
