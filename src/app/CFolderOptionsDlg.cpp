/*
 * Shows two shell settings as check boxes and writes them back on OK. The constructor reads the
 * current values from CShellSettings, and accept() stores the differences. Cancel goes to
 * reject(), so it writes nothing.
 */
#include "CFolderOptionsDlg.h"

#include "shellkit/core/CShellSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CFolderOptionsDlg::CFolderOptionsDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("フォルダ オプション"));
    m_showHidden = new QCheckBox(QString::fromUtf8("隠しファイルを表示する"), this);
    m_showHidden->setChecked(CShellSettings::ShowAllObjects());
    m_showInfoTip = new QCheckBox(QString::fromUtf8("ポップアップで説明を表示する"), this);
    m_showInfoTip->setChecked(CShellSettings::ShowInfoTip());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    // accept() is virtual, so the signal reaches the override below although the base class is
    // named here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_showHidden);
    layout->addWidget(m_showInfoTip);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

// Each box is compared with the setting as read at this moment, not with the value it had when the
// dialog opened.
void CFolderOptionsDlg::accept()
{
    // Only what changed is written: the desktop key is shared with other programs.
    if (m_showHidden->isChecked() != CShellSettings::ShowAllObjects())
        CShellSettings::SetShowAllObjects(m_showHidden->isChecked());
    if (m_showInfoTip->isChecked() != CShellSettings::ShowInfoTip())
        CShellSettings::SetShowInfoTip(m_showInfoTip->isChecked());
    // Closes the dialog with the accepted result, after the settings have been stored.
    QDialog::accept();
}
