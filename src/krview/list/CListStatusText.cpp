/*
 * Gathers the selected items when the single-shot delay ends, builds three texts from them and
 * hands text n to status pane n.
 */
#include "CListStatusText.h"

#include "CFolderSizeWalk.h"
#include "CListInfoTip.h"
#include "CShellListCtrl.h"
#include "CShellListModel.h"

#include "shellkit/IShellBrowser.h"
#include "shellkit/core/CShellItem.h"

CListStatusText::CListStatusText(CShellListCtrl *list) : QObject(list), m_list(list)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(Delay);
    connect(&m_timer, &QTimer::timeout, this, &CListStatusText::Send);
}

QStringList CListStatusText::Compose(const QList<const CShellItem *> &selected, int total)
{
    QString tip;
    if (selected.size() == 1 && !selected.front()->IsFolder()) {
        tip = CListInfoTip::TipText(*selected.front());
        // A tip can have several lines, while a pane gets them joined into one.
        tip.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    qint64 bytes = 0;
    for (const CShellItem *item : selected) {
        // Folders count as selected but add no bytes: files of 100 and 200 bytes and one folder
        // among 10 items give 300 bytes and 3 / 10.
        if (!item->IsFolder())
            bytes += item->Size();
    }
    return {tip, CFolderSizeWalk::Format(CFolderSizeWalk::Scale(bytes)),
        QStringLiteral("%1 / %2").arg(selected.size()).arg(total)};
}

void CListStatusText::Send()
{
    // A direct call also ends a running delay, so nothing is sent twice.
    m_timer.stop();
    IShellBrowser *browser = m_list->ShellBrowser();
    if (!browser)
        return;
    QList<const CShellItem *> selected;
    for (int row : m_list->SelectedRows()) {
        if (const LISTITEMINFO *info = m_list->Model()->At(row))
            selected.append(&info->item);
    }
    const QStringList texts = Compose(selected, m_list->Model()->RowCount());
    for (int pane = 0; pane < texts.size(); ++pane)
        browser->SetStatusPaneText(pane, texts[pane]);
}
