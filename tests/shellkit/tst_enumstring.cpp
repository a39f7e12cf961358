/*
 * Checks a string enumerator that keeps a position in a list: fetching and skipping move it
 * forward, resetting returns it to the start, and a clone begins at the same place but moves
 * separately. The tables pin down the result codes at the borders, where fetching and skipping
 * follow different rules.
 */
#include "shellkit/core/CEnumString.h"

#include <QtTest>

using Result = CEnumString::Result;
// Lets the result type be used as a column in the test tables, which store their values as
// variants.
Q_DECLARE_METATYPE(CEnumString::Result)

class TestEnumString : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void next_data();
    void next();
    void skip_data();
    void skip();
    void resetAndClone();
};

void TestEnumString::next_data()
{
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<Result>("result");
    QTest::addColumn<QStringList>("supplied");

    const QStringList abc{"a", "b", "c"};
    QTest::newRow("empty list") << QStringList() << 0 << 1 << Result::False << QStringList();
    QTest::newRow("at the end") << abc << 3 << 1 << Result::False << QStringList();
    // A partial supply still counts as Ok: from position 1 two strings are left, both are returned
    // and the position becomes 3. False is for asking for some and getting none.
    QTest::newRow("three wanted, two left") << abc << 1 << 3 << Result::Ok << QStringList{"b", "c"};
    QTest::newRow("one of three") << abc << 0 << 1 << Result::Ok << QStringList{"a"};
    QTest::newRow("none wanted") << abc << 0 << 0 << Result::Ok << QStringList();
}

void TestEnumString::next()
{
    QFETCH(QStringList, strings);
    QFETCH(int, position);
    QFETCH(int, wanted);
    QFETCH(Result, result);
    QFETCH(QStringList, supplied);

    CEnumString enumString;
    enumString.SetStrings(strings);
    QStringList skipped;
    // The position is reached by fetching that many strings first, so at the end of abc this takes
    // all three.
    if (position > 0)
        QCOMPARE(enumString.Next(position, &skipped), Result::Ok);
    // The old entry shows that Next replaces the output list, even when it supplies nothing.
    QStringList got{"stale"};
    QCOMPARE(enumString.Next(wanted, &got), result);
    QCOMPARE(got, supplied);
    QCOMPARE(enumString.GetPosition(), position + int(supplied.size()));
}

void TestEnumString::skip_data()
{
    QTest::addColumn<int>("strings");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<Result>("result");
    QTest::addColumn<int>("after");

    QTest::newRow("less than the rest") << 4 << 1 << 2 << Result::Ok << 3;
    // Skip needs something left afterwards: 1 + 3 reaches the size of 4, so it returns False and
    // stays at 1, whereas skipping 2 goes to 3.
    QTest::newRow("exactly the rest") << 4 << 1 << 3 << Result::False << 1;
    QTest::newRow("beyond the rest") << 4 << 1 << 7 << Result::False << 1;
    QTest::newRow("zero") << 4 << 1 << 0 << Result::Ok << 1;
    // On an empty list even a skip of zero is False, unlike the row before.
    QTest::newRow("empty list") << 0 << 0 << 0 << Result::False << 0;
    QTest::newRow("negative") << 4 << 2 << -1 << Result::False << 2;
}

void TestEnumString::skip()
{
    QFETCH(int, strings);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(Result, result);
    QFETCH(int, after);

    QStringList list;
    for (int i = 0; i < strings; ++i)
        list.append(QString::number(i));
    CEnumString enumString;
    enumString.SetStrings(list);
    QStringList ignored;
    if (position > 0)
        enumString.Next(position, &ignored);
    QCOMPARE(enumString.Skip(count), result);
    QCOMPARE(enumString.GetPosition(), after);
}

void TestEnumString::resetAndClone()
{
    CEnumString source;
    source.SetStrings({"View:Copy", "View:Cut", "View:Paste"});
    QStringList got;
    QCOMPARE(source.Next(1, &got), Result::Ok);

    // The clone takes over position 1, so it starts with the second string; asking it for five
    // yields the two that remain.
    CEnumString clone = source.Clone();
    QCOMPARE(clone.Next(5, &got), Result::Ok);
    QCOMPARE(got, (QStringList{"View:Cut", "View:Paste"}));
    // The clone moves on its own.
    QCOMPARE(source.GetPosition(), 1);

    QCOMPARE(source.Reset(), Result::Ok);
    QCOMPARE(source.Next(1, &got), Result::Ok);
    QCOMPARE(got, QStringList{"View:Copy"});
}

QTEST_APPLESS_MAIN(TestEnumString)
#include "tst_enumstring.moc"
