#pragma once

#include "shellkit/core/CDriveRecord.h"

#include <QAction>

// One button of the drive bar: an ordinary one opens the drive, a safe-removal
// one removes its device. Holds its own copy of the drive's record.
class CDriveButton : public QAction
{
    Q_OBJECT
public:
    CDriveButton(const CDriveRecord &record, bool safeRemoval, QObject *parent);

    const CDriveRecord &Record() const { return m_record; }
    bool IsSafeRemoval() const { return m_safeRemoval; }
    // The tip as plain text.
    const QString &TipText() const { return m_tipText; }

    // "ハードウェアの安全な取り外し\n\n" + name (+ vendor line) for removal
    // buttons; name (+ vendor line) + "\n\n右クリックメニュー" for the others.
    static QString TipTextOf(const CDriveRecord &record, bool safeRemoval);

private:
    CDriveRecord m_record;
    bool m_safeRemoval = false;
    QString m_tipText;
};
