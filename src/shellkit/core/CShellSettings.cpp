/*
 * Answers setting queries from file-level atomics that one watcher object keeps current. The first
 * call on the application's thread creates the watcher, which finds or makes the shared store,
 * connects to the desktop key if there is one and fills the atomics. From then on a setter writes
 * only the store or the desktop key; the change notification, arriving in eventFilter or
 * OnDesktopChanged, updates the atomic and emits the signal. Calls made while no watcher exists
 * use the atomics or read the desktop key directly.
 */
#include "CShellSettings.h"

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QThread>
#include <QVariant>
#include <atomic>

#include <gio/gio.h>

namespace {
// This copy's view of the settings, readable from any thread.
std::atomic<bool> g_showAll{false};
std::atomic<bool> g_infoTip{true};
std::atomic<bool> g_desktop{false};
std::atomic<CShellSettings *> g_instance{nullptr};

// The file chooser's schema when it is installed with its key; asking
// GSettings for a schema or key that is not there aborts the process.
GSettingsSchema *chooserSchema()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    // TRUE searches the parent sources too. The result is a reference the caller must release;
    // callers can do so right after g_settings_new_full, which takes its own.
    GSettingsSchema *schema
        = g_settings_schema_source_lookup(source, "org.gtk.Settings.FileChooser", TRUE);
    if (schema && !g_settings_schema_has_key(schema, "show-hidden")) {
        g_settings_schema_unref(schema);
        return nullptr;
    }
    return schema;
}

bool storedBool(const QObject *store, const char *name, bool missing)
{
    // A property that was never set, or was removed, reads as an invalid QVariant, so an unset
    // ShowInfoTip gives true, not false.
    const QVariant value = store->property(name);
    return value.isValid() ? value.toBool() : missing;
}
} // namespace

CShellSettings::CShellSettings(QObject *store) : QObject(store->parent()), m_store(store)
{
    m_store->installEventFilter(this);
    if (GSettingsSchema *schema = chooserSchema()) {
        m_chooser.reset(g_settings_new_full(schema, nullptr, nullptr));
        g_settings_schema_unref(schema);
        // GSettings reports changes of a key only after it was read with a
        // handler connected: ReadAll reads it.
        g_signal_connect(
            m_chooser.get(), "changed::show-hidden", G_CALLBACK(OnDesktopChanged), this);
    }
    ReadAll();
}

CShellSettings::~CShellSettings()
{
    // Cleared first so that later static calls cannot pick up the dying object. The signal handler
    // below holds a raw pointer to it and has to go as well.
    g_instance.store(nullptr);
    if (m_chooser)
        g_signal_handlers_disconnect_by_data(m_chooser.get(), this);
}

CShellSettings *CShellSettings::Instance()
{
    if (CShellSettings *instance = g_instance.load())
        return instance;
    QCoreApplication *app = QCoreApplication::instance();
    // A QObject must share its parent's thread, and event filters work only within one thread, so
    // a worker gets null until the watcher exists. Creation is thus confined to one thread and
    // needs no lock.
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    const QString name = QString::fromLatin1(kStoreName);
    auto *store = app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
    if (!store) {
        store = new QObject(app);
        store->setObjectName(name);
    }
    auto *instance = new CShellSettings(store);
    g_instance.store(instance);
    return instance;
}

void CShellSettings::ReadAll()
{
    g_desktop.store(bool(m_chooser));
    g_showAll.store(m_chooser ? bool(g_settings_get_boolean(m_chooser.get(), "show-hidden"))
                              : storedBool(m_store, kShowAllObjects, false));
    g_infoTip.store(storedBool(m_store, kShowInfoTip, true));
}

bool CShellSettings::ShowAllObjects()
{
    if (!Instance()) {
        // A worker asking before the user-interface thread did.
        if (GSettingsSchema *schema = chooserSchema()) {
            const GObjectPtr<GSettings> settings(g_settings_new_full(schema, nullptr, nullptr));
            const bool on = g_settings_get_boolean(settings.get(), "show-hidden");
            g_settings_schema_unref(schema);
            return on;
        }
    }
    return g_showAll.load();
}

bool CShellSettings::ShowInfoTip()
{
    Instance();
    return g_infoTip.load();
}

bool CShellSettings::UsesDesktopShowHidden()
{
    if (CShellSettings *instance = Instance())
        return bool(instance->m_chooser);
    GSettingsSchema *schema = chooserSchema();
    if (schema)
        g_settings_schema_unref(schema);
    return schema != nullptr;
}

void CShellSettings::SetShowAllObjects(bool on)
{
    // With a watcher, g_showAll is deliberately not written here: the handler compares old and new
    // values, so an early write would make it see no change and drop the signal.
    CShellSettings *instance = Instance();
    if (!instance)
        g_showAll.store(on);
    else if (instance->m_chooser)
        g_settings_set_boolean(instance->m_chooser.get(), "show-hidden", on);
    else
        instance->m_store->setProperty(kShowAllObjects, on);
}

void CShellSettings::SetShowInfoTip(bool on)
{
    if (CShellSettings *instance = Instance())
        instance->m_store->setProperty(kShowInfoTip, on);
    else
        g_infoTip.store(on);
}

bool CShellSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_store || event->type() != QEvent::DynamicPropertyChange)
        return false;
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName();
    if (name == kShowInfoTip) {
        const bool on = storedBool(m_store, kShowInfoTip, true);
        // exchange returns the previous value, so true stored over true emits nothing.
        if (g_infoTip.exchange(on) != on)
            Q_EMIT ShowInfoTipChanged(on);
    } else if (name == kShowAllObjects && !m_chooser) {
        const bool on = storedBool(m_store, kShowAllObjects, false);
        if (g_showAll.exchange(on) != on)
            Q_EMIT ShowAllObjectsChanged(on);
    }
    return false;
}

void CShellSettings::OnDesktopChanged(GSettings *settings, char *, void *self)
{
    const bool on = g_settings_get_boolean(settings, "show-hidden");
    if (g_showAll.exchange(on) != on)
        Q_EMIT static_cast<CShellSettings *>(self)->ShowAllObjectsChanged(on);
}
