/*
 * Tests the file in which CRestoreFile keeps groups of open tabs, as exact bytes on writing and as
 * a list of groups on reading. Each test works on one file in its own temporary folder, which
 * init() creates and cleanup() deletes. The writing and reading tables check the two directions
 * apart, since a round trip alone would not notice a mistake that both share. The round trips then
 * cover values that are hard to hold in such a file.
 */
#include "app/CRestoreFile.h"
#include "platform/CIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Groups = QList<CRestoreFile::Group>;
// Lets the list serve as a column of test data, which QFETCH reads back by its type.
Q_DECLARE_METATYPE(Groups)

namespace {
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncation drops earlier content, so the given bytes become the whole file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}
} // namespace

class TestRestoreFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writes_data();
    void writes();
    void reads_data();
    void reads();
    void roundTrip_data();
    void roundTrip();
    void manyGroupsTakeThreeDigits();
    void failedSaveKeepsTheOldFile();
    void missingFileRestoresNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString Path() const { return m_dir->filePath(CRestoreFile::FileName()); }
};

void TestRestoreFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRestoreFile::cleanup()
{
    // failedSaveKeepsTheOldFile() leaves its hook set. It is cleared here because this slot also
    // runs after a failed check, which leaves the test function early.
    CIniFile::SetWriteHook({});
    m_dir.reset();
}

void TestRestoreFile::writes_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("second group without folder tabs") << Groups{{"g", {"/a", "/b"}},
        {"h", {}}} << QByteArray("[GroupTab01]\nGroupTabName=g\nTab01=/a\nTab02=/b\n");
    // g and i have no tabs and take no number, so h and j are written as 01 and 02 instead of 02
    // and 04.
    QTest::newRow("numbering stays gap-free")
        << Groups{{"g", {}}, {"h", {"/c"}}, {"i", {}}, {"j", {"/d"}}}
        << QByteArray("[GroupTab01]\nGroupTabName=h\nTab01=/c\n\n"
                      "[GroupTab02]\nGroupTabName=j\nTab01=/d\n");
    QTest::newRow("unnamed group")
        << Groups{{"", {"/a"}}} << QByteArray("[GroupTab01]\nGroupTabName=\nTab01=/a\n");
    // A folder name with a line break cannot be held; the next tab moves up.
    QTest::newRow("path with a line break")
        << Groups{{"g", {"/a", "/x\ny", "/b"}}}
        << QByteArray("[GroupTab01]\nGroupTabName=g\nTab01=/a\nTab02=/b\n");
    QTest::newRow("spaces kept by quotes") << Groups{{" g", {"/a "}}}
                                           << QByteArray("[GroupTab01]\nGroupTabName=\" g\"\n"
                                                         "Tab01=\"/a \"\n");
    // The expected empty bytes fit an empty file as well as an absent one, since readAll() returns
    // the same for both.
    QTest::newRow("nothing open") << Groups{} << QByteArray();
}

void TestRestoreFile::writes()
{
    QFETCH(Groups, groups);
    QFETCH(QByteArray, file);
    // Whatever the last run left is replaced as a whole.
    QVERIFY(writeAll(Path(), "; old\n[GroupTab01]\nGroupTabName=old\nTab01=/old\n[Other]\nx=1\n"));
    QVERIFY(CRestoreFile::Write(Path(), groups));
    QCOMPARE(readAll(Path()), file);
}

void TestRestoreFile::reads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Groups>("groups");
    // Reading counts up from 01 and ends at the first missing section, so GroupTab03 is not
    // reached.
    QTest::newRow("GroupTab02 deleted by hand")
        << QByteArray("[GroupTab01]\nGroupTabName=g\nTab01=/a\n"
                      "[GroupTab03]\nGroupTabName=i\nTab01=/c\n")
        << Groups{{"g", {"/a"}}};
    QTest::newRow("gap at Tab02") << QByteArray(
        "[GroupTab01]\nGroupTabName=g\nTab01=/a\nTab03=/c\n")
                                  << Groups{{"g", {"/a"}}};
    // An empty path ends the tabs of a group just as a missing key does.
    QTest::newRow("empty Tab02") << QByteArray("[GroupTab01]\nGroupTabName=g\nTab01=/a\nTab02=\n"
                                               "Tab03=/c\n")
                                 << Groups{{"g", {"/a"}}};
    // An unnamed group (a group tab made with Ctrl+N) keeps the later ones.
    QTest::newRow("unnamed group between named ones")
        << QByteArray("[GroupTab01]\nGroupTabName=g\nTab01=/a\n"
                      "[GroupTab02]\nGroupTabName=\nTab01=/b\n"
                      "[GroupTab03]\nGroupTabName=i\nTab01=/c\n")
        << Groups{{"g", {"/a"}}, {"", {"/b"}}, {"i", {"/c"}}};
    // A missing name key ends the reading, unlike an empty name: GroupTab02 is complete here and
    // still not restored.
    QTest::newRow("section without a name key")
        << QByteArray("[GroupTab01]\nTab01=/a\n[GroupTab02]\nGroupTabName=h\nTab01=/b\n")
        << Groups{};
    QTest::newRow("keys in another order")
        << QByteArray("[GroupTab01]\nTab02=/b\nTab01=/a\nGroupTabName=g\n")
        << Groups{{"g", {"/a", "/b"}}};
    // FF FE is the little-endian byte order mark, and the bytes of the literal follow as a
    // little-endian machine holds them. The 2 taken off sizeof is the terminating null character.
    QTest::newRow("UTF-16 written by hand") << (QByteArray("\xFF\xFE")
        + QByteArray(
            reinterpret_cast<const char *>(u"[GroupTab01]\r\nGroupTabName=写真\r\nTab01=/写真\r\n"),
            int(sizeof(u"[GroupTab01]\r\nGroupTabName=写真\r\nTab01=/写真\r\n") - 2)))
                                            << Groups{{"写真", {"/写真"}}};
}

void TestRestoreFile::reads()
{
    QFETCH(QByteArray, file);
    QFETCH(Groups, groups);
    QVERIFY(writeAll(Path(), file));
    QCOMPARE(CRestoreFile::Read(Path()), groups);
}

void TestRestoreFile::roundTrip_data()
{
    QTest::addColumn<Groups>("groups");
    QString longPath;
    // Each pass adds 251 characters, so the loop ends after eight passes with 2,008.
    while (longPath.size() < 2000)
        longPath += u'/' + QString(250, u'x');
    QTest::newRow("2,000-character path") << Groups{{"long", {longPath, "/b"}}};
    QTest::newRow("comma and Japanese")
        << Groups{{"a,b", {"/home/u/a,b", "/home/u/写真 2024"}}, {"日本語", {"/tmp/日本語"}}};
    QTest::newRow("remote and virtual")
        << Groups{{"srv", {"sftp://host/home/u/", "trash:///", "kestrune:///computer"}}};
    // Quotes also protect outer spaces and the equals sign ends the key, so both must come back
    // unchanged when they are part of a value.
    QTest::newRow("quotes and equals") << Groups{{"\"q\"", {"/a=b", "/\"c\""}}};
}

void TestRestoreFile::roundTrip()
{
    QFETCH(Groups, groups);
    QVERIFY(CRestoreFile::Write(Path(), groups));
    QCOMPARE(CRestoreFile::Read(Path()), groups);
}

void TestRestoreFile::manyGroupsTakeThreeDigits()
{
    Groups groups;
    for (int i = 1; i <= 101; ++i)
        groups.append({QString::number(i), {QStringLiteral("/g%1").arg(i)}});
    QVERIFY(CRestoreFile::Write(Path(), groups));
    const QStringList sections = CIniFile(Path()).SectionNames();
    // Numbers have at least two digits and grow to three after 99: index 98 is GroupTab99 and
    // index 99 is GroupTab100. The read below has to go on past that change of width.
    QCOMPARE(sections.size(), 101);
    QCOMPARE(sections[0], QStringLiteral("GroupTab01"));
    QCOMPARE(sections[98], QStringLiteral("GroupTab99"));
    QCOMPARE(sections[99], QStringLiteral("GroupTab100"));
    QCOMPARE(sections[100], QStringLiteral("GroupTab101"));
    QCOMPARE(CRestoreFile::Read(Path()), groups);
}

void TestRestoreFile::failedSaveKeepsTheOldFile()
{
    const QByteArray old("[GroupTab01]\nGroupTabName=g\nTab01=/a\n");
    QVERIFY(writeAll(Path(), old));
    // A hook that returns false makes the save fail, which Write() must report while the old bytes
    // stay as they were.
    CIniFile::SetWriteHook([](const QString &) { return false; });
    QVERIFY(!CRestoreFile::Write(Path(), {{"h", {"/b"}}}));
    QCOMPARE(readAll(Path()), old);
}

void TestRestoreFile::missingFileRestoresNothing()
{
    // Reading an absent file gives an empty list and must not create the file as a side effect.
    QCOMPARE(CRestoreFile::Read(Path()), Groups{});
    QVERIFY(!QFile::exists(Path()));
}

QTEST_GUILESS_MAIN(TestRestoreFile)
#include "tst_restorefile.moc"
