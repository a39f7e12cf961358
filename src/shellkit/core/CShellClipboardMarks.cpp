/*
 * Keeps a map from parsing name to drop effect in step with the system clipboard. Each clipboard
 * change runs Rebuild(), which marks file URIs at once and hands the others to a pool job; the
 * job's answer returns as a CResolvedEvent to event(), which adds its marks. A serial number ties
 * each answer to the rebuild that asked for it.
 */
#include "shellkit/core/CShellClipboardMarks.h"

#include "platform/CJobPool.h"
#include "platform/CRegisteredMessage.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CShellNamespace.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

CShellClipboardMarks::Resolver &ResolverSlot()
{
    static CShellClipboardMarks::Resolver resolver;
    return resolver;
}

QEvent::Type ResolvedEvent()
{
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("CShellClipboardMarks::Resolved"));
    return type;
}

struct CResolvedEvent : QEvent
{
    CResolvedEvent() : QEvent(ResolvedEvent()) { }
    int serial = 0;
    CShellClipboardMarks::Map marks;
};

bool IsFileUri(const QString &uri)
{
    return uri.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

} // namespace

CShellClipboardMarks::CShellClipboardMarks(QObject *parent)
    : QObject(parent), m_channel(CJobChannel::Open(this))
{
    (void)ResolvedEvent(); // registered on the UI thread, before any job
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        &CShellClipboardMarks::Rebuild);
    Rebuild();
}

CShellClipboardMarks::~CShellClipboardMarks()
{
    m_channel->Close();
}

void CShellClipboardMarks::SetResolverForTest(Resolver resolver)
{
    ResolverSlot() = std::move(resolver);
}

QString CShellClipboardMarks::Resolve(const QString &uri)
{
    if (!IsFileUri(uri) && ResolverSlot())
        return ResolverSlot()(uri);
    bool ok = false;
    const CItemIdList item = CDataObject::ItemFromUri(uri, &ok);
    // An entry that cannot be read ends nothing: the others still count.
    return ok ? CShellNamespace::ParsingName(item) : QString();
}

quint32 CShellClipboardMarks::Split(const QMimeData *data, Map *marks, QStringList *remote)
{
    const quint32 effect = CDataObject::ReadPreferredDropEffect(data);
    // Without a mark nothing is collected, so Rebuild() replaces the old marks with an empty map.
    if (!effect)
        return 0;
    for (const QString &uri : CDataObject::ReadUris(data)) {
        if (!IsFileUri(uri)) {
            remote->append(uri);
            continue;
        }
        const QString name = Resolve(uri);
        if (!name.isEmpty())
            marks->insert(name, int(effect));
    }
    return effect;
}

void CShellClipboardMarks::Rebuild()
{
    // If a copy starts a job as serial 4 and the next clipboard change makes it 5, the late answer
    // 4 no longer matches in event() and is dropped.
    const int serial = ++m_serial;
    Map marks;
    QStringList remote;
    const quint32 effect = Split(QGuiApplication::clipboard()->mimeData(), &marks, &remote);
    if (!remote.isEmpty()) {
        // The job captures values only, never this, since it runs off the UI thread.
        CJobPool::Shared().Start(
            m_channel, [serial, effect, remote](const CJob &job) -> std::unique_ptr<QEvent> {
                auto answer = std::make_unique<CResolvedEvent>();
                answer->serial = serial;
                for (const QString &uri : remote) {
                    // Tested between URIs; one being resolved is not interrupted here.
                    if (job.IsCancelled())
                        return nullptr;
                    const QString name = Resolve(uri);
                    if (!name.isEmpty())
                        answer->marks.insert(name, int(effect));
                }
                return answer;
            });
    }
    // No signal when nothing was marked before or after. With remote URIs alone, old marks are
    // cleared now and the new ones follow with the answer.
    if (marks.isEmpty() && m_marks.isEmpty())
        return;
    m_marks = std::move(marks);
    Q_EMIT Changed();
}

bool CShellClipboardMarks::event(QEvent *event)
{
    if (event->type() != ResolvedEvent())
        return QObject::event(event);
    auto *answer = static_cast<CResolvedEvent *>(event);
    if (answer->serial != m_serial || answer->marks.isEmpty())
        return true;
    // Added to the marks that Rebuild() set for the same clipboard, not in place of them.
    m_marks.insert(answer->marks);
    Q_EMIT Changed();
    return true;
}
