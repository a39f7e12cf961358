#include "platform/GLibPtr.h"
#include "shellkit/CShellSettings.h"

#include <QtTest>
#include <gio/gio.h>

class tst_ShellSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Never touch the user's settings: an in-memory backend.
        qputenv("GSETTINGS_BACKEND", "memory");
    }

    void followsTheFileChooserSetting()
    {
        GSettingsSchemaSource *source = g_settings_schema_source_get_default();
        GSettingsSchema *schema = source
            ? g_settings_schema_source_lookup(source, "org.gtk.Settings.FileChooser", TRUE)
            : nullptr;
        if (!schema) {
            QVERIFY(!CShellSettings::ShowAllObjects());
            QSKIP("file chooser schema not installed: hidden items stay hidden");
        }
        const GObjectPtr<GSettings> settings(g_settings_new_full(schema, nullptr, nullptr));
        g_settings_schema_unref(schema);
        g_settings_set_boolean(settings.get(), "show-hidden", TRUE);
        QVERIFY(CShellSettings::ShowAllObjects());
        g_settings_set_boolean(settings.get(), "show-hidden", FALSE);
        QVERIFY(!CShellSettings::ShowAllObjects());
    }
};

QTEST_GUILESS_MAIN(tst_ShellSettings)
#include "tst_shellsettings.moc"
