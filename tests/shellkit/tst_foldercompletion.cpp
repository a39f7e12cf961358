/*
 * Types paths key by key into an edit box with folder completion switched on and checks what the
 * box appends, selects and offers. Each test makes its own box over one temporary tree that init()
 * prepares. Listings run on the global thread pool, so a result is either polled for or flushed
 * out by draining the pool and then the event queue.
 */
#include "shellkit/CAutoComplete.h"
#include "shellkit/CAutoCompleteEdit.h"
#include "shellkit/CFolderCompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

class TestFolderCompletion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void suggestsSubfolders();
    void missingFolderOffersNothing();
    void listingOutlivesTheBox();

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// Runs before each test on the same m_dir, so it has to bear repetition: mkpath() accepts folders
// that exist, and opening for writing just truncates the file.
void TestFolderCompletion::init()
{
    QVERIFY(m_dir.isValid());
    m_root = m_dir.path() + QLatin1Char('/');
    for (const char *name : {"Alpha", "alps", "beta", ".alcove"})
        QVERIFY(QDir(m_root).mkpath(QString::fromLatin1(name)));
    QFile file(m_root + QStringLiteral("alfile"));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestFolderCompletion::suggestsSubfolders()
{
    CAutoCompleteEdit edit;
    edit.SetStrings({QStringLiteral("View:Copy")});
    edit.EnableFolderCompletion();
    edit.show();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    QTest::keyClicks(&edit, m_root + QStringLiteral("al"));

    // Folders only, hidden ones only for a typed ".", appended when the
    // listing arrives.
    QTRY_COMPARE(edit.text(), m_root + QStringLiteral("Alpha"));
    // The typed "al" stays and the added "pha" is selected, so typing on replaces it.
    QCOMPARE(edit.selectedText(), QStringLiteral("pha"));
    QCOMPARE(edit.GetAutoComplete()->Matches(m_root + QStringLiteral("al")),
        (QStringList{m_root + QStringLiteral("Alpha"), m_root + QStringLiteral("alps")}));
    QVERIFY(edit.GetAutoComplete()->GetCompleter()->popup()->isVisible());

    edit.clear();
    QTest::keyClicks(&edit, m_root + QStringLiteral(".a"));
    QTRY_COMPARE(edit.text(), m_root + QStringLiteral(".alcove"));

    // Going into a folder lists that one.
    edit.clear();
    QVERIFY(QDir(m_root).mkpath(QStringLiteral("beta/gamma")));
    QTest::keyClicks(&edit, m_root + QStringLiteral("beta/g"));
    QTRY_COMPARE(edit.text(), m_root + QStringLiteral("beta/gamma"));
}

void TestFolderCompletion::missingFolderOffersNothing()
{
    CAutoCompleteEdit edit;
    edit.EnableFolderCompletion();
    edit.show();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    const QString typed = m_root + QStringLiteral("none/x");
    QTest::keyClicks(&edit, typed);
    // Nothing is expected to happen, so there is no state to poll for; a late answer must get its
    // chance to arrive before the text is compared.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    QCoreApplication::processEvents();
    QCOMPARE(edit.text(), typed);
    QVERIFY(!edit.GetAutoComplete()->GetCompleter()->popup()->isVisible());
}

void TestFolderCompletion::listingOutlivesTheBox()
{
    // A listing stuck on a slow disk must not hold up closing the box, nor
    // reach it afterwards.
    QSemaphore started;
    // Both semaphores sit outside the box's scope because the lister still uses them, by
    // reference, after the box is gone.
    QSemaphore release;
    {
        CAutoCompleteEdit edit;
        edit.EnableFolderCompletion()->SetLister([&](const QString &) {
            started.release();
            release.acquire();
            return QStringList{QStringLiteral("late")};
        });
        edit.show();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        QTest::keyClicks(&edit, QStringLiteral("/l"));
        // Makes sure the lister is already blocked when the box is destroyed.
        QVERIFY(started.tryAcquire(1, 5000));
    }
    release.release();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestFolderCompletion)
#include "tst_foldercompletion.moc"
