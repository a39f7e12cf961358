#pragma once

#include <QStringList>
#include <QWidget>

class CAutoCompleteComboBox;
class CCommandCandidateListCtrl;
class QLineEdit;
class QListWidget;
class QPushButton;

// The command half of the binding and tool bar pages: the command list of
// the entry being edited, a completing combo box with "追加", "削除",
// "クリア", and the candidate list with its filter and "絞込み" (a double
// click adds the row's command).
class CCommandListEditor : public QWidget
{
    Q_OBJECT
public:
    explicit CCommandListEditor(QWidget *parent = nullptr);

    // The lines that are not blank, in order.
    QStringList Commands() const;
    void SetCommands(const QStringList &commands);

    // The combo box's text, when not empty, at the end of the list.
    void AddCommand();
    // Then the command now at that place is selected, or the one before.
    void DeleteCommand();
    void ClearCommands();
    // The filter box's text becomes the candidates' filter; they refill.
    void ApplyFilter();

    QListWidget *CommandList() const { return m_commands; }
    CAutoCompleteComboBox *CommandBox() const { return m_combo; }
    QLineEdit *FilterBox() const { return m_filter; }
    CCommandCandidateListCtrl *Candidates() const { return m_candidates; }
    QPushButton *Button(const QString &text) const;

private:
    QListWidget *m_commands;
    CAutoCompleteComboBox *m_combo;
    QLineEdit *m_filter;
    CCommandCandidateListCtrl *m_candidates;
};
