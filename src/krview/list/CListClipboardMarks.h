#pragma once

#include "CListJob.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMimeData;

// Which paths the clipboard holds for copying or moving, so the list can
// mark them. Rebuilt from the system clipboard on every change; emptied when
// the clipboard no longer holds items with a copy-or-cut mark. Local files
// are marked at once; other URIs are resolved on a job, since resolving one
// may wait on a server, and are marked when its answer comes.
class CListClipboardMarks : public QObject
{
    Q_OBJECT

public:
    // Drop-effect bits: 1 copy, 2 move.
    using Map = QHash<QString, int>;
    // Parsing name of a URI, empty when it names nothing (any thread).
    using Resolver = std::function<QString(const QString &uri)>;

    explicit CListClipboardMarks(QObject *parent = nullptr);
    ~CListClipboardMarks() override;

    const Map &Marks() const { return m_marks; }
    // 0 when the parsing name is not on the clipboard.
    int MarkOf(const QString &parsingName) const { return m_marks.value(parsingName, 0); }
    bool IsEmpty() const { return m_marks.isEmpty(); }

    // Test seam: resolves the URIs that are no local files.
    static void SetResolverForTest(Resolver resolver);

Q_SIGNALS:
    // The map was rebuilt; marked items need repainting.
    void Changed();

protected:
    bool event(QEvent *event) override;

private:
    // The local files of data into marks (parsing name -> drop effect), the
    // other URIs into remote; the drop effect, 0 when data has no mark.
    static quint32 Split(const QMimeData *data, Map *marks, QStringList *remote);
    static QString Resolve(const QString &uri);
    void Rebuild();

    Map m_marks;
    // Of the last rebuild: answers for an older clipboard are dropped.
    int m_serial = 0;
    std::shared_ptr<CListJob::Channel> m_channel;
};
