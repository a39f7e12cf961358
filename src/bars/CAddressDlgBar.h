#pragma once

#include "bars/CDialogBarEx.h"

#include <QPointer>

class CAddressEdit;
class CAutoCompleteComboBox;
class CFrameTabs;
class CItemIdList;
class QPushButton;

// Band 230: the active folder's path, the paths shown during the run in the
// drop-down list, and a typed path opened in one of three ways.
class CAddressDlgBar : public CDialogBarEx
{
    Q_OBJECT
public:
    enum class Mode { ShowInActiveTab, NewTab, NewGroupTab };

    explicit CAddressDlgBar(CFrameTabs *tabs, QWidget *parent = nullptr);

    // The title's path: added to the list unless the list holds exactly
    // that text, and shown in the box.
    void ShowCurrentFolder(const QString &path);
    // Opens the box's text, after expanding variables in it.
    void Navigate(Mode mode);
    // Enter in the edit field: Ctrl a new group tab, else Shift a new tab,
    // else the active tab.
    void OnEnterKey(Qt::KeyboardModifiers keys);
    // The focus in the box with its text selected.
    void FocusEdit();

    CAutoCompleteComboBox *ComboBox() const { return m_combo; }
    CAddressEdit *Edit() const { return m_edit; }
    QPushButton *GoButton() const { return m_go; }

protected:
    bool OnInitDialog() override;
    int ContentHeight() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Open(const CItemIdList &item, Mode mode);
    void ConnectAndOpen(const QString &text, Mode mode);
    void ReportOpenFailure(const QString &text);

    QPointer<CFrameTabs> m_tabs;
    CAddressEdit *m_edit;
    CAutoCompleteComboBox *m_combo;
    QPushButton *m_go;
};
