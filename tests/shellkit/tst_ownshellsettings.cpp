// Shell settings on a desktop without a shared "show hidden files": the
// program's own values, shared by the two deliverables' copies.
#include "shellkit/core/CShellSettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class tst_OwnShellSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_noData;

private Q_SLOTS:
    // Qt Test runs this slot before the others. GIO builds its default schema source once, on
    // first use, so the variables must be in place before a test touches the settings.
    void initTestCase()
    {
        // No schema anywhere: the file chooser's key does not exist.
        qputenv("XDG_DATA_DIRS", m_noData.path().toLocal8Bit());
        qunsetenv("GSETTINGS_SCHEMA_DIR");
        // The memory backend keeps GSettings access in this process away from the user's stored
        // preferences.
        qputenv("GSETTINGS_BACKEND", "memory");
    }

    void defaults()
    {
        QVERIFY(!CShellSettings::UsesDesktopShowHidden());
        QVERIFY(!CShellSettings::ShowAllObjects());
        QVERIFY(CShellSettings::ShowInfoTip());
    }

    void changesReachEveryCopy_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("byOtherCopy");
        QTest::newRow("hidden files, here") << QByteArray(CShellSettings::kShowAllObjects) << false;
        QTest::newRow("hidden files, other copy")
            << QByteArray(CShellSettings::kShowAllObjects) << true;
        QTest::newRow("info tips, here") << QByteArray(CShellSettings::kShowInfoTip) << false;
        QTest::newRow("info tips, other copy") << QByteArray(CShellSettings::kShowInfoTip) << true;
    }
    void changesReachEveryCopy()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, byOtherCopy);
        const bool hidden = name == CShellSettings::kShowAllObjects;
        const auto read = hidden ? &CShellSettings::ShowAllObjects : &CShellSettings::ShowInfoTip;
        const auto write
            = hidden ? &CShellSettings::SetShowAllObjects : &CShellSettings::SetShowInfoTip;
        // The spy must be connected before the loop writes, or the first change would go
        // uncounted.
        QSignalSpy changed(CShellSettings::Instance(),
            hidden ? &CShellSettings::ShowAllObjectsChanged : &CShellSettings::ShowInfoTipChanged);
        // The store is looked up by name below the application object, so the test can write to it
        // without going through CShellSettings.
        QObject *store = QCoreApplication::instance()->findChild<QObject *>(
            QString::fromLatin1(CShellSettings::kStoreName));
        QVERIFY(store);
        // Both values are taken before the first pass, so the loop flips the setting and then puts
        // it back. With hidden files off it writes true, then false, and the next row starts from
        // the value this one found.
        for (const bool on : {!read(), read()}) {
            if (byOtherCopy)
                store->setProperty(name.constData(), on); // what its setter does
            else
                write(on);
            QCOMPARE(read(), on);
            QCOMPARE(store->property(name.constData()).toBool(), on);
        }
        // One signal for each pass, even when the value was set on the store directly.
        QCOMPARE(changed.count(), 2);
        // The same value again is no change.
        write(read());
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_OwnShellSettings)
#include "tst_ownshellsettings.moc"
