/*
 * Fills the dialog's rows from one snapshot of the item, then moves them into the form. For a
 * local folder the size rows start as placeholders while a pool job walks the tree. The job's
 * totals come back as an event, which customEvent hands to SetFolderSize, and that finds the rows
 * by title. m_rows therefore serves the layout, the late update and Value alike.
 */
#include "CPropertiesDialog.h"

#include "platform/Tr.h"
#include "shellkit/core/CShellDetails.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/ShellDefs.h"

#include "platform/CJobPool.h"
#include "platform/CRegisteredMessage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Totals
{
    qint64 bytes = 0;
    qint64 files = 0;
    qint64 folders = 0;
};

QEvent::Type SizedEvent()
{
    // Registered on first use, which may come from the worker building its event or from
    // customEvent; initialization of a local static is thread-safe.
    static const QEvent::Type type
        = CRegisteredMessage::Register(QStringLiteral("CPropertiesDialog::Sized"));
    return type;
}

struct CSizedEvent : QEvent
{
    explicit CSizedEvent(const Totals &totals) : QEvent(SizedEvent()), totals(totals) { }
    // A copy of the totals, so the dialog shares no counters with the worker.
    const Totals totals;
};

// Takes over dirfd: it is closed here if fdopendir fails, otherwise by closedir. Each level keeps
// one descriptor open while its subfolders are walked. Entries that can't be read are skipped and
// cancelling returns early, so the totals cover only what was reached.
void Walk(int dirfd, dev_t dev, const CJob &job, Totals &t, int depth)
{
    DIR *dir = ::fdopendir(dirfd);
    if (!dir) {
        ::close(dirfd);
        return;
    }
    while (dirent *d = ::readdir(dir)) {
        if (job.IsCancelled())
            break;
        const char *n = d->d_name;
        // Skips just "." and "..", which would lead the walk back into itself or out of the tree;
        // names such as ".a" or "..b" are counted.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        // Describes a link itself, not its target, so links match neither branch below and add
        // nothing.
        struct stat st;
        if (::fstatat(::dirfd(dir), n, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode)) {
            // This is the file's length, not the disk space it occupies; a file with two hard
            // links in the tree is added twice.
            t.bytes += st.st_size;
            ++t.files;
        } else if (S_ISDIR(st.st_mode) && st.st_dev == dev && depth < 512) {
            // Counted before it is opened, so a folder without read permission still appears in
            // the total. A mount point of another file system, or a folder met at depth 512, is
            // neither counted nor entered.
            ++t.folders;
            // Opening relative to the parent's descriptor avoids long paths. O_NOFOLLOW makes the
            // open fail if the entry has become a link since fstatat.
            const int sub
                = ::openat(::dirfd(dir), n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                Walk(sub, dev, job, t, depth + 1);
        }
    }
    ::closedir(dir);
}
} // namespace

CPropertiesDialog::CPropertiesDialog(const CItemIdList &item, QWidget *parent) : QDialog(parent)
{
    const QString name = CShellNamespace::DisplayName(item, SHGDN_NORMAL);
    setWindowTitle(name + Tr(" のプロパティ"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    CShellItem snap;
    const bool exists = CShellNamespace::Snapshot(item, &snap);
    AddRow(Tr("名前"), name);
    if (!exists) {
        AddRow(Tr("種類"), Tr("(見つかりません)"));
    } else {
        const auto kind = CShellNamespace::KindOf(item);
        const bool isVirtual = kind == CShellNamespace::Kind::Root
            || kind == CShellNamespace::Kind::Computer
            || (item.Count() == 1 && kind == CShellNamespace::Kind::Gio);
        AddRow(Tr("種類"),
            isVirtual ? Tr("システム フォルダー")
                      : CShellDetails::TypeName(CShellDetails::ContentTypeOf(snap)));
        const CItemIdList parent = item.Parent();
        const QString location
            = item.IsRoot() ? QString() : CShellNamespace::DisplayName(parent, SHGDN_FORADDRESSBAR);
        AddRow(Tr("場所"), location);
        const QByteArray path = CShellNamespace::LocalPath(item);
        // A link to a folder, or a folder without a local path, meets neither condition and gets
        // no size row.
        if (snap.IsFolder() && !snap.IsLink() && !path.isEmpty()) {
            // SetFolderSize later looks up these two rows by title, so the titles here and there
            // must stay the same.
            AddRow(Tr("サイズ"), Tr("計算中..."));
            AddRow(Tr("内容"), QString());
            StartFolderSize(path);
        } else if (!snap.IsFolder()) {
            AddRow(Tr("サイズ"),
                CShellDetails::FormatSize(snap.Size())
                    + QStringLiteral(" (%1 バイト)").arg(QLocale::system().toString(snap.Size())));
        }
        if (snap.IsLink() && !path.isEmpty()) {
            char buf[4096];
            // readlink writes no terminating null, so n is the only record of the length. On
            // failure the row is left out.
            const ssize_t n = ::readlink(path.constData(), buf, sizeof buf);
            if (n > 0)
                AddRow(Tr("リンク先"),
                    CShellName::ForDisplay(CShellName::FromBytes(QByteArray(buf, n))));
        }
        // A time of zero leaves its row out; the same goes for the two below.
        if (snap.Created())
            AddRow(Tr("作成日時"), CShellDetails::FormatDate(snap.Created()));
        if (snap.Modified())
            AddRow(Tr("更新日時"), CShellDetails::FormatDate(snap.Modified()));
        if (snap.Accessed())
            AddRow(Tr("アクセス日時"), CShellDetails::FormatDate(snap.Accessed()));
        if (snap.Mode()) {
            QString perm = CShellDetails::FormatMode(snap.Mode());
            if (snap.Attributes() & SFGAO_READONLY)
                perm += Tr(" (読み取り専用)");
            AddRow(Tr("アクセス権"), perm);
            AddRow(Tr("所有者"), CShellDetails::OwnerName(snap.Uid()));
        }
    }
    // The labels have no parent until addRow places them in the dialog's layout, which makes the
    // dialog their owner.
    for (auto &row : m_rows)
        form->addRow(row.first + QLatin1Char(':'), row.second);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// The channel is opened only for a folder walk, so other items have nothing to stop.
CPropertiesDialog::~CPropertiesDialog()
{
    // The walk sees the closed channel at its next entry and stops.
    if (m_channel)
        m_channel->Close();
}

// Returns at once, without waiting for the user. The pointer dangles after the dialog closes, so a
// caller that keeps it needs a QPointer.
CPropertiesDialog *CPropertiesDialog::ShowFor(const CItemIdList &item, QWidget *parent)
{
    auto *dlg = new CPropertiesDialog(item, parent);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
    return dlg;
}

void CPropertiesDialog::AddRow(const QString &title, const QString &value)
{
    auto *label = new QLabel(value);
    // Without this, QLabel would guess the format and could render a name such as "<b>x</b>" as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_rows.append({title, label});
}

QString CPropertiesDialog::Value(const QString &row) const
{
    // Titles are stored as Tr returned them, so row must match that text; an unknown title gives
    // an empty string.
    for (const auto &r : m_rows) {
        if (r.first == row)
            return r.second->text();
    }
    return {};
}

void CPropertiesDialog::StartFolderSize(const QByteArray &path)
{
    m_sizeDone = false;
    m_channel = CJobChannel::Open(this);
    // The job captures the path by value and not the dialog, so it touches no member while it
    // runs.
    CJobPool::Shared().Start(m_channel, [path](const CJob &job) -> std::unique_ptr<QEvent> {
        Totals t;
        struct stat st;
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The device of the starting folder sets the file system that the walk stays on.
        if (fd >= 0 && ::fstat(fd, &st) == 0)
            Walk(fd, st.st_dev, job, t, 0);
        else if (fd >= 0)
            ::close(fd);
        // Sent even when the folder could not be opened: the rows then show zeros and the size
        // counts as done.
        return std::make_unique<CSizedEvent>(t);
    });
}

void CPropertiesDialog::customEvent(QEvent *event)
{
    if (event->type() != SizedEvent())
        return QDialog::customEvent(event);
    const Totals &t = static_cast<CSizedEvent *>(event)->totals;
    SetFolderSize(t.bytes, t.files, t.folders);
}

void CPropertiesDialog::SetFolderSize(qint64 bytes, qint64 files, qint64 folders)
{
    for (auto &r : m_rows) {
        if (r.first == Tr("サイズ"))
            r.second->setText(CShellDetails::FormatSize(bytes)
                + QStringLiteral(" (%1 バイト)").arg(QLocale::system().toString(bytes)));
        else if (r.first == Tr("内容"))
            r.second->setText(
                Tr("ファイル %1 個、フォルダー %2 個")
                    .arg(QLocale::system().toString(files), QLocale::system().toString(folders)));
    }
    m_sizeDone = true;
}
