/*
 * Runs the undo journal against real files and checks both what returns to disk and what the user
 * is told. An operation enters the journal through Record, or through a folder rename that records
 * itself, and UndoLast then reverts the newest one and returns a list of errors. Undo() turns that
 * list into a message, which is empty on full success. An operation that could not be reverted
 * stays in the journal and can be tried again. The journal is a single shared instance, so it has
 * to be emptied before each test.
 */
#include "platform/GLibPtr.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CUndoJournal.h"

#include <QTemporaryDir>
#include <QtTest>

#include <gio/gio.h>

namespace {
void Write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}
QByteArray Read(const QString &path)
{
    // A file that cannot be opened yields a marker text instead of an empty array, so a missing
    // file is not mistaken for an empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
QByteArray B(const QString &s)
{
    return QFile::encodeName(s);
}
} // namespace

class tst_UndoJournal : public QObject
{
    Q_OBJECT

    CUndoJournal &J() { return CUndoJournal::Instance(); }
    // What the last undo left, in the user's words; empty when it all came back.
    QString Undo() { return CShellErrorText::UndoMessage(J().UndoLast()); }

private Q_SLOTS:
    // Qt Test calls init before every test function, so entries left by a failed undo do not reach
    // the next test.
    void init() { J().Clear(); }

    void renameThroughFolderIsUndone()
    {
        QTemporaryDir dir;
        Write(dir.filePath("a"), "A");
        auto folder = CShellFolder::Bind(*CShellNamespace::PathToItem(dir.path()));
        QList<CShellItem> items;
        QVERIFY(folder->EnumObjects(SHCONTF_NONFOLDERS, &items));
        // The test never calls Record: SetNameOf has to put the rename into the journal itself.
        CShellError renameError;
        QVERIFY(folder->SetNameOf(items[0], "b", nullptr, &renameError));
        QCOMPARE(J().UndoText(), QStringLiteral("元に戻す - 名前の変更"));
        QCOMPARE(Undo(), QString());
        QCOMPARE(Read(dir.filePath("a")), QByteArray("A"));
        QVERIFY(!QFile::exists(dir.filePath("b")));
        QVERIFY(!J().CanUndo());
        // Undo on an empty journal does not return an empty list, which would read as success. It
        // returns one warning with its own code and message.
        const QList<CShellError> nothing = J().UndoLast();
        QCOMPARE(nothing.size(), 1);
        QCOMPARE(nothing[0].code, CShellError::NothingToUndo);
        QCOMPARE(nothing[0].severity, CShellError::Warning);
        QCOMPARE(
            CShellErrorText::UndoMessage(nothing), QStringLiteral("元に戻す操作はありません。"));
    }

    void undoReplacesNothing()
    {
        QTemporaryDir dir;
        Write(dir.filePath("new"), "moved here");
        Write(dir.filePath("old"), "someone else's file");
        // Record takes the original path first and the present path second. Undo would move "new"
        // back to "old", but "old" is occupied, so both files must keep their content.
        J().Record(CUndoJournal::Move, B(dir.filePath("old")), B(dir.filePath("new")));
        const QList<CShellError> left = J().UndoLast();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].code, CShellError::Exists);
        QCOMPARE(left[0].item, QStringLiteral("new"));
        QCOMPARE(CShellErrorText::UndoMessage(left),
            QStringLiteral(
                "元に戻せなかった項目があります。\nnew: 同じ名前の項目が既にあります。"));
        QCOMPARE(Read(dir.filePath("old")), QByteArray("someone else's file"));
        QCOMPARE(Read(dir.filePath("new")), QByteArray("moved here"));
        QVERIFY(J().CanUndo()); // the entry stays for a later try
        // Once the obstacle is gone, the same entry succeeds on the second try without being
        // recorded again.
        QFile::remove(dir.filePath("old"));
        QCOMPARE(Undo(), QString());
        QCOMPARE(Read(dir.filePath("old")), QByteArray("moved here"));
    }

    void moveOfSeveralItemsRevertsEach()
    {
        QTemporaryDir a, b;
        Write(b.filePath("x"), "X");
        Write(b.filePath("y"), "Y");
        // One operation holds two from/to pairs, so a single undo has to bring back both files.
        CUndoJournal::Operation op{CUndoJournal::Move,
            {{B(a.filePath("x")), B(b.filePath("x"))}, {B(a.filePath("y")), B(b.filePath("y"))}}};
        J().Record(op);
        QCOMPARE(Undo(), QString());
        QCOMPARE(Read(a.filePath("x")), QByteArray("X"));
        QCOMPARE(Read(a.filePath("y")), QByteArray("Y"));
    }

    void trashAndCreatedItems()
    {
        // The trash must be on the same file system as the files.
        const QString home = QString::fromUtf8(CShellNamespace::HomePath());
        QTemporaryDir dir(home + "/undo-XXXXXX");
        QVERIFY(dir.isValid());
        Write(dir.filePath("doc"), "keep me");
        const GObjectPtr<GFile> f(g_file_new_for_path(B(dir.filePath("doc")).constData()));
        const bool trashed = g_file_trash(f.get(), nullptr, nullptr);
        // Not every file system offers a trash, so a refusal here skips the test instead of
        // failing it.
        if (!trashed)
            QSKIP("no trash on this file system");
        // The file was trashed directly through GIO and the entry names only its original path, so
        // undo has to find the trashed copy from that path.
        J().Record(CUndoJournal::Trash, B(dir.filePath("doc")), {});
        QCOMPARE(Undo(), QString());
        QCOMPARE(Read(dir.filePath("doc")), QByteArray("keep me"));

        // A created folder goes to the trash, never deleted for good.
        QVERIFY(QDir(dir.path()).mkdir("made"));
        Write(dir.filePath("made/content"), "later content");
        J().Record(CUndoJournal::NewFolder, {}, B(dir.filePath("made")));
        QCOMPARE(Undo(), QString());
        QVERIFY(!QFile::exists(dir.filePath("made")));
        // The pattern ends in a wildcard because the trash may rename an item when the name is
        // already taken there.
        QVERIFY(!QDir(QString::fromUtf8(CUndoJournal::HomeTrashPath() + "/files"))
                     .entryList({"made*"})
                     .isEmpty());
    }

    void depthIsBoundedNewestFirst()
    {
        // Created items that are already gone undo without trouble.
        for (int i = 0; i < CUndoJournal::MaxDepth + 5; ++i)
            J().Record(
                CUndoJournal::NewFile, {}, "/nonexistent-undo-test/" + QByteArray::number(i));
        // The loop records numbers 0 to MaxDepth + 4, five more than fit. The newest, MaxDepth +
        // 4, must be the one that Last returns.
        QCOMPARE(J().Last()->entries.front().to,
            "/nonexistent-undo-test/" + QByteArray::number(CUndoJournal::MaxDepth + 4));
        int undone = 0;
        // The limit of 100 ends the loop if an undo never removes its entry. MaxDepth must not
        // exceed it, or the final count could not match.
        while (J().CanUndo() && undone < 100) {
            QCOMPARE(Undo(), QString());
            ++undone;
        }
        QCOMPARE(undone, int(CUndoJournal::MaxDepth));
    }

    // A deleted item no longer in the trash is named, and stays for a later try.
    void trashEntryGoneIsNamed()
    {
        QTemporaryDir dir;
        J().Record(CUndoJournal::Trash, B(dir.filePath("never-trashed")), {});
        // The message is a heading line followed by one line per item, made of the item's name and
        // the reason.
        QCOMPARE(Undo(),
            QStringLiteral("元に戻せなかった項目があります。\n"
                           "never-trashed: ごみ箱に見つかりません: never-trashed"));
        QVERIFY(J().CanUndo());
    }
};

QTEST_GUILESS_MAIN(tst_UndoJournal)
#include "tst_undojournal.moc"
