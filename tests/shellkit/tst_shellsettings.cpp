// Shell settings where the desktop shares "show hidden files": the file
// chooser's key, from a compiled test schema on an in-memory backend.
#include "platform/GLibPtr.h"
#include "shellkit/core/CShellSettings.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <gio/gio.h>

namespace {
const char kSchema[] = R"(<schemalist>
  <schema id="org.gtk.Settings.FileChooser" path="/org/gtk/settings/file-chooser/">
    <key name="show-hidden" type="b"><default>false</default></key>
  </schema>
</schemalist>
)";
} // namespace

class tst_ShellSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_schemas;
    QTemporaryDir m_noData;
    GObjectPtr<GSettings> m_desktop; // another program on the same desktop

private Q_SLOTS:
    void initTestCase()
    {
        QFile xml(m_schemas.filePath("org.gtk.Settings.FileChooser.gschema.xml"));
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write(kSchema);
        xml.close();
        QCOMPARE(QProcess::execute(QStringLiteral("glib-compile-schemas"), {m_schemas.path()}), 0);
        // Only the test schema, whatever this machine has installed; never
        // the user's settings.
        qputenv("XDG_DATA_DIRS", m_noData.path().toLocal8Bit());
        qputenv("GSETTINGS_SCHEMA_DIR", m_schemas.path().toLocal8Bit());
        qputenv("GSETTINGS_BACKEND", "memory");
        m_desktop.reset(g_settings_new("org.gtk.Settings.FileChooser"));
    }
    void cleanupTestCase() { m_desktop.reset(); }

    void followsTheDesktopKey()
    {
        QVERIFY(CShellSettings::UsesDesktopShowHidden());
        QVERIFY(!CShellSettings::ShowAllObjects());
        QSignalSpy changed(CShellSettings::Instance(), &CShellSettings::ShowAllObjectsChanged);
        g_settings_set_boolean(m_desktop.get(), "show-hidden", TRUE);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QVERIFY(CShellSettings::ShowAllObjects());
    }

    void writesTheDesktopKey()
    {
        g_settings_set_boolean(m_desktop.get(), "show-hidden", TRUE);
        QTRY_VERIFY(CShellSettings::ShowAllObjects());
        CShellSettings::SetShowAllObjects(false);
        QVERIFY(!g_settings_get_boolean(m_desktop.get(), "show-hidden"));
        QTRY_VERIFY(!CShellSettings::ShowAllObjects());
    }

    void ownValueDoesNotOverrideTheDesktop()
    {
        g_settings_set_boolean(m_desktop.get(), "show-hidden", FALSE);
        QTRY_VERIFY(!CShellSettings::ShowAllObjects());
        // What the other deliverable's copy would write without the key.
        QObject *store = QCoreApplication::instance()->findChild<QObject *>(
            QString::fromLatin1(CShellSettings::kStoreName));
        QVERIFY(store);
        store->setProperty(CShellSettings::kShowAllObjects, true);
        QVERIFY(!CShellSettings::ShowAllObjects());
    }
};

QTEST_GUILESS_MAIN(tst_ShellSettings)
#include "tst_shellsettings.moc"
