#pragma once

#include <QStringList>
#include <QTreeWidget>

// The settings sheet's list of every command name the program knows, with
// its description from "KR_Command.ini" [Description], narrowed by a filter
// ("*filter*", case ignored) and sorted by a header click (the same column
// again toggles the direction; refills keep both).
class CCommandCandidateListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CCommandCandidateListCtrl(QWidget *parent = nullptr);

    // The names offered; a copy of the frame's catalogue unless set here.
    void SetCandidates(const QStringList &names)
    {
        m_candidates = names;
        m_candidatesSet = true;
    }
    const QStringList &Candidates() const { return m_candidates; }
    void SetFilter(const QString &filter) { m_filter = filter; }
    QString Filter() const { return m_filter; }

    // Rebuilds the rows. Without a main frame it says "MainFrame is not
    // created" and changes nothing (false).
    bool FillCandidates();
    // A header click.
    void SortBy(int column);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

    // The selected row's command name and description; empty without one.
    QString SelectedCommand() const;
    QString SelectedDescription() const;

    // Whether a name passes the filter: the pattern "*filter*" of the one
    // wildcard matcher.
    static bool MatchesFilter(const QString &filter, const QString &name);

private:
    void Sort();

    QStringList m_candidates;
    bool m_candidatesSet = false;
    QString m_filter;
    int m_sortColumn = 0;
    bool m_ascending = true;
};
