/*
 * Feeds raw byte arguments, one per table row, through the program's argument conversion and
 * compares the resulting folder as bytes, so that a loss in the text conversion shows up.
 */
#include "app/CKestruneApp.h"
#include "shellkit/core/CShellName.h"

#include <QDir>
#include <QtTest>

#include <climits>
#include <unistd.h>

// Command-line folders as the program receives them: made absolute against
// the current folder, byte for byte.
class TestArguments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void madeAbsoluteAndExact_data();
    void madeAbsoluteAndExact();
};

void TestArguments::madeAbsoluteAndExact_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("expected"); // "@" stands for the current folder
    QTest::newRow("relative") << QByteArray("one") << QByteArray("@/one");
    QTest::newRow("dot and slash") << QByteArray("./three/") << QByteArray("@/three");
    QTest::newRow("absolute with ..") << QByteArray("/tmp/a/../b") << QByteArray("/tmp/b");
    // An address with a scheme must come through unchanged, not joined to the current folder.
    QTest::newRow("address") << QByteArray("trash:///") << QByteArray("trash:///");
    // The bytes ff and fe never occur in UTF-8, so a conversion that put replacement characters in
    // their place would fail here.
    QTest::newRow("not UTF-8") << QByteArray("bad\xff\xfename") << QByteArray("@/bad\xff\xfename");
    QTest::newRow("not UTF-8, absolute")
        << QByteArray("/tmp/\xe9t\xe9") << QByteArray("/tmp/\xe9t\xe9");
}

void TestArguments::madeAbsoluteAndExact()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, expected);
    char current[PATH_MAX];
    QVERIFY(::getcwd(current, sizeof current));
    // With /home as the current folder, "@/one" becomes "/home/one"; rows without "@" stay as they
    // are.
    expected.replace("@", current);
    char program[] = "Kestrune";
    char *argv[] = {program, argument.data(), nullptr};
    // The count of 2 includes the program name, which must not come back as a folder.
    const QStringList folders = CKestruneApp::AbsoluteArguments(2, argv);
    QCOMPARE(folders.size(), 1);
    QCOMPARE(CShellName::ToBytes(folders[0]), expected);
}

QTEST_GUILESS_MAIN(TestArguments)
#include "tst_arguments.moc"
