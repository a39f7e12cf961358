/*
 * Shows the state of a file operation and passes on the wish to stop it. It does no file work:
 * SetProgress turns each report into texts and a bar position, and reject only emits
 * CancelRequested, leaving the window open.
 */
#include "CFileOperationDialog.h"
#include "platform/Tr.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace { } // namespace

CFileOperationDialog::CFileOperationDialog(FILEOPERATIONRECORD::Kind kind, QWidget *parent)
    : QDialog(parent)
    , m_current(new QLabel(this))
    , m_count(new QLabel(this))
    , m_bytes(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(Tr("キャンセル"), this))
{
    switch (kind) {
    case FILEOPERATIONRECORD::Copy:
        setWindowTitle(Tr("コピーしています"));
        break;
    case FILEOPERATIONRECORD::Move:
        setWindowTitle(Tr("移動しています"));
        break;
    case FILEOPERATIONRECORD::Link:
        setWindowTitle(Tr("リンクを作成しています"));
        break;
    case FILEOPERATIONRECORD::Trash:
        setWindowTitle(Tr("ごみ箱に移動しています"));
        break;
    case FILEOPERATIONRECORD::Delete:
        setWindowTitle(Tr("削除しています"));
        break;
    }
    m_current->setTextFormat(Qt::PlainText);
    m_current->setMinimumWidth(360);
    // The bar counts in thousandths, whether it is fed by bytes or by items.
    m_bar->setRange(0, 1000);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_current);
    layout->addWidget(m_bar);
    layout->addWidget(m_count);
    layout->addWidget(m_bytes);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &CFileOperationDialog::reject);
    setModal(false);
}

// Divides by 1024 until the value is below 1024 or the unit is TB, with one decimal below 10. 1023
// stays in bytes, 1536 gives "1.5 KB", 5242880 gives "5.0 MB" and 20480 gives "20 KB".
QString CFileOperationDialog::SizeText(qint64 bytes)
{
    if (bytes < 1024)
        return Tr("%1 バイト").arg(bytes);
    const char *units[] = {"KB", "MB", "GB", "TB"};
    double v = double(bytes) / 1024.0;
    int u = 0;
    while (v >= 1024.0 && u < 3) {
        v /= 1024.0;
        ++u;
    }
    return QStringLiteral("%1 %2").arg(v, 0, 'f', v < 10 ? 1 : 0).arg(QLatin1String(units[u]));
}

void CFileOperationDialog::SetProgress(const FILEOPERATIONPROGRESS &p)
{
    const qint64 done = qMin(p.itemsDone, qMax(p.itemsTotal, p.itemsDone));
    m_current->setText(Tr("処理中: %1").arg(p.current));
    // The total shown is never below the number done: 5 done of an announced 3 reads "5 / 5".
    m_count->setText(Tr("%1 / %2 個の項目").arg(done).arg(qMax(p.itemsTotal, done)));
    // Bytes drive the bar when their total is known: 512 of 2048 gives 250. Without a byte total
    // the items do, and with neither it stays at 0.
    if (p.bytesTotal > 0) {
        const qint64 bytes = qMin(p.bytesDone, p.bytesTotal);
        m_bytes->setText(Tr("%1 / %2").arg(SizeText(bytes), SizeText(p.bytesTotal)));
        m_bar->setValue(int(bytes * 1000 / p.bytesTotal));
    } else {
        m_bytes->clear();
        m_bar->setValue(p.itemsTotal > 0 ? int(done * 1000 / p.itemsTotal) : 0);
    }
}

QString CFileOperationDialog::CurrentText() const
{
    return m_current->text();
}

QString CFileOperationDialog::CountText() const
{
    return m_count->text();
}

QString CFileOperationDialog::BytesText() const
{
    return m_bytes->text();
}

void CFileOperationDialog::SetCancellable(bool on)
{
    m_cancellable = on;
    m_cancel->setVisible(on);
}

// QDialog::reject is not called, as that would hide the window. Esc still gets here after the
// button is disabled, so the signal can come more than once.
void CFileOperationDialog::reject()
{
    if (!m_cancellable)
        return;
    // The window stays until the worker has stopped; the engine closes it.
    m_cancel->setEnabled(false);
    m_current->setText(Tr("キャンセルしています..."));
    Q_EMIT CancelRequested();
}
