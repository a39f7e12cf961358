/*
 * Checks the loops that close tabs to the right, to the left or altogether, without a real tab
 * strip. A string plays the strip, one letter for each tab, and three callbacks give the count,
 * find the kept tab and close an index. A tab that refuses to close keeps its letter, and the loop
 * must still end.
 */
#include "tabs/CTabCloser.h"

#include <QtTest>

class TestTabCloser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closesAroundTheKeptTab_data();
    void closesAroundTheKeptTab();
};

void TestTabCloser::closesAroundTheKeptTab_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("stays"); // a tab that refuses to close, or empty
    QTest::addColumn<QString>("expected");
    QTest::newRow("right") << "right" << 1 << ""
                           << "ab";
    QTest::newRow("right of last") << "right" << 4 << ""
                                   << "abcde";
    QTest::newRow("left") << "left" << 2 << ""
                          << "cde";
    QTest::newRow("left of first") << "left" << 0 << ""
                                   << "abcde";
    QTest::newRow("all") << "all" << 2 << ""
                         << "";
    // A tab that stays ends the loop instead of spinning on it.
    QTest::newRow("right, one stays") << "right" << 0 << "c"
                                      << "acde";
    // Closing runs outwards from the kept d: c goes, b refuses, and a is not tried.
    QTest::newRow("left, one stays") << "left" << 3 << "b"
                                     << "abde";
    QTest::newRow("all, one stays") << "all" << 0 << "d"
                                    << "abcd";
    // The kept tab gone (its strip closed): nothing more is closed.
    QTest::newRow("kept gone") << "right" << -1 << ""
                               << "abcde";
}

void TestTabCloser::closesAroundTheKeptTab()
{
    QFETCH(QString, operation);
    QFETCH(int, kept);
    QFETCH(QString, stays);
    QFETCH(QString, expected);
    QString tabs = QStringLiteral("abcde");
    // Kept as a letter because its index changes when tabs on its left close: c moves from 2 to 0.
    const QChar keptTab = kept >= 0 ? tabs[kept] : QChar();
    int closeCalls = 0;
    const CTabCloser::Strip strip{[&] { return int(tabs.size()); },
        [&] { return keptTab.isNull() ? -1 : int(tabs.indexOf(keptTab)); },
        [&](int index) {
            QVERIFY(index >= 0 && index < tabs.size());
            ++closeCalls;
            if (QString(tabs[index]) != stays)
                tabs.remove(index, 1);
        }};
    if (operation == u"right")
        CTabCloser::CloseRightOf(strip);
    else if (operation == u"left")
        CTabCloser::CloseLeftOf(strip);
    else
        CTabCloser::CloseAll(strip);
    QCOMPARE(tabs, expected);
    // Five tabs need at most five attempts, so retrying a refused one would exceed the limit.
    QVERIFY(closeCalls <= 5);
}

QTEST_GUILESS_MAIN(TestTabCloser)
#include "tst_tabcloser.moc"
