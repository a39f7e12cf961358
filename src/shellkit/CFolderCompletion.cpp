/*
 * Lists the folder being typed on a worker and feeds the result to the auto-complete object.
 * OnTextEdited starts a job for each new folder, the job returns a CListedEvent, and customEvent
 * takes it over in this object's thread. m_generation, raised with each request and carried by the
 * event, ties a result to its request.
 */
#include "CFolderCompletion.h"

#include "CAutoComplete.h"
#include "platform/CRegisteredMessage.h"

#include "platform/CJobPool.h"

#include <QDir>
#include <QEvent>
#include <QLineEdit>

namespace {

const QEvent::Type kListedEvent
    = CRegisteredMessage::Register(QStringLiteral("CFolderCompletion::Listed"));

class CListedEvent : public QEvent
{
public:
    CListedEvent(quint64 generation, QStringList paths)
        : QEvent(kListedEvent), generation(generation), paths(std::move(paths))
    { }
    const quint64 generation;
    const QStringList paths;
};

} // namespace

CFolderCompletion::CFolderCompletion(QLineEdit *edit, CAutoComplete *autoComplete, QObject *parent)
    : QObject(parent)
    , m_edit(edit)
    , m_autoComplete(autoComplete)
    , m_lister(&CFolderCompletion::ListSubfolders)
    , m_channel(CJobChannel::Open(this))
{
    connect(edit, &QLineEdit::textEdited, this, &CFolderCompletion::OnTextEdited);
}

CFolderCompletion::~CFolderCompletion()
{
    // A listing still running on a slow disk finishes into nothing; the
    // window never waits for it.
    m_channel->Close();
}

// Forgetting m_folder makes the next edit list again with the new lister, even inside the same
// folder.
void CFolderCompletion::SetLister(Lister lister)
{
    m_lister = std::move(lister);
    m_folder.clear();
}

QStringList CFolderCompletion::ListSubfolders(const QString &folder)
{
    // Hidden folders too: their names start with "." and so match only
    // when a "." is typed.
    return QDir(folder).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

void CFolderCompletion::OnTextEdited(const QString &text)
{
    if (!text.startsWith(QLatin1Char('/')))
        return;
    // "/usr/lo" gives "/usr/" and "/usr" gives "/". Typing on within a name keeps the folder the
    // same, so no new listing is started.
    const QString folder = text.left(text.lastIndexOf(QLatin1Char('/')) + 1);
    if (folder == m_folder)
        return;
    m_folder = folder;
    const quint64 generation = ++m_generation;
    // The previous folder's paths must not be offered while the new listing runs.
    m_autoComplete->SetCandidates({});
    // The job captures copies and not this, as it may outlive the object.
    CJobPool::Shared().Start(m_channel,
        [lister = m_lister, folder, generation](const CJob &) -> std::unique_ptr<QEvent> {
            QStringList paths;
            for (const QString &name : lister(folder))
                paths.append(folder + name);
            return std::make_unique<CListedEvent>(generation, std::move(paths));
        });
}

void CFolderCompletion::customEvent(QEvent *event)
{
    if (event->type() != kListedEvent)
        return QObject::customEvent(event);
    const auto *listed = static_cast<CListedEvent *>(event);
    // Only the newest request counts; the user may have gone on typing.
    if (listed->generation != m_generation)
        return;
    m_autoComplete->SetCandidates(listed->paths);
    m_autoComplete->Resuggest();
}
