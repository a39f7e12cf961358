#pragma once

#include <QDialog>

class QCheckBox;

// "フォルダ オプション": the two shell settings every list and tree reads.
// OK applies them; every open list and tree follows at once.
class CFolderOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CFolderOptionsDlg(QWidget *parent = nullptr);

    QCheckBox *ShowHiddenBox() const { return m_showHidden; }
    QCheckBox *ShowInfoTipBox() const { return m_showInfoTip; }

    void accept() override;

private:
    QCheckBox *m_showHidden = nullptr;
    QCheckBox *m_showInfoTip = nullptr;
};
