#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QDialog>
#include <atomic>
#include <thread>

class QLabel;

// The small properties dialog: name, kind, location, size, dates,
// permissions and owner. A folder's size is summed on a worker (regular
// files, links not followed, no other file systems), stopped when the
// dialog goes.
class CPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPropertiesDialog(const CItemIdList &item, QWidget *parent = nullptr);
    ~CPropertiesDialog() override;

    // Shows a dialog that deletes itself when closed.
    static CPropertiesDialog *ShowFor(const CItemIdList &item, QWidget *parent);

    // The shown value of a row ("名前", "種類", "場所", "サイズ", ...); for tests.
    QString Value(const QString &row) const;
    bool IsSizeDone() const { return m_sizeDone; }

private:
    void AddRow(const QString &title, const QString &value);
    void StartFolderSize(const QByteArray &path);
    void SetFolderSize(qint64 bytes, qint64 files, qint64 folders);

    QList<QPair<QString, QLabel *>> m_rows;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    bool m_sizeDone = true;
};
