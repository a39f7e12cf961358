#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class CShellListCtrl;

// The change notifications that reached a list, by code and the last segment
// of their first item: a test waits for the ones it caused before it moves
// the list's clock, so that none arrives after.
class CListChangeLog : public QObject
{
public:
    explicit CListChangeLog(CShellListCtrl &list);

    bool Saw(quint32 code, const QString &name) const { return m_seen.contains({code, name}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSet<std::pair<quint32, QString>> m_seen;
};
