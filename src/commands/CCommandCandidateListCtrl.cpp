#include "CCommandCandidateListCtrl.h"

#include "app/CFrameCommands.h"
#include "app/CMainFrame.h"
#include "platform/CIniFile.h"
#include "platform/CMessageBox.h"
#include "platform/CSettingsLocation.h"
#include "platform/CWildcard.h"

#include <QHeaderView>
#include <algorithm>

CCommandCandidateListCtrl::CCommandCandidateListCtrl(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CCommandCandidateListCtrl::SortBy);
}

bool CCommandCandidateListCtrl::MatchesFilter(const QString &filter, const QString &name)
{
    return CWildcard::Match(u'*' + filter + u'*', name);
}

bool CCommandCandidateListCtrl::FillCandidates()
{
    CMainFrame *frame = CMainFrame::Instance();
    if (!frame) {
        CMessageBox::Show(this, QStringLiteral("MainFrame is not created"), QMessageBox::Ok);
        return false;
    }
    if (!m_candidatesSet)
        m_candidates = frame->Commands().Catalogue();
    clear();
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("コマンド"), QStringLiteral("説明")});
    const CIniFile descriptions(CSettingsLocation::SettingsPath(QStringLiteral("KR_Command.ini")));
    QList<QTreeWidgetItem *> rows;
    for (const QString &name : m_candidates) {
        if (!MatchesFilter(m_filter, name))
            continue;
        rows.append(new QTreeWidgetItem(
            QStringList{name, descriptions.Value(QStringLiteral("Description"), name)}));
    }
    addTopLevelItems(rows);
    Sort();
    return true;
}

void CCommandCandidateListCtrl::SortBy(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    Sort();
}

void CCommandCandidateListCtrl::Sort()
{
    QList<QTreeWidgetItem *> rows;
    while (topLevelItemCount() > 0)
        rows.append(takeTopLevelItem(0));
    // Character code by character code, as the header promises.
    const int column = m_sortColumn;
    const bool ascending = m_ascending;
    std::stable_sort(rows.begin(), rows.end(), [=](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const int c = QString::compare(a->text(column), b->text(column), Qt::CaseSensitive);
        return ascending ? c < 0 : c > 0;
    });
    const QBrush marked = palette().alternateBase();
    for (QTreeWidgetItem *row : rows) {
        for (int i = 0; i < columnCount(); ++i)
            row->setBackground(i, i == column ? marked : QBrush());
    }
    addTopLevelItems(rows);
    header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    for (int i = 0; i < columnCount(); ++i)
        resizeColumnToContents(i);
}

QString CCommandCandidateListCtrl::SelectedCommand() const
{
    const QList<QTreeWidgetItem *> rows = selectedItems();
    return rows.isEmpty() ? QString() : rows.first()->text(0);
}

QString CCommandCandidateListCtrl::SelectedDescription() const
{
    const QList<QTreeWidgetItem *> rows = selectedItems();
    return rows.isEmpty() ? QString() : rows.first()->text(1);
}
