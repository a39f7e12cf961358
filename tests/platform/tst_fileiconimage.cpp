/*
 * Checks how many images a file yields and in what size a chosen one comes back, by running one
 * data table through a single check. initTestCase writes the sample files into the program folder
 * once, and the table rows depend on them being there. Each row gives a file, its expected count,
 * an index, a requested size and the expected image size, where an empty size means that the
 * returned image must be null.
 */
#include "platform/CFileIconImage.h"
#include "support/CIconFixtures.h"
#include "support/CTestProgramFolder.h"

#include <QDir>
#include <QtTest>

class TestFileIconImage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void images_data();
    void images();

private:
    CTestProgramFolder m_program;
};

void TestFileIconImage::initTestCase()
{
    QVERIFY(QDir(m_program.Path()).mkpath(QStringLiteral("icons")));
    m_program.WriteFile(QStringLiteral("three.ico"), CIconFixtures::IcoWithCorruptSecond());
    m_program.WriteFile(QStringLiteral("icons/one.png"), CIconFixtures::Png(24));
    // Image bytes behind a Windows library's name still give nothing.
    m_program.WriteFile(QStringLiteral("shell.dll"), CIconFixtures::Png(16));
    m_program.WriteFile(QStringLiteral("not-an-image.ico"), "plain text");
    // The path and icons/one.png are joined without a separator, so this relies on Path() ending
    // in one.
    m_program.WriteFile(QStringLiteral("app.desktop"),
        "[Desktop Entry]\nName=App\nIcon=" + m_program.Path().toUtf8() + "icons/one.png\n");
    m_program.WriteFile(
        QStringLiteral("noicon.desktop"), "[Desktop Entry]\nName=App\nIcon=kr-no-such-icon\n");
}

void TestFileIconImage::images_data()
{
    QTest::addColumn<QString>("file"); // relative: in the program folder
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("image"); // empty: no image
    QTest::newRow("ico entry 0") << QStringLiteral("three.ico") << 3 << 0 << 0 << QSize(16, 16);
    // A corrupt entry still counts: the count stays 3 and only index 1 gives no image, so the
    // 48x48 entry keeps index 2.
    QTest::newRow("ico corrupt entry 1") << QStringLiteral("three.ico") << 3 << 1 << 0 << QSize();
    QTest::newRow("ico entry 2") << QStringLiteral("three.ico") << 3 << 2 << 0 << QSize(48, 48);
    // Size 0 asks for the stored size, here 48x48, while 32 shrinks the same entry to 32x32.
    QTest::newRow("ico entry 2 fitted")
        << QStringLiteral("three.ico") << 3 << 2 << 32 << QSize(32, 32);
    QTest::newRow("ico past the last") << QStringLiteral("three.ico") << 3 << 3 << 0 << QSize();
    QTest::newRow("negative index") << QStringLiteral("three.ico") << 3 << -1 << 0 << QSize();
    QTest::newRow("absolute path")
        << m_program.Path() + QStringLiteral("three.ico") << 3 << 2 << 0 << QSize(48, 48);
    QTest::newRow("png in a sub-folder")
        << QStringLiteral("icons/one.png") << 1 << 0 << 0 << QSize(24, 24);
    // The requested size is an upper limit: 24x24 stays as it is when 32 is asked for.
    QTest::newRow("small image not enlarged")
        << QStringLiteral("icons/one.png") << 1 << 0 << 32 << QSize(24, 24);
    QTest::newRow("dll") << QStringLiteral("shell.dll") << 0 << 0 << 0 << QSize();
    QTest::newRow("missing file") << QStringLiteral("icons/missing.ico") << 0 << 0 << 0 << QSize();
    QTest::newRow("unreadable ico") << QStringLiteral("not-an-image.ico") << 0 << 0 << 0 << QSize();
    QTest::newRow("desktop file with a path")
        << QStringLiteral("app.desktop") << 1 << 0 << 0 << QSize(24, 24);
    QTest::newRow("desktop file, unknown theme icon")
        << QStringLiteral("noicon.desktop") << 0 << 0 << 0 << QSize();
    QTest::newRow("unknown theme name")
        << QStringLiteral("kr-no-such-icon") << 0 << 0 << 0 << QSize();
    QTest::newRow("empty") << QStringLiteral("") << 0 << 0 << 0 << QSize();
}

void TestFileIconImage::images()
{
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(int, size);
    QFETCH(QSize, image);
    QCOMPARE(CFileIconImage::Count(file), count);
    const QImage read = CFileIconImage::Image(file, index, size);
    // A default QSize counts as empty, so the rows without an image are settled here and never
    // reach the size comparison.
    QCOMPARE(read.isNull(), image.isEmpty());
    if (!image.isEmpty())
        QCOMPARE(read.size(), image);
}

QTEST_MAIN(TestFileIconImage)
#include "tst_fileiconimage.moc"
