#include "CDriveProvider.h"

#include "CGioDriveProvider.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// The signals of one plug event arrive within a few main-loop turns.
constexpr int kSettleMs = 50;

QPointer<CDriveProvider> g_shared;
} // namespace

CDriveProvider::CDriveProvider(QObject *parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_drives = ReadDrives();
        Q_EMIT DrivesChanged();
    });
}

CDriveProvider &CDriveProvider::Shared()
{
    if (!g_shared)
        g_shared = new CGioDriveProvider(QCoreApplication::instance());
    return *g_shared;
}

void CDriveProvider::NotifyChanged()
{
    // Not restarted: a stream of changes still refills every kSettleMs.
    if (!m_settle.isActive())
        m_settle.start();
}
