#pragma once

#include "platform/CJobChannel.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMimeData;

// Which items the clipboard holds for copying or moving, so that the views
// can mark them. Rebuilt from the system clipboard on every change; emptied
// when the clipboard no longer holds items with a copy-or-cut mark.
//
// Each URI counts on its own: one that cannot be read (no URI, a file URI of
// another host) or resolved (a server that names nothing) marks nothing and
// takes nothing from the others. File URIs are marked at once, since reading
// one touches no disk; other URIs are resolved on a job, since resolving one
// may wait on a server, and are marked when its answer comes. Items are
// named by their parsing names (a local folder's is its path).
class CShellClipboardMarks : public QObject
{
    Q_OBJECT

public:
    // Drop-effect bits: 1 copy, 2 move (a copy may carry 4, link, too).
    using Map = QHash<QString, int>;
    // Parsing name of a URI, empty when it names nothing (any thread).
    using Resolver = std::function<QString(const QString &uri)>;

    explicit CShellClipboardMarks(QObject *parent = nullptr);
    ~CShellClipboardMarks() override;

    const Map &Marks() const { return m_marks; }
    // 0 when the parsing name is not on the clipboard.
    int MarkOf(const QString &parsingName) const { return m_marks.value(parsingName, 0); }
    bool IsEmpty() const { return m_marks.isEmpty(); }

    // Test seam: resolves the URIs that are no file URIs.
    static void SetResolverForTest(Resolver resolver);

Q_SIGNALS:
    // The map was rebuilt; marked items need repainting.
    void Changed();

protected:
    bool event(QEvent *event) override;

private:
    // The file URIs of data into marks (parsing name -> drop effect), the
    // other URIs into remote; the drop effect, 0 when data has no mark.
    static quint32 Split(const QMimeData *data, Map *marks, QStringList *remote);
    static QString Resolve(const QString &uri);
    void Rebuild();

    Map m_marks;
    // Of the last rebuild: answers for an older clipboard are dropped.
    int m_serial = 0;
    std::shared_ptr<CJobChannel> m_channel;
};
