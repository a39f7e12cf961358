/*
 * Reads the desktop's hidden-files setting anew on each call and holds a process-wide tooltip
 * flag.
 */
#include "CShellSettings.h"
#include "platform/GLibPtr.h"

#include <atomic>

#include <gio/gio.h>

namespace {
// Starts on and lives only in memory; atomic, so threads may read it while another sets it.
std::atomic<bool> g_showInfoTip{true};
} // namespace

bool CShellSettings::ShowAllObjects()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return false;
    // Looked up first because g_settings_new aborts on a schema that isn't installed. The
    // reference is released below.
    GSettingsSchema *schema
        = g_settings_schema_source_lookup(source, "org.gtk.Settings.FileChooser", TRUE);
    if (!schema)
        return false;
    bool on = false;
    // Asking GSettings for a key its schema lacks aborts the process.
    if (g_settings_schema_has_key(schema, "show-hidden")) {
        const GObjectPtr<GSettings> settings(g_settings_new_full(schema, nullptr, nullptr));
        on = g_settings_get_boolean(settings.get(), "show-hidden");
    }
    g_settings_schema_unref(schema);
    return on;
}

bool CShellSettings::ShowInfoTip()
{
    return g_showInfoTip.load();
}

void CShellSettings::SetShowInfoTip(bool on)
{
    g_showInfoTip.store(on);
}
