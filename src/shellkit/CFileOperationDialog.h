#pragma once

#include "shellkit/core/CFileOperation.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// Progress of one running file operation: what is being done, the current
// name, items and bytes so far, and a cancel button.
class CFileOperationDialog : public QDialog
{
    Q_OBJECT

public:
    CFileOperationDialog(FILEOPERATIONRECORD::Kind kind, QWidget *parent = nullptr);

    void SetProgress(const FILEOPERATIONPROGRESS &progress);
    QString CurrentText() const;
    QString CountText() const;
    QString BytesText() const;

    static QString SizeText(qint64 bytes);
    // Work that must not be cut off: no cancel button, Esc and closing do
    // nothing.
    void SetCancellable(bool on);
    // The cancel button and Esc: asks the engine to stop.
    void reject() override;

Q_SIGNALS:
    void CancelRequested();

private:
    QLabel *m_current;
    QLabel *m_count;
    QLabel *m_bytes;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    bool m_cancellable = true;
};
