#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QMimeData;

// Which paths the clipboard holds for copying or moving, so the list can
// mark them. Rebuilt from the system clipboard on every change; emptied when
// the clipboard no longer holds items with a copy-or-cut mark.
class CListClipboardMarks : public QObject
{
    Q_OBJECT

public:
    // Drop-effect bits: 1 copy, 2 move.
    using Map = QHash<QString, int>;

    explicit CListClipboardMarks(QObject *parent = nullptr);

    // Parsing name -> drop effect of every item in data; empty when data
    // carries no items or no copy-or-cut mark.
    static Map Read(const QMimeData *data);

    const Map &Marks() const { return m_marks; }
    // 0 when the parsing name is not on the clipboard.
    int MarkOf(const QString &parsingName) const { return m_marks.value(parsingName, 0); }
    bool IsEmpty() const { return m_marks.isEmpty(); }

Q_SIGNALS:
    // The map was rebuilt; marked items need repainting.
    void Changed();

private:
    void Rebuild();

    Map m_marks;
};
