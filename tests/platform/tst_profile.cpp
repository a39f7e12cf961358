/*
 * Checks how CProfile turns INI text into integers, colours and lists, and back. Most tests put a
 * text into a CIniFile in memory, or call a conversion directly; the read tests compare both the
 * returned flag and the target, because a failed read must leave the target as it was. Only the
 * last test uses the functions that take a path, writing to and reading from one file in a
 * temporary folder. Each _data slot fills the rows that Qt Test feeds one by one to the slot of
 * the same name.
 */
#include "platform/CIniFile.h"
#include "platform/CProfile.h"

#include <QTemporaryDir>
#include <QtTest>

class TestProfile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseInt_data();
    void parseInt();
    void readInt_data();
    void readInt();
    void color_data();
    void color();
    void listWrite_data();
    void listWrite();
    void listRead_data();
    void listRead();
    void listRoundTrip();
    void booleanKeepsInteger();
    void pathOperations();
};

void TestProfile::parseInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("two") << "2" << 2;
    // Leading space and a sign are accepted, and parsing stops at the first character that is not
    // a digit, so the x is ignored.
    QTest::newRow("space sign trailing") << " -7x" << -7;
    QTest::newRow("plus") << " +7x" << 7;
    QTest::newRow("letters") << "x" << 0;
    QTest::newRow("digits then letters") << "12abc" << 12;
    // Values beyond the range of int stop at its limits instead of wrapping round.
    QTest::newRow("too large") << "99999999999" << INT_MAX;
    QTest::newRow("too small") << "-99999999999" << INT_MIN;
    QTest::newRow("sign only") << "-" << 0;
}

void TestProfile::parseInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(CProfile::ParseInt(text), value);
}

void TestProfile::readInt_data()
{
    QTest::addColumn<QString>("stored"); // null: key missing
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("target");
    QTest::newRow("2") << "2"
                       << "" << true << 2;
    QTest::newRow(" -7x") << " -7x"
                          << "" << true << -7;
    // Text without a number still counts as found: the result is true and 0 replaces the 42.
    QTest::newRow("x stores 0") << "x"
                                << "" << true << 0;
    // An empty value is treated like a missing key, not like 0.
    QTest::newRow("empty keeps target") << ""
                                        << "" << false << 42;
    QTest::newRow("missing keeps target") << QString() << "" << false << 42;
    // The default is text too and goes through the same conversion, so a missing key with default
    // "3" reports true.
    QTest::newRow("missing uses default text") << QString() << "3" << true << 3;
}

void TestProfile::readInt()
{
    QFETCH(QString, stored);
    QFETCH(QString, defaultText);
    QFETCH(bool, result);
    QFETCH(int, target);
    CIniFile ini;
    // A null text skips SetValue and leaves the key missing. For an empty text the test does not
    // insist on SetValue's result.
    if (!stored.isNull())
        QVERIFY(ini.SetValue("S", "K", stored) || stored.isEmpty());
    // No row expects 42 from a successful read, so finding it afterwards means the target was not
    // written.
    int value = 42;
    QCOMPARE(CProfile::ReadInt(ini, "S", "K", defaultText, value), result);
    QCOMPARE(value, target);
}

void TestProfile::color_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QColor>("color");
    const QColor unchanged(1, 2, 3);
    QTest::newRow("012,034,056") << "012,034,056" << true << QColor(12, 34, 56);
    // Length decides: exactly 11 characters are accepted, so this text with 8 and the one with 12
    // below are refused.
    QTest::newRow("12,34,56 too short") << "12,34,56" << false << unchanged;
    // Each component keeps only its low 8 bits: 300 - 256 = 44, and -1 in a later row becomes 255.
    QTest::newRow("300 truncated") << "300,000,000" << true << QColor(44, 0, 0);
    // Digits are taken by position; the characters between them are not checked.
    QTest::newRow("other separators") << "012;034/056" << true << QColor(12, 34, 56);
    QTest::newRow("negative wraps") << "-01,000,000" << true << QColor(255, 0, 0);
    QTest::newRow("12 characters") << "012,034,0560" << false << unchanged;
    QTest::newRow("empty") << "" << false << unchanged;
}

void TestProfile::color()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QColor, color);
    CIniFile ini;
    ini.SetValue("S", "C", text);
    QColor value(1, 2, 3);
    QCOMPARE(CProfile::ReadColor(ini, "S", "C", QString(), value), accepted);
    QCOMPARE(value, color);
    // Three digits for each component and two separators make 3 * 3 + 2 = 11, the length ReadColor
    // demands.
    if (accepted)
        QCOMPARE(CProfile::FormatColor(value).size(), 11);
}

void TestProfile::listWrite_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("value");
    // An empty item adds no comma while the text is still empty, so leading ones disappear without
    // trace.
    QTest::newRow("empty first vanishes") << QStringList{"", "a"} << "a";
    QTest::newRow("empty middle kept") << QStringList{"a", "", "b"} << "a,,b";
    QTest::newRow("empty last kept") << QStringList{"a", ""} << "a,";
    QTest::newRow("all empty") << QStringList{"", ""} << "";
}

void TestProfile::listWrite()
{
    QFETCH(QStringList, items);
    QFETCH(QString, value);
    QCOMPARE(CProfile::JoinList(items), value);
}

void TestProfile::listRead_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("result");
    QTest::newRow("trailing dropped") << "a," << QStringList{"a"} << true;
    // Reading does not mirror writing: a leading comma in the file does give an empty first item.
    QTest::newRow("leading kept") << ",a" << QStringList{"", "a"} << true;
    // The comma ends one empty item, and nothing after it means no second one.
    QTest::newRow("comma alone") << "," << QStringList{""} << true;
    QTest::newRow("middle kept") << "a,,b" << QStringList{"a", "", "b"} << true;
    QTest::newRow("empty") << "" << QStringList{} << false;
}

void TestProfile::listRead()
{
    QFETCH(QString, value);
    QFETCH(QStringList, items);
    QFETCH(bool, result);
    CIniFile ini;
    ini.SetValue("S", "L", value);
    QStringList list;
    QCOMPARE(CProfile::ReadList(ini, "S", "L", list), result);
    QCOMPARE(list, items);
}

void TestProfile::listRoundTrip()
{
    // Empty items at the start vanish, in the middle stay, a single one at
    // the end is lost on reading: the format's rule, kept as is.
    CIniFile ini;
    QVERIFY(CProfile::WriteList(ini, "S", "L", {"", "a", "", "b", ""}));
    QCOMPARE(ini.Value("S", "L"), QString("a,,b,"));
    // ReadList appends, so the "x" already there must survive in front of the items read.
    QStringList list{"x"};
    QVERIFY(CProfile::ReadList(ini, "S", "L", list));
    QCOMPARE(list, (QStringList{"x", "a", "", "b"}));
}

void TestProfile::booleanKeepsInteger()
{
    CIniFile ini;
    // Any value but 0 means on, yet the 2 must not become 1 when it is read and written back.
    ini.Parse("[Tab]\nAutoNameChange=2\n");
    int value = 1;
    QVERIFY(CProfile::ReadInt(ini, "Tab", "AutoNameChange", QString(), value));
    QVERIFY(value != 0);
    QVERIFY(CProfile::WriteInt(ini, "Tab", "AutoNameChange", value));
    QCOMPARE(ini.Serialize(), QByteArray("[Tab]\nAutoNameChange=2\n"));
}

void TestProfile::pathOperations()
{
    QTemporaryDir dir;
    // The file does not exist yet: the first write creates it, and the later ones must keep what
    // is already there.
    const QString file = dir.filePath("a.ini");
    QVERIFY(CProfile::WriteInt("S", "I", -5, file));
    QVERIFY(CProfile::WriteColor("S", "C", QColor(1, 2, 3), file));
    QVERIFY(CProfile::WriteList("T", "L", {"p", "q"}, file));
    int i = 0;
    QVERIFY(CProfile::ReadInt("S", "I", QString(), file, i));
    QCOMPARE(i, -5);
    QCOMPARE(CProfile::ReadString("S", "C", QString(), file), QString("001,002,003"));
    QStringList sections, keys;
    QVERIFY(CProfile::SectionNames(file, sections));
    QCOMPARE(sections, (QStringList{"S", "T"}));
    QVERIFY(CProfile::KeyNames("S", file, keys));
    QCOMPARE(keys, (QStringList{"I", "C"}));
    QVERIFY(!CProfile::KeyNames("missing", file, keys = {}));
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
