/*
 * Builds the settings dialog around one colour page that works on the maps passed in, so those
 * must outlive the sheet.
 */
#include "CKRViewPropSheet.h"

#include "CColorPropPage.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

CKRViewPropSheet::CKRViewPropSheet(CKRColorSettings &colors, QWidget *owner)
    : QDialog(owner), m_pages(new QListWidget(this)), m_colorPage(new CColorPropPage(colors))
{
    setWindowTitle(QStringLiteral("設定"));
    auto *stack = new QStackedWidget(this);
    stack->addWidget(m_colorPage);
    m_pages->addItem(m_colorPage->windowTitle());
    m_pages->setCurrentRow(0);
    // The list row is used as the stack index, so further pages must be added to both in the same
    // order.
    connect(m_pages, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    SetListWidth(100);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    m_apply = buttons->addButton(QStringLiteral("適用"), QDialogButtonBox::ApplyRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A button with ApplyRole triggers neither accepted nor rejected, so it needs its own
    // connection.
    connect(m_apply, &QPushButton::clicked, m_colorPage, &CColorPropPage::Apply);

    auto *body = new QHBoxLayout;
    body->addWidget(m_pages);
    body->addWidget(stack, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
}

void CKRViewPropSheet::SetListWidth(int width)
{
    m_pages->setFixedWidth(width);
}

int CKRViewPropSheet::ListWidth() const
{
    // setFixedWidth sets minimum and maximum alike, so this returns the set width even before
    // layout.
    return m_pages->maximumWidth();
}

// The OK connection reaches this override because QDialog::accept is virtual. The page is stored
// before the dialog closes.
void CKRViewPropSheet::accept()
{
    m_colorPage->Apply();
    QDialog::accept();
}
