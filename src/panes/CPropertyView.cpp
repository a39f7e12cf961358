/*
 * Keeps one sheet widget in the client area, starting with an empty page that SetSheet later
 * replaces.
 */
#include "CPropertyView.h"

CPropertyView::CPropertyView(QWidget *parent)
    : CZDockablePane(Id, QStringLiteral("プロパティ"), parent)
{
    auto *placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("SettingsSheetPlaceholder"));
    placeholder->setFocusPolicy(Qt::StrongFocus);
    SetSheet(placeholder);
}

void CPropertyView::SetSheet(QWidget *sheet)
{
    if (m_sheet == sheet)
        return;
    // The pane owns its sheet, so the previous one is gone after this call.
    delete m_sheet;
    m_sheet = sheet;
    if (!sheet)
        return;
    sheet->setParent(Client());
    setFocusProxy(sheet);
    Client()->setFocusProxy(sheet);
    LayoutClient();
    // setParent hides a widget, so it has to be shown again.
    sheet->show();
}

void CPropertyView::LayoutClient()
{
    if (!m_sheet)
        return;
    const QRect client = Client()->rect();
    m_sheet->setGeometry(client.left() + 1, client.top(), client.width() - 2, client.height() - 1);
}
