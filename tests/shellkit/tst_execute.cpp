/*
 * Checks how a file system item is opened: which kind of request it becomes, what reaches the
 * launcher, and where links lead. The files are made once and shared by all tests; they differ in
 * content, execute bit and link target, because the choice depends on these. One test catches
 * requests in a hook, and another starts a real script to show that launching works without it.
 */
#include "shellkit/core/CShellExecute.h"
#include "shellkit/core/CShellNamespace.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// The mode is set explicitly after the file is closed, because the permissions a new file gets
// depend on the process umask. Closing also matters for scripts, as Linux refuses to execute a
// file that is open for writing.
void Write(const QString &path, const QByteArray &data, mode_t mode = 0644)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}
} // namespace

class tst_Execute : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Builds the item from the path alone, so it also serves for names such as gone that don't
    // exist.
    CItemIdList Item(const QString &name)
    {
        return CShellNamespace::LocalItem(QFile::encodeName(m_dir.filePath(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Write(m_dir.filePath("doc.txt"), "text");
        Write(m_dir.filePath("script.sh"), "#!/bin/sh\nexit 0\n", 0755);
        Write(m_dir.filePath("-rf"), "#!/bin/sh\nexit 0\n", 0755);
        Write(m_dir.filePath("noexec.sh"), "#!/bin/sh\n", 0644);
        // It has the execute bit but no interpreter line, so the bit alone must not make it a
        // program.
        Write(m_dir.filePath("data.bin"), "plain data", 0755);
        Write(m_dir.filePath("app.desktop"),
            "[Desktop Entry]\nType=Application\nName=A\nExec=true\n", 0755);
        // The content equals that of app.desktop and only the mode differs, so the execute bit
        // decides between an application and a document.
        Write(m_dir.filePath("untrusted.desktop"),
            "[Desktop Entry]\nType=Application\nName=A\nExec=true\n", 0644);
        // The URL is the test directory itself, which is why the shortcuts table expects a dot as
        // its target.
        Write(m_dir.filePath("link.desktop"),
            "[Desktop Entry]\nType=Link\nName=L\nURL="
                + QUrl::fromLocalFile(m_dir.path()).toEncoded() + "\n");
        QVERIFY(QDir(m_dir.path()).mkdir("folder"));
        // A relative link target is resolved from the directory of the link, so this one leads to
        // the folder made above.
        QVERIFY(
            ::symlink("folder", QFile::encodeName(m_dir.filePath("to-folder")).constData()) == 0);
        QVERIFY(
            ::symlink("missing", QFile::encodeName(m_dir.filePath("dangling")).constData()) == 0);
        // The link points to itself, so following it never reaches a file and resolving has to
        // give up.
        QVERIFY(::symlink("loop", QFile::encodeName(m_dir.filePath("loop")).constData()) == 0);
    }

    void requests_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind"); // -1: refused
        QTest::newRow("document") << "doc.txt" << int(CShellExecute::Request::Document);
        QTest::newRow("script with x bit") << "script.sh" << int(CShellExecute::Request::Program);
        QTest::newRow("leading dash") << "-rf" << int(CShellExecute::Request::Program);
        QTest::newRow("script without x bit")
            << "noexec.sh" << int(CShellExecute::Request::Document);
        QTest::newRow("x bit but no program")
            << "data.bin" << int(CShellExecute::Request::Document);
        QTest::newRow("desktop application")
            << "app.desktop" << int(CShellExecute::Request::DesktopApp);
        QTest::newRow("desktop without x bit")
            << "untrusted.desktop" << int(CShellExecute::Request::Document);
        QTest::newRow("folder") << "folder" << -1;
        QTest::newRow("vanished") << "gone" << -1;
    }
    void requests()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        CShellError error;
        const auto r = CShellExecute::RequestFor(Item(name), &error);
        QCOMPARE(r ? int(r->kind) : -1, kind);
        // An error must be set exactly when the request is refused: kind -1 goes with an error,
        // and any other kind with none.
        QCOMPARE(!error, kind >= 0);
        if (r && r->kind == CShellExecute::Request::Program) {
            // The path alone as argv: "-rf" can never be read as an option.
            QCOMPARE(r->argv, QStringList{m_dir.filePath(name)});
            QCOMPARE(r->workingDir, m_dir.path());
        }
    }

    void launchesThroughHook()
    {
        QList<CShellExecute::Request> seen;
        CShellExecute::SetLaunchHook([&](const CShellExecute::Request &r, CShellError *) {
            seen << r;
            return true;
        });
        QVERIFY(CShellExecute::Execute(Item("doc.txt")));
        QVERIFY(CShellExecute::OpenWith("some.app.desktop", {Item("doc.txt"), Item("-rf")}));
        // The hook refers to the local list, so it is removed before that goes out of scope. This
        // also lets programActuallyRuns start a real process.
        CShellExecute::SetLaunchHook({});
        QCOMPARE(seen.size(), 2);
        // Execute puts its single item in uri, while OpenWith collects its items in uris together
        // with the application id.
        QCOMPARE(seen[0].uri, QUrl::fromLocalFile(m_dir.filePath("doc.txt")).toString());
        QCOMPARE(seen[1].uris.size(), 2);
        QCOMPARE(seen[1].appId, QStringLiteral("some.app.desktop"));
    }

    void programActuallyRuns()
    {
        // The script names its file by a relative path, so it appears here only if the working
        // directory is the script's own folder.
        const QString marker = m_dir.filePath("ran");
        Write(m_dir.filePath("touch.sh"), "#!/bin/sh\ntouch ran\n", 0755);
        CShellError error;
        QVERIFY2(CShellExecute::Execute(Item("touch.sh"), &error), qPrintable(error.systemText));
        // The script may still be running when Execute returns, so the file is waited for and not
        // checked at once.
        QTRY_VERIFY(QFile::exists(marker)); // ran in its own folder
    }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<QString>("target"); // empty: does not resolve
        QTest::newRow("link to folder") << "to-folder" << true << "folder";
        // Being a shortcut and having a target are separate answers: a dangling or looping link is
        // still a shortcut, but resolves to nothing.
        QTest::newRow("dangling") << "dangling" << true << "";
        QTest::newRow("loop") << "loop" << true << "";
        QTest::newRow("desktop link") << "link.desktop" << true << ".";
        QTest::newRow("desktop application") << "app.desktop" << false << "";
        QTest::newRow("plain file") << "doc.txt" << false << "";
    }
    void shortcuts()
    {
        QFETCH(QString, name);
        QFETCH(bool, shortcut);
        QFETCH(QString, target);
        QCOMPARE(CShellExecute::IsShortcut(Item(name)), shortcut);
        const auto resolved = CShellExecute::ResolveLink(Item(name));
        QCOMPARE(bool(resolved), !target.isEmpty());
        // Cleaning the path folds the trailing dot, so for link.desktop the expected name is the
        // test directory itself.
        if (resolved)
            QCOMPARE(
                CShellNamespace::ParsingName(*resolved), QDir::cleanPath(m_dir.filePath(target)));
    }
};

QTEST_GUILESS_MAIN(tst_Execute)
#include "tst_execute.moc"
