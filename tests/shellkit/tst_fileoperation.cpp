/*
 * Runs file operations on real files in temporary folders, through CFileOperationEngine or
 * CShellClipboard, and compares the resulting tree, completion codes and message texts with what
 * is expected. Trees are written as sorted text lines, so one list describes files, folders and
 * links together. Fresh folders are made for every test, one under the fixture root and one in
 * /dev/shm, so that moves can be tried within a device and across devices. Hooks, the installed
 * user interface, the undo journal and environment variables outlive a single test, so a test that
 * changes them relies on cleanup or puts them back itself.
 */
#include "shellkit/CFileConflictDialog.h"
#include "shellkit/CFileOperationDialog.h"
#include "shellkit/CShellDialogs.h"
#include "shellkit/CShellErrorText.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CFileOperationEngine.h"
#include "shellkit/core/CFileOperationJournal.h"
#include "shellkit/core/CShellClipboard.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CUndoJournal.h"
#include "support/CMessageRecorder.h"

#include "platform/CRegisteredMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDirIterator>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Receives the completion messages a window would get.
class CNotifyReceiver : public QObject
{
public:
    // Both lists grow together: entry n of each comes from the same message.
    QList<quintptr> m_codes;
    QList<qintptr> m_second;

protected:
    void customEvent(QEvent *e) override
    {
        // The cast below is valid only after this check, since customEvent is called for any event
        // type in the user range.
        if (e->type() != CFileOperationEngine::NotifyMessage())
            return;
        auto *m = static_cast<CMessageEvent *>(e);
        m_codes.append(m->WParam());
        m_second.append(m->LParam());
    }
};

// Gives a path as the bytes that system calls take. The result is a temporary, so its constData()
// may be used only within the same full expression.
QByteArray B(const QString &s)
{
    return QFile::encodeName(s);
}

// Trees as lines: "d name", "f name=content", "l name>target", sorted.
void MakeTree(const QString &base, const QStringList &lines)
{
    // Lines are applied in the order given. mkpath creates missing parents, but opening a file
    // does not, so a "d" line must come before the files inside that folder. A failing check
    // returns from MakeTree only; the failure is recorded and the caller goes on.
    for (const QString &line : lines) {
        const QString rest = line.mid(2);
        if (line.startsWith(QLatin1String("d "))) {
            QVERIFY(QDir().mkpath(base + '/' + rest));
        } else if (line.startsWith(QLatin1String("f "))) {
            // Split at the first '=', so "f x=a=b" makes x with the content a=b.
            const QString name = rest.section('=', 0, 0);
            QFile f(base + '/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(rest.section('=', 1).toUtf8());
        } else if (line.startsWith(QLatin1String("l "))) {
            const QString name = rest.section('>', 0, 0);
            // symlink() stores the text as given. A relative target such as "../outside" counts
            // from the link's own folder and need not exist, which is how dangling links are made.
            QVERIFY(::symlink(B(rest.section('>', 1)).constData(), B(base + '/' + name).constData())
                == 0);
        }
    }
}

// Reads a folder back in the notation MakeTree takes, with paths relative to base. The directory
// walk has no fixed order, so the lines are sorted at the end. An empty folder gives an empty
// list.
QStringList ReadTree(const QString &base)
{
    QStringList out;
    // Hidden brings in dot files and System brings in dangling links, which would be missing from
    // the list otherwise. The iterator is not told to follow links, so a link to a folder gives
    // one line and its content is not walked.
    QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(base).relativeFilePath(path);
        const QFileInfo info = it.fileInfo();
        // Links are tested first because isDir() follows them and would report a link to a folder
        // as a folder.
        if (info.isSymLink()) {
            out << QStringLiteral("l %1>%2").arg(
                rel, QString::fromUtf8(QFile::encodeName(info.symLinkTarget())));
            char target[4096];
            // readlink() returns the target as stored, so "../outside" stays relative, where
            // symLinkTarget() would give an absolute path. It writes no ending zero byte, so the
            // length is passed along with the buffer.
            const ssize_t n = ::readlink(B(path).constData(), target, sizeof target);
            out.last() = QStringLiteral("l %1>%2").arg(rel, QString::fromUtf8(target, int(n)));
        } else if (info.isDir()) {
            out << QStringLiteral("d %1").arg(rel);
        } else {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                out << QStringLiteral("? %1").arg(rel);
            else
                out << QStringLiteral("f %1=%2").arg(rel, QString::fromUtf8(f.readAll()));
        }
    }
    out.sort();
    return out;
}

CItemIdList ItemOf(const QString &path)
{
    return CShellNamespace::LocalItem(B(path));
}

// Returns the inode of the entry itself, even for a link, or 0 if it cannot be read. The number
// survives a rename on one file system, while a copy gets a new one.
ino_t Inode(const QString &path)
{
    struct stat st;
    return ::lstat(B(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Collects records for as long as it lives. The destructor sets the journal to null and does not
// restore one that was set before.
class CRecordingJournal : public CFileOperationJournal
{
public:
    QList<FILEOPERATIONRECORD> m_records;
    CRecordingJournal() { SetJournal(this); }
    ~CRecordingJournal() override { SetJournal(nullptr); }
    void RecordOperation(const FILEOPERATIONRECORD &record) override { m_records.append(record); }
};

// Journal entries are compared in this form, in which the space in a name such as "b (2)" is
// written as %20.
QString Uri(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

class tst_FileOperation : public QObject
{
    Q_OBJECT

public:
    explicit tst_FileOperation(const QString &root) : m_root(root) { }

private:
    QString m_root; // on the same device as $HOME, holds the fixture's data folder
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QTemporaryDir> m_shm;
    // W() and S() give paths in the work folder and in the /dev/shm folder; without an argument
    // they give the folder itself.
    QString W(const QString &rel = {}) const
    {
        return m_work->path() + (rel.isEmpty() ? QString() : '/' + rel);
    }
    QString S(const QString &rel = {}) const
    {
        return m_shm->path() + (rel.isEmpty() ? QString() : '/' + rel);
    }

    // Runs a request to its end; returns the completion codes it posted.
    QList<quintptr> Run(
        CFileOperationEngine::Kind kind, const QStringList &sources, const QString &target = {})
    {
        // The receiver and the finished flag live in this call, so Run has to wait for the end of
        // the request before it returns.
        CNotifyReceiver receiver;
        CFileOperationEngine::Request r;
        r.kind = kind;
        for (const QString &s : sources)
            r.sources << ItemOf(s);
        // Without a target the request's field stays untouched, as for a trash request, which has
        // no destination.
        if (!target.isEmpty())
            r.target = ItemOf(target);
        r.owner = &receiver;
        bool finished = false;
        r.finished = [&finished](bool) { finished = true; };
        // A refused start gives an empty list, so a caller that compares with a one-entry list
        // fails.
        if (!CFileOperationEngine::Instance().Start(std::move(r)))
            return {};
        // On failure the QTest macros run a plain return, which a function with a result cannot
        // contain. Each check therefore sits in a lambda that is called at once. A failing check
        // leaves only its own lambda, so the later ones still run and the codes are still
        // returned.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(finished, 20000); }();
        // The message is waited for separately, because a posted event is delivered by the event
        // loop and may come later than the finished callback.
        [&] { QTRY_COMPARE(receiver.m_codes.size(), 1); }();
        [&] { QCOMPARE(CFileOperationEngine::RunningCount(), 0); }();
        [&] { QCOMPARE(receiver.m_second, QList<qintptr>{0}); }();
        return receiver.m_codes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFile::exists(m_root));
        // deleteAtOnceWithNobodyToAsk takes this user interface away for a moment and installs it
        // again.
        CShellDialogs::Install();
    }

    void init()
    {
        // init runs before each test function and each data row. Replacing the pointer destroys
        // the previous QTemporaryDir, which removes its folder, so no files carry over.
        m_work = std::make_unique<QTemporaryDir>(m_root + "/work-XXXXXX");
        QVERIFY(m_work->isValid());
        m_shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/kestrune-XXXXXX"));
        QVERIFY(m_shm->isValid());
    }

    void cleanup()
    {
        // The hooks set by tests capture local variables by reference, so a hook left in place
        // would reach variables that no longer exist. They are cleared before the check because a
        // failing check returns at once.
        CFileOperationEngine::SetConflictHook({});
        CFileOperation::SetWriteHook({});
        QCOMPARE(CFileOperationEngine::RunningCount(), 0);
    }

    void cleanupTestCase() { CFileOperationEngine::Instance().Shutdown(); }

    void transfers_data()
    {
        // A row tells what is made in src, which top entries are handed over as sources, and what
        // both folders hold afterwards. The code column is the one completion code expected: 2 in
        // the copy and link rows, 1 in the move row.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("acrossDevices");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("sourceAfter");
        QTest::addColumn<QStringList>("targetAfter");
        QTest::addColumn<int>("code");
        using K = FILEOPERATIONRECORD;
        QTest::newRow("copy a file")
            << int(K::Copy) << false << QStringList{"f a.txt=A"} << QStringList{"a.txt"}
            << QStringList{"f a.txt=A"} << QStringList{"f a.txt=A"} << 2;
        // The tree has one link to a folder beside the picked one and one link to nothing. Both
        // must arrive as links with their text unchanged: following the first would pull o into
        // the copy, and following the second would fail.
        const QStringList tree{"d t", "d t/sub", "f t/sub/x=X", "d outside", "f outside/o=O",
            "l t/link>../outside", "l t/dangling>nowhere"};
        QTest::newRow("copy a tree with links")
            << int(K::Copy) << false << tree << QStringList{"t"} << tree
            << QStringList{"d t", "d t/sub", "f t/sub/x=X", "l t/link>../outside",
                   "l t/dangling>nowhere"}
            << 2;
        QTest::newRow("copy a tree across devices")
            << int(K::Copy) << true << tree << QStringList{"t"} << tree
            << QStringList{"d t", "d t/sub", "f t/sub/x=X", "l t/link>../outside",
                   "l t/dangling>nowhere"}
            << 2;
        // Only t is picked, so outside stays in the source. The moved link keeps "../outside" even
        // though no such folder exists beside it in the target.
        QTest::newRow("move across devices") << int(K::Move) << true << tree << QStringList{"t"}
                                             << QStringList{"d outside", "f outside/o=O"}
                                             << QStringList{"d t", "d t/sub", "f t/sub/x=X",
                                                    "l t/link>../outside", "l t/dangling>nowhere"}
                                             << 1;
        // SRC stands for the source folder, whose path is known only at run time; transfers()
        // fills it in. The link made is thus expected to hold an absolute path.
        QTest::newRow("link") << int(K::Link) << false << QStringList{"f a=A"} << QStringList{"a"}
                              << QStringList{"f a=A"} << QStringList{"l a>SRC/a"} << 2;
    }
    void transfers()
    {
        QFETCH(int, kind);
        QFETCH(bool, acrossDevices);
        QFETCH(QStringList, source);
        QFETCH(QStringList, picked);
        QFETCH(QStringList, sourceAfter);
        QFETCH(QStringList, targetAfter);
        QFETCH(int, code);
        const QString src = W("src");
        const QString dst = acrossDevices ? S("dst") : W("dst");
        QVERIFY(QDir().mkpath(src));
        QVERIFY(QDir().mkpath(dst));
        MakeTree(src, source);
        QStringList paths;
        for (const QString &p : picked)
            paths << src + '/' + p;
        CMessageRecorder messages;
        QCOMPARE(Run(FILEOPERATIONRECORD::Kind(kind), paths, dst), QList<quintptr>{quintptr(code)});
        QCOMPARE(messages.Texts(), QStringList{});
        // ReadTree returns sorted lines, while the rows are written in the order MakeTree needs,
        // so the expectations are sorted before comparing.
        sourceAfter.sort();
        targetAfter.sort();
        QCOMPARE(ReadTree(src), sourceAfter);
        targetAfter.replaceInStrings(QStringLiteral("SRC"), src);
        QCOMPARE(ReadTree(dst), targetAfter);
    }

    void moveOnOneDeviceRenames()
    {
        MakeTree(W(), {"d src", "d src/t", "f src/t/x=X", "d dst"});
        // A copy followed by a delete would leave the same tree, so only the unchanged inode of x
        // shows that the folder was renamed.
        const ino_t before = Inode(W("src/t/x"));
        QCOMPARE(Run(FILEOPERATIONRECORD::Move, {W("src/t")}, W("dst")), QList<quintptr>{1});
        QCOMPARE(ReadTree(W()), (QStringList{"d dst", "d dst/t", "d src", "f dst/t/x=X"}));
        QCOMPARE(Inode(W("dst/t/x")), before);
    }

    void moveIntoSameFolderDoesNothing()
    {
        MakeTree(W(), {"f a=A"});
        CMessageRecorder messages;
        // The target already holds a. The request completes with code 1 like any other move, but
        // must neither report a conflict nor make an "a (2)".
        QCOMPARE(Run(FILEOPERATIONRECORD::Move, {W("a")}, W()), QList<quintptr>{1});
        QCOMPARE(ReadTree(W()), QStringList{"f a=A"});
        QVERIFY(messages.Texts().isEmpty());
    }

    void copyIntoSameFolderMakesNewName()
    {
        MakeTree(W(), {"f a.txt=A", "f .rc=R"});
        QCOMPARE(Run(FILEOPERATIONRECORD::Copy, {W("a.txt"), W(".rc")}, W()), QList<quintptr>{2});
        // The number goes in front of the extension, so a.txt gives "a (2).txt". In .rc the only
        // dot is the first character and does not start an extension, which gives ".rc (2)".
        QCOMPARE(
            ReadTree(W()), (QStringList{"f .rc (2)=R", "f .rc=R", "f a (2).txt=A", "f a.txt=A"}));
    }

    void pasteIntoVanishedFolder()
    {
        MakeTree(W(), {"f a=A"});
        CMessageRecorder messages;
        // The usual copy code 2 is expected although nothing can be copied. The code tells which
        // operation ended, not whether it succeeded; the failure shows in the single message.
        QCOMPARE(Run(FILEOPERATIONRECORD::Copy, {W("a")}, W("gone")), QList<quintptr>{2});
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(messages.Texts().first().contains(
            QString::fromUtf8("貼り付け先のフォルダーが見つかりません")));
        QCOMPARE(ReadTree(W()), QStringList{"f a=A"});
    }

    void folderIntoItself_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::newRow("copy into child") << int(FILEOPERATIONRECORD::Copy) << "t/sub";
        QTest::newRow("move into child") << int(FILEOPERATIONRECORD::Move) << "t/sub";
        QTest::newRow("copy into itself") << int(FILEOPERATIONRECORD::Copy) << "t";
        // via links to t/sub, so its path text alone does not show that the target lies inside t.
        // The target has to be resolved before it is compared with the source.
        QTest::newRow("copy through a link") << int(FILEOPERATIONRECORD::Copy) << "via";
    }
    void folderIntoItself()
    {
        QFETCH(int, kind);
        QFETCH(QString, target);
        // This list is compared with ReadTree's result as it stands, so a line added here must
        // keep the sorted order.
        const QStringList tree{"d t", "d t/sub", "f t/sub/x=X", "l via>t/sub"};
        MakeTree(W(), tree);
        CMessageRecorder messages;
        Run(FILEOPERATIONRECORD::Kind(kind), {W("t")}, W(target));
        QCOMPARE(ReadTree(W()), tree);
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(messages.Texts().first().contains(QString::fromUtf8("それ自身")));
    }

    void conflicts_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<QStringList>("expected");
        // The number of times the conflict hook must be called, which pins down when the engine
        // asks and when it reuses an answer.
        QTest::addColumn<int>("questions");
        using A = FILECONFLICTANSWER;
        const QStringList src{"f x.txt=new", "f y.txt=y"};
        const QStringList dst{"f x.txt=old"};
        QTest::newRow("overwrite") << int(A::Overwrite) << false << src << dst
                                   << QStringList{"f x.txt=new", "f y.txt=y"} << 1;
        QTest::newRow("skip") << int(A::Skip) << false << src << dst
                              << QStringList{"f x.txt=old", "f y.txt=y"} << 1;
        QTest::newRow("rename") << int(A::Rename) << false << src << dst
                                << QStringList{"f x (2).txt=new", "f x.txt=old", "f y.txt=y"} << 1;
        // The question about x.txt comes first, and cancelling it ends the whole request. y.txt is
        // therefore not copied, although nothing in the target is in its way.
        QTest::newRow("cancel") << int(A::Cancel) << false << src << dst
                                << QStringList{"f x.txt=old"} << 1;
        // The three questions are for d, d/x and d/y; d/z has no counterpart and is copied without
        // asking. That x and y are still asked about shows that Overwrite for d does not clear the
        // target folder first.
        QTest::newRow("folders merge, asked per file")
            << int(A::Overwrite) << false << QStringList{"d d", "f d/x=new", "f d/y=new", "f d/z=z"}
            << QStringList{"d d", "f d/x=old", "f d/y=old"}
            << QStringList{"d d", "f d/x=new", "f d/y=new", "f d/z=z"} << 3;
        // The same trees as in the row above, but the answer for d also settles x and y, so one
        // question is left of three.
        QTest::newRow("apply to all")
            << int(A::Overwrite) << true << QStringList{"d d", "f d/x=new", "f d/y=new", "f d/z=z"}
            << QStringList{"d d", "f d/x=old", "f d/y=old"}
            << QStringList{"d d", "f d/x=new", "f d/y=new", "f d/z=z"} << 1;
        // Skipping d leaves out its whole content, so even z is not copied, although the target
        // has no such file.
        QTest::newRow("skip a folder")
            << int(A::Skip) << false << QStringList{"d d", "f d/x=new", "f d/z=z"}
            << QStringList{"d d", "f d/x=old"} << QStringList{"d d", "f d/x=old"} << 1;
        // The question is asked and answered with Overwrite, yet the folder and its content must
        // stay as they are.
        QTest::newRow("file onto folder refused")
            << int(A::Overwrite) << false << QStringList{"f d=file"}
            << QStringList{"d d", "f d/keep=K"} << QStringList{"d d", "f d/keep=K"} << 1;
    }
    void conflicts()
    {
        QFETCH(int, choice);
        QFETCH(bool, all);
        QFETCH(QStringList, source);
        QFETCH(QStringList, target);
        QFETCH(QStringList, expected);
        QFETCH(int, questions);
        // Both folders are made first, because the next two calls create files directly in them.
        MakeTree(W(), {"d src", "d dst"});
        MakeTree(W("src"), source);
        MakeTree(W("dst"), target);
        int asked = 0;
        QString name;
        // The hook takes the place of the dialog and gives the row's answer to every question. Its
        // counter and the last name are read only after Run has waited for the operation to end.
        CFileOperationEngine::SetConflictHook([&](const FILECONFLICT &c) {
            ++asked;
            name = c.name;
            return FILECONFLICTANSWER{FILECONFLICTANSWER::Choice(choice), all};
        });
        QStringList tops;
        // Only top entries become sources: "d d" gives d, while "f d/x=new" has a slash in its
        // name and is reached by copying d.
        for (const QString &line : source) {
            const QString n = line.mid(2).section('=', 0, 0);
            if (!n.contains('/'))
                tops << W("src/") + n;
        }
        CMessageRecorder messages;
        Run(FILEOPERATIONRECORD::Copy, tops, W("dst"));
        QCOMPARE(ReadTree(W("dst")), expected);
        // The sources are never touched by a copy.
        QCOMPARE(ReadTree(W("src")), [&] {
            QStringList s = source;
            s.sort();
            return s;
        }());
        QCOMPARE(asked, questions);
        QVERIFY(!name.isEmpty());
        // No temporary file is left over.
        QVERIFY(!ReadTree(W("dst")).join(' ').contains(QLatin1String("kestrune")));
    }

    void moveAcrossDevicesKeepsUnfinishedSources()
    {
        MakeTree(W(), {"d src", "d src/t", "f src/t/1=one", "f src/t/2=two", "f src/t/3=three"});
        // The second file's write fails.
        int files = 0;
        QByteArray failed;
        CFileOperation::SetWriteHook([&](const QByteArray &dest, qint64 written) {
            // Calls with written == 0 are counted as file starts, and the second of them gets EIO.
            // Its destination is kept because a folder is read in no fixed order, so any of the
            // three files may be the second.
            if (written == 0 && ++files == 2) {
                failed = dest;
                return EIO;
            }
            return 0;
        });
        CMessageRecorder messages;
        QCOMPARE(Run(FILEOPERATIONRECORD::Move, {W("src/t")}, S()), QList<quintptr>{1});
        QCOMPARE(messages.Texts().size(), 1);
        const QString failedName = QFileInfo(QFile::decodeName(failed)).fileName();
        // Every file is in exactly one place; the failed one stayed at home.
        QStringList src = ReadTree(W("src/t"));
        QStringList dst = ReadTree(S("t"));
        QVERIFY(src.contains("f " + failedName + "="
            + (failedName == "1"        ? "one"
                    : failedName == "2" ? "two"
                                        : "three")));
        // The counts are added up because the test leaves open how many files are moved besides
        // the failed one: two at home and one moved passes, and so does one at home and two moved.
        QCOMPARE(src.size() + dst.size(), 3);
        for (const QString &f : src)
            QVERIFY(!dst.contains(f));
    }

    void diskFullLosesNothing()
    {
        // A small file system where mounting is allowed, else a fault injected at the write.
        QTemporaryDir small(m_root + "/small-XXXXXX");
        const QByteArray mountPoint = B(small.path());
        const bool mounted = ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=256k") == 0;
        // The object below is created after small and so destroyed before it: the file system has
        // to be unmounted before QTemporaryDir can remove the folder it is mounted on. This also
        // holds when a failing check returns early.
        struct Unmount
        {
            bool mounted;
            QByteArray path;
            ~Unmount()
            {
                if (mounted)
                    ::umount(path.constData());
            }
        } unmount{mounted, mountPoint};
        if (!mounted) {
            // mount() fails without the needed rights, and then this hook plays the full disk from
            // 200 KB on. The 1 MB file goes past this limit as well as the 256 KB of the mounted
            // file system, while a and z take only a few bytes.
            CFileOperation::SetWriteHook([](const QByteArray &, qint64 written) {
                return written >= 200 * 1024 ? ENOSPC : 0;
            });
        }
        MakeTree(W(), {"d src", "f src/a=small", "f src/z=last"});
        {
            // The inner block ends the life of the QFile, which flushes and closes it, so the copy
            // later reads the complete file.
            QFile big(W("src/big"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.write(QByteArray(1024 * 1024, 'x')) == 1024 * 1024);
        }
        // Across devices, so the move has to copy.
        const QString target = mounted ? small.path() : S();
        CMessageRecorder messages;
        // The order of the sources matters: a fits and is moved, big runs out of space, and z
        // would fit but has to stay because it comes after the failure.
        Run(FILEOPERATIONRECORD::Move, {W("src/a"), W("src/big"), W("src/z")}, target);
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY2(
            messages.Texts().first().contains(QString::fromUtf8("ディスクの空き領域が足りません")),
            qPrintable(messages.Texts().first()));
        // The big file is still at home in full, no part of it reached the
        // target, and the operation stopped there.
        QCOMPARE(QFileInfo(W("src/big")).size(), 1024 * 1024);
        QCOMPARE(ReadTree(target), QStringList{"f a=small"});
        // The two entries are big and z. They are counted, not listed, to keep 1 MB of content out
        // of the comparison.
        QCOMPARE(ReadTree(W("src")).size(), 2);
        QVERIFY(QFile::exists(W("src/z")));
    }

    void cancelLargeCopy()
    {
        MakeTree(W(), {"d dst"});
        {
            QFile big(W("big"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.write(QByteArray(4 * 1024 * 1024, 'x')) == 4 * 1024 * 1024);
        }
        // Hold the copy after its first blocks until the test cancels it.
        std::atomic<bool> release{false};
        // Whatever fails below, the worker must not stay held.
        struct Release
        {
            std::atomic<bool> &flag;
            ~Release() { flag = true; }
        } releaseAtEnd{release};
        CFileOperation::SetWriteHook([&](const QByteArray &, qint64 written) {
            // The call with written == 0 passes, so the copy gets under way before it is held. The
            // wait blocks only the copying thread; the test thread keeps running its event loop,
            // shows the dialog and later sets the flag, which is atomic because both threads use
            // it.
            while (written > 0 && !release.load())
                QThread::msleep(5);
            return 0;
        });
        CNotifyReceiver receiver;
        CFileOperationEngine::Request r;
        r.kind = FILEOPERATIONRECORD::Copy;
        r.sources = {ItemOf(W("big"))};
        r.target = ItemOf(W("dst"));
        r.owner = &receiver;
        const int id = CFileOperationEngine::Instance().Start(std::move(r));
        QVERIFY(id > 0);
        // Right after Start there is no dialog yet. It appears while the event loop runs, so the
        // next line waits for it before the pointer is fetched.
        QVERIFY(!CShellDialogs::Install().Dialog(id));
        QTRY_VERIFY_WITH_TIMEOUT(CShellDialogs::Install().Dialog(id), 10000);
        CFileOperationDialog *dialog = CShellDialogs::Install().Dialog(id);
        QTRY_VERIFY(dialog->CurrentText().contains(QLatin1String("big")));
        QCOMPARE(dialog->windowTitle(), QString::fromUtf8("コピーしています"));
        QVERIFY(dialog->CountText().contains(QString::fromUtf8("個の項目")));
        QVERIFY(dialog->BytesText().endsWith(QLatin1String("4.0 MB")));
        // This check gives the empty tree expected after the cancel its meaning: the partly
        // written file did exist and was then removed.
        QVERIFY(QFile::exists(W("dst/big")));
        // The cancel comes before the release, so it is already in place when the copying thread
        // leaves the hook. The other way round, the 4 MB might be copied before the cancel
        // arrives.
        dialog->reject(); // the cancel button
        release = true;
        QTRY_COMPARE(receiver.m_codes.size(), 1);
        QCOMPARE(CFileOperationEngine::RunningCount(), 0);
        QCOMPARE(ReadTree(W("dst")), QStringList{});
        QCOMPARE(QFileInfo(W("big")).size(), 4 * 1024 * 1024);
        QVERIFY(!CShellDialogs::Install().Dialog(id));
    }

    void trashInFixture()
    {
        MakeTree(W(), {"f gone.txt=G", "d dir", "f dir/x=X"});
        CMessageRecorder messages;
        // With inBackground off the call returns after the work, so the tree can be checked
        // straight away. Both items go in one call, and the result is 1, not the number of items.
        QCOMPARE(CShellClipboard::DeleteItems(nullptr, {ItemOf(W("gone.txt")), ItemOf(W("dir"))},
                     {.allowUndo = true, .inBackground = false}),
            1);
        QVERIFY(messages.Texts().isEmpty());
        QCOMPARE(ReadTree(W()), QStringList{});
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        // main sets XDG_DATA_HOME to a folder in the fixture; this confirms that the trash looked
        // at is that one and not the user's own.
        QVERIFY(trash.startsWith(m_root));
        QVERIFY(QFile::exists(trash + "/files/gone.txt"));
        QVERIFY(QFile::exists(trash + "/files/dir/x"));
        QFile info(trash + "/info/gone.txt.trashinfo");
        QVERIFY(info.open(QIODevice::ReadOnly));
        // Path entries are percent-encoded in trash info files. The comparison with the plain path
        // works as long as the fixture's path has no characters that need encoding.
        QVERIFY(info.readAll().contains("Path=" + B(W("gone.txt"))));
    }

    void trashUnsupportedAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        // Only Yes may delete the file; No and Cancel both have to leave it in place.
        QTest::newRow("declined") << int(QMessageBox::No) << QStringList{"f a=A"};
        QTest::newRow("cancelled") << int(QMessageBox::Cancel) << QStringList{"f a=A"};
        QTest::newRow("accepted") << int(QMessageBox::Yes) << QStringList{};
    }
    void trashUnsupportedAsks()
    {
        // The fixture's tmpfs has no trash.
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        MakeTree(S(), {"f a=A"});
        CMessageRecorder messages;
        // The question comes up while Run is waiting, so the answer must be set beforehand.
        messages.Answer(QMessageBox::StandardButton(answer));
        // Code 3 is expected for all three answers, so a declined request completes with the same
        // code as an accepted one.
        QCOMPARE(Run(FILEOPERATIONRECORD::Trash, {S("a")}), QList<quintptr>{3});
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(messages.Texts().first().contains(QString::fromUtf8("ごみ箱に移動できません")));
        QCOMPARE(ReadTree(S()), left);
    }

    void deleteAtOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        // victim/link points to the folder keep beside victim. A delete that followed the link
        // would remove keep/k, which is why the accepted row expects keep with its content.
        const QStringList kept{
            "d keep", "f keep/k=K", "d victim", "f victim/v=V", "l victim/link>../keep"};
        QTest::newRow("declined") << int(QMessageBox::No) << kept;
        QTest::newRow("accepted, link to a folder inside")
            << int(QMessageBox::Yes) << QStringList{"d keep", "f keep/k=K"};
    }
    void deleteAtOnce()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        left.sort();
        MakeTree(
            W(), {"d keep", "f keep/k=K", "d victim", "f victim/v=V", "l victim/link>../keep"});
        CMessageRecorder messages;
        messages.Answer(QMessageBox::StandardButton(answer));
        CNotifyReceiver receiver;
        const int queued = CShellClipboard::DeleteItems(
            nullptr, {ItemOf(W("victim"))}, {.allowUndo = false, .inBackground = true});
        // The question is settled before the call returns: No gives 0 because nothing was queued,
        // Yes gives 1.
        QCOMPARE(queued, answer == QMessageBox::Yes ? 1 : 0);
        // No receiver is passed to the call, so its end is read from the engine's count of
        // unfinished operations.
        QTRY_COMPARE(CFileOperationEngine::Instance().Unfinished(), 0);
        QCOMPARE(messages.Texts().size(), 1);
        QVERIFY(messages.Texts().first().contains(QString::fromUtf8("完全に削除しますか")));
        QCOMPARE(ReadTree(W()), left);
    }

    void deleteAtOnceWithNobodyToAsk()
    {
        // Without a user interface the core takes the careful answer.
        MakeTree(W(), {"d victim", "f victim/v=V"});
        CMessageRecorder messages;
        // Yes is prepared although no question may come. If one were asked after all, the victim
        // would be deleted and the checks below would fail.
        messages.Answer(QMessageBox::Yes);
        IShellUi::Set(nullptr);
        const int done = CShellClipboard::DeleteItems(
            nullptr, {ItemOf(W("victim"))}, {.allowUndo = false, .inBackground = false});
        // The user interface is put back before the checks, since a failing one returns at once
        // and would leave the later tests without dialogs.
        CShellDialogs::Install();
        QCOMPARE(done, 0);
        QVERIFY(messages.Texts().isEmpty());
        QCOMPARE(ReadTree(W()), (QStringList{"d victim", "f victim/v=V"}));
    }

    void deleteLinkToFolderItself()
    {
        MakeTree(W(), {"d keep", "f keep/k=K", "l link>keep"});
        CMessageRecorder messages;
        messages.Answer(QMessageBox::Yes);
        // The picked item is itself a link here. Only the link may go; a delete through it would
        // empty keep.
        QCOMPARE(CShellClipboard::DeleteItems(
                     nullptr, {ItemOf(W("link"))}, {.allowUndo = false, .inBackground = false}),
            1);
        QCOMPARE(ReadTree(W()), (QStringList{"d keep", "f keep/k=K"}));
    }

    void placesAreNeverRemoved_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("trash") << int(FILEOPERATIONRECORD::Trash);
        QTest::newRow("delete") << int(FILEOPERATIONRECORD::Delete);
        QTest::newRow("move") << int(FILEOPERATIONRECORD::Move);
    }
    void placesAreNeverRemoved()
    {
        // The home folder of this test is a fixture folder, so a failure here
        // costs nothing but the fixture.
        QFETCH(int, kind);
        MakeTree(W(), {"d home", "f home/keep=K", "d dst"});
        const QByteArray savedHome = qgetenv("HOME");
        // HomeSegment is resolved through HOME, so from here on it means the fixture's home
        // folder. The LocalPath check confirms this before the request is built.
        qputenv("HOME", B(W("home")));
        const CItemIdList home({CShellNamespace::HomeSegment});
        QCOMPARE(CShellNamespace::LocalPath(home), B(W("home")));
        CMessageRecorder messages;
        CNotifyReceiver receiver;
        CFileOperationEngine::Request r;
        r.kind = FILEOPERATIONRECORD::Kind(kind);
        // Four sources that are places and not ordinary files: the home folder, the empty id list,
        // the computer and a network location. Each has to be refused, whatever the kind of
        // operation.
        r.sources = {home, CItemIdList(), CItemIdList({CShellNamespace::ComputerSegment}),
            CItemIdList({CShellNamespace::NetworkSegment, QStringLiteral("sftp://host/")})};
        r.target = ItemOf(W("dst"));
        r.owner = &receiver;
        QVERIFY(CFileOperationEngine::Instance().Start(std::move(r)));
        qputenv("HOME", savedHome);
        QTRY_COMPARE(receiver.m_codes.size(), 1);
        QCOMPARE(ReadTree(W()), (QStringList{"d dst", "d home", "f home/keep=K"}));
        QCOMPARE(messages.Texts().size(), 1);
        // The heading, a blank line, one line per refused item.
        QCOMPARE(messages.Texts().first().count(QLatin1Char('\n')), 5);
    }

    void cutPasteMovesAndEndsTheCut()
    {
        MakeTree(W(), {"d a", "f a/x=X", "d b"});
        QVERIFY(CShellClipboard::CutToClipboard({ItemOf(W("a/x"))}));
        CNotifyReceiver receiver;
        const CItemIdList target = ItemOf(W("b"));
        // The 1 says that a paste was started, not that the file has arrived, so the completion
        // code is waited for before the tree is read.
        QCOMPARE(CShellClipboard::PasteFromClipboard(&receiver, &target), 1);
        QTRY_COMPARE(receiver.m_codes, QList<quintptr>{1});
        QCOMPARE(ReadTree(W()), (QStringList{"d a", "d b", "f b/x=X"}));
        // The finished move ends the cut: the clipboard offers no items any more, and a second
        // paste starts nothing and returns 0.
        QVERIFY(!CShellClipboard::ClipboardHasItems());
        QCOMPARE(CShellClipboard::PasteFromClipboard(&receiver, &target), 0);
        QCOMPARE(CShellClipboard::PasteFromClipboard(&receiver, nullptr), 0);
    }

    void copyPasteKeepsTheClipboard()
    {
        MakeTree(W(), {"f x=X", "d b"});
        QVERIFY(CShellClipboard::CopyToClipboard({ItemOf(W("x"))}));
        CNotifyReceiver receiver;
        const CItemIdList target = ItemOf(W("b"));
        QCOMPARE(CShellClipboard::PasteFromClipboard(&receiver, &target), 1);
        QTRY_COMPARE(receiver.m_codes, QList<quintptr>{2});
        QCOMPARE(ReadTree(W()), (QStringList{"d b", "f b/x=X", "f x=X"}));
        quint32 effect = 0;
        // Unlike after a cut, the items are still on the clipboard once the paste has finished.
        QVERIFY(CShellClipboard::ClipboardHasItems(&effect));
        QCOMPARE(effect, 5u);
    }

    void journalGetsWhatWasDone()
    {
        MakeTree(W(), {"d src", "f src/a=A", "f src/b=B", "d dst", "f dst/b=old"});
        CFileOperationEngine::SetConflictHook([](const FILECONFLICT &) {
            return FILECONFLICTANSWER{FILECONFLICTANSWER::Rename, false};
        });
        CRecordingJournal journal;
        CMessageRecorder messages;
        // Three sources with three outcomes: a is moved, b meets a file of the same name and is
        // renamed by the hook, and missing fails. Only the first two become entries of the record.
        Run(FILEOPERATIONRECORD::Move, {W("src/a"), W("src/b"), W("src/missing")}, W("dst"));
        QCOMPARE(journal.m_records.size(), 1);
        const FILEOPERATIONRECORD &r = journal.m_records.first();
        QCOMPARE(r.kind, FILEOPERATIONRECORD::Move);
        QCOMPARE(r.entries.size(), 2);
        QCOMPARE(r.entries[0].from, Uri(W("src/a")));
        QCOMPARE(r.entries[0].to, Uri(W("dst/a")));
        QCOMPARE(r.entries[1].from, Uri(W("src/b")));
        // The record holds the name the file really got, not the one first asked for; an undo
        // needs it to find the file.
        QCOMPARE(r.entries[1].to, Uri(W("dst/b (2)")));
        // Nothing done, nothing recorded.
        Run(FILEOPERATIONRECORD::Copy, {W("src/missing")}, W("dst"));
        QCOMPARE(journal.m_records.size(), 1);
        // One message from each run, both caused by src/missing.
        QCOMPARE(messages.Texts().size(), 2);
    }

    void undoJournalReverts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("move") << int(FILEOPERATIONRECORD::Move);
        QTest::newRow("copy") << int(FILEOPERATIONRECORD::Copy);
        QTest::newRow("trash") << int(FILEOPERATIONRECORD::Trash);
    }
    void undoJournalReverts()
    {
        QFETCH(int, kind);
        MakeTree(W(), {"d src", "f src/a=A", "d dst"});
        const QStringList before = ReadTree(W());
        // Emptied first, so that UndoLast can reach only the operation run below and not one left
        // by an earlier test.
        CUndoJournal::Instance().Clear();
        const auto k = FILEOPERATIONRECORD::Kind(kind);
        Run(k, {W("src/a")}, k == FILEOPERATIONRECORD::Trash ? QString() : W("dst"));
        // Without this check, an operation that did nothing would pass, because the tree would
        // equal the earlier one even without an undo.
        QVERIFY(ReadTree(W()) != before);
        QVERIFY(CUndoJournal::Instance().CanUndo());
        // An empty text means that the undo reported no error. Comparing the text makes a failing
        // test print the reason.
        QCOMPARE(CShellErrorText::UndoMessage(CUndoJournal::Instance().UndoLast()), QString());
        QCOMPARE(ReadTree(W()), before);
    }

    void ownerGoneWhileAsking()
    {
        MakeTree(W(), {"d src", "f src/x=new", "d dst", "f dst/x=old"});
        auto *owner = new CNotifyReceiver;
        CFileOperationEngine::SetConflictHook([&](const FILECONFLICT &) {
            delete owner; // the window closes while the question is open
            owner = nullptr;
            return FILECONFLICTANSWER{FILECONFLICTANSWER::Overwrite, false};
        });
        CFileOperationEngine::Request r;
        r.kind = FILEOPERATIONRECORD::Copy;
        r.sources = {ItemOf(W("src/x"))};
        r.target = ItemOf(W("dst"));
        r.owner = owner;
        bool finished = false;
        // Once the owner is deleted, nobody is left to receive the completion message, so the end
        // is learned from this callback. The answer given after the deletion still counts, and the
        // file is overwritten.
        r.finished = [&finished](bool) { finished = true; };
        QVERIFY(CFileOperationEngine::Instance().Start(std::move(r)));
        QTRY_VERIFY(finished);
        QVERIFY(!owner);
        QCOMPARE(ReadTree(W("dst")), QStringList{"f x=new"});
    }

    void conflictDialogChoices()
    {
        FILECONFLICT c;
        c.name = QStringLiteral("x.txt");
        c.targetFolder = QStringLiteral("/data");
        c.sourceSize = 2048;
        c.targetSize = 10;
        CFileConflictDialog dialog(c);
        QStringList labels;
        // The buttons come in the order of the dialog's object tree. The label list and the at(2)
        // below both rely on it: index 2 is the rename button.
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            labels << b->text();
        QCOMPARE(labels,
            (QStringList{QString::fromUtf8("上書き"), QString::fromUtf8("スキップ"),
                QString::fromUtf8("名前を変更"), QString::fromUtf8("キャンセル")}));
        QCheckBox *all = dialog.findChild<QCheckBox *>();
        QVERIFY(all);
        QCOMPARE(all->text(), QString::fromUtf8("すべてに適用"));
        QVERIFY(CFileConflictDialog::QuestionText(c).contains(QLatin1String("x.txt")));
        // The source size of 2048 bytes shows as 2.0 KB, so a unit step is 1024.
        QVERIFY(CFileConflictDialog::QuestionText(c).contains(QLatin1String("2.0 KB")));
        // Ask() does not return until the dialog is answered, so the click is queued beforehand
        // and runs inside the dialog's event loop. The box is ticked before the button is clicked,
        // because the click ends the dialog.
        QTimer::singleShot(0, &dialog, [&] {
            all->setChecked(true);
            dialog.findChildren<QPushButton *>().at(2)->click();
        });
        const FILECONFLICTANSWER a = dialog.Ask();
        QCOMPARE(a.choice, FILECONFLICTANSWER::Rename);
        QVERIFY(a.applyToAll);
    }
};

int main(int argc, char **argv)
{
    // The trash lives in the fixture: set before GLib first reads it, and on
    // the home folder's device so it is the one GLib picks.
    QTemporaryDir root(qEnvironmentVariable("HOME") + "/fileop-XXXXXX");
    // Without the fixture folder nothing may run, as there would be no separate place for the
    // trash.
    if (!root.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + "/data"));
    // A full QApplication is needed because the dialogs are widgets.
    QApplication app(argc, argv);
    // root is declared first and so destroyed last, after the test object whose work folders lie
    // inside it.
    tst_FileOperation test(root.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fileoperation.moc"
