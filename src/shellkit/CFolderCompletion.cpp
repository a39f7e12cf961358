#include "CFolderCompletion.h"

#include "CAutoComplete.h"
#include "platform/CRegisteredMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QMutex>
#include <QThreadPool>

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

// Shared with the workers: they post only while the owner still exists.
struct CFolderCompletion::Channel
{
    QMutex mutex;
    QObject *receiver = nullptr;
};

CFolderCompletion::CFolderCompletion(QLineEdit *edit, CAutoComplete *autoComplete, QObject *parent)
    : QObject(parent)
    , m_edit(edit)
    , m_autoComplete(autoComplete)
    , m_lister(&CFolderCompletion::ListSubfolders)
    , m_channel(std::make_shared<Channel>())
{
    m_channel->receiver = this;
    connect(edit, &QLineEdit::textEdited, this, &CFolderCompletion::OnTextEdited);
}

CFolderCompletion::~CFolderCompletion()
{
    // A listing still running on a slow disk finishes into nothing; the
    // window never waits for it.
    QMutexLocker lock(&m_channel->mutex);
    m_channel->receiver = nullptr;
}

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
    const QString folder = text.left(text.lastIndexOf(QLatin1Char('/')) + 1);
    if (folder == m_folder)
        return;
    m_folder = folder;
    const quint64 generation = ++m_generation;
    m_autoComplete->SetCandidates({});
    QThreadPool::globalInstance()->start(
        [channel = m_channel, lister = m_lister, folder, generation] {
            QStringList paths;
            for (const QString &name : lister(folder))
                paths.append(folder + name);
            QMutexLocker lock(&channel->mutex);
            if (channel->receiver)
                QCoreApplication::postEvent(
                    channel->receiver, new CListedEvent(generation, std::move(paths)));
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
