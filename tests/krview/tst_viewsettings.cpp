/*
 * Checks how per-folder view settings and colour settings travel between memory and INI files. The
 * tests share one temporary directory but use different file names in it, so their order does not
 * matter. The usual path is to write exact bytes, load them into a settings object, change some
 * entries, save, and then compare either the raw bytes or a second, fresh object. Two tests force
 * a save to fail through the static write hook of CIniFile. The last one works in its own
 * directory with a file that cannot be opened, and expects one message, default values and an
 * untouched file.
 */
#include "krview/CKRColorSettings.h"
#include "krview/CKRSettingsFiles.h"
#include "krview/CViewSettingManager.h"
#include "platform/CIniFile.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CMessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestViewSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void viewSettingsLoad();
    void viewSettingsSave();
    void viewSettingsSaveFailureKeepsFile();
    void longFolderNameSurvives();
    void lookupWithoutDefaultSection();
    void stateColors_data();
    void stateColors();
    void extensionColorsRoundTrip();
    void colorSaveFailureKeepsFile();
    void unreadableFileNamedAndDefaultsUsed_data();
    void unreadableFileNamedAndDefaultsUsed();

private:
    QString Write(const QString &name, const QByteArray &content);
    QByteArray Read(const QString &name) const;

    QTemporaryDir m_dir;
};

QString TestViewSettings::Write(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // Truncate matters for the data-driven tests: the rows of stateColors reuse state.ini, and a
    // shorter text must not keep the tail of a longer one. The file is closed when this function
    // returns, so the content is on disk before the caller loads it.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

QByteArray TestViewSettings::Read(const QString &name) const
{
    QFile file(m_dir.filePath(name));
    // A file that cannot be opened reads as empty bytes, so the caller's comparison with its
    // expected text is what fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestViewSettings::viewSettingsLoad()
{
    const QString path = Write("load.ini",
        "[<DefaultViewSetting>]\nListIcon=1\nListView=3\nThumbnailSize=96\nTreeHide=1\n"
        "TreeWidth=300\n"
        "[/gone/folder]\nListIcon=12x\nListView=4\n"
        "[/twice]\nListIcon=2\n"
        "[/twice]\nListIcon=3\nTreeWidth=10\n");
    CViewSettingManager manager;
    manager.GetOrCreate("/twice").treeWidth = 77; // an entry made earlier keeps its values
    QVERIFY(manager.LoadFile(path));
    // Loading merges into what the manager already holds. "/twice" comes first because it was made
    // before the load, the others follow in file order, and the repeated section adds no second
    // key.
    QCOMPARE(manager.Keys(), (QStringList{"/twice", "<DefaultViewSetting>", "/gone/folder"}));
    QCOMPARE(manager.Find("/twice")->treeWidth, 77);

    // The members stand in the order listIcon, listView, thumbnailSize, treeHide, treeWidth, which
    // is not the order in which the keys are saved. A path without a section gets the values of
    // the default section.
    const CViewSetting expectedDefault{1, 3, 96, true, 300};
    QCOMPARE(manager.Lookup("/no/section"), expectedDefault);
    // A folder that no longer exists still has its setting during the run;
    // missing keys take the defaults, integers the C conversion.
    const CViewSetting gone{12, 4, 64, false, 220};
    // "12x" is read up to the x and gives 12. The missing keys give 64, false and 220, the
    // built-in values, and not the 96, 1 and 300 of the default section: that section serves only
    // paths without an entry of their own.
    QCOMPARE(manager.Lookup("/gone/folder"), gone);

    CViewSettingManager fresh;
    QVERIFY(fresh.LoadFile(path));
    // The second section is not merged in key by key: its TreeWidth=10 is ignored although the
    // first section has no TreeWidth, so the built-in 220 stays.
    QCOMPARE(*fresh.Find("/twice"), (CViewSetting{2, 1, 64, false, 220})); // first section wins
}

void TestViewSettings::viewSettingsSave()
{
    // These folders must exist on disk, because saving drops the section of a local folder that is
    // gone. The third has a "]" in its name, which would end a section header too early.
    QVERIFY(QDir(m_dir.path()).mkpath("Foo"));
    QVERIFY(QDir(m_dir.path()).mkpath("foo"));
    QVERIFY(QDir(m_dir.path()).mkpath("odd]name"));
    const QString upper = m_dir.filePath("Foo");
    const QString lower = m_dir.filePath("foo");
    const QString odd = m_dir.filePath("odd]name");
    const QString path = Write("save.ini",
        "; old comment\n[" + QFile::encodeName(upper)
            + "]\nListIcon=3\n[/gone/folder]\nListIcon=2\n");

    CViewSettingManager manager;
    QVERIFY(manager.LoadFile(path));
    manager.GetOrCreate(lower) = CViewSetting{0, 2, 48, true, 150};
    manager.GetOrCreate(odd).listIcon = 1;
    // The parsing name of a virtual item has no directory behind it, so it must not be taken for a
    // deleted folder when saving.
    const QString computer
        = CShellNamespace::ParsingName(CItemIdList({CShellNamespace::ComputerSegment}));
    manager.GetOrCreate(computer).listView = 4;
    // A file URL counts as a local path, so this entry is dropped like /gone/folder and not kept
    // like the virtual one.
    manager.GetOrCreate("file:///gone/folder").listView = 4;
    manager.GetOrCreate(CViewSettingManager::DefaultKey()).listView = 0;
    QVERIFY(manager.SaveFile(path));

    // Deleted folders lose their section, virtual ones keep it, "Foo" and
    // "foo" stay apart, a name the file cannot hold is skipped and the rest
    // is still written.
    const QByteArray expected = "[" + QFile::encodeName(upper)
        + "]\nListIcon=3\nListView=1\nTreeHide=0\nThumbnailSize=64\nTreeWidth=220\n\n"
          "["
        + QFile::encodeName(lower)
        + "]\nListIcon=0\nListView=2\nTreeHide=1\nThumbnailSize=48\nTreeWidth=150\n\n"
          "["
        + computer.toUtf8()
        + "]\nListIcon=0\nListView=4\nTreeHide=0\nThumbnailSize=64\nTreeWidth=220\n\n"
          "[<DefaultViewSetting>]\nListIcon=0\nListView=0\nTreeHide=0\nThumbnailSize=64\n"
          "TreeWidth=220\n";
    // Sections come in the order in which the entries were made, with a blank line between them
    // and none at the end. Each holds all five keys even if just one was set, and the comment from
    // the old file is gone.
    QCOMPARE(Read("save.ini"), expected);

    CViewSettingManager reloaded;
    QVERIFY(reloaded.LoadFile(path));
    QCOMPARE(*reloaded.Find(lower), *manager.Find(lower));
    QCOMPARE(*reloaded.Find(upper), *manager.Find(upper));
}

void TestViewSettings::viewSettingsSaveFailureKeepsFile()
{
    const QByteArray old = "[<DefaultViewSetting>]\nListIcon=2\n";
    const QString path = Write("fail.ini", old);
    CViewSettingManager manager;
    QVERIFY(manager.LoadFile(path));
    manager.GetOrCreate(CViewSettingManager::DefaultKey()).listIcon = 3;
    // The hook is static and so acts on every CIniFile in the process. Returning false makes the
    // write fail without any need for a full disk or special permissions.
    CIniFile::SetWriteHook([](const QString &) { return false; });
    const bool saved = manager.SaveFile(path);
    // The hook is taken out before the result is checked, because a failing QVERIFY returns from
    // the function at once and would leave the hook in place for the tests that follow.
    CIniFile::SetWriteHook({});
    QVERIFY(!saved);
    QCOMPARE(Read("fail.ini"), old);
}

void TestViewSettings::longFolderNameSurvives()
{
    QString folder = m_dir.path();
    // Eight levels of a slash and 200 letters add 1608 characters to the temporary path. Each
    // single name stays below the usual limit of 255 bytes, so only the whole path is long.
    for (int i = 0; i < 8; ++i)
        folder += u'/' + QString(200, QChar(u'a' + i));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(folder.size() > 1600);
    CViewSettingManager manager;
    manager.GetOrCreate(folder).treeWidth = 333;
    const QString path = m_dir.filePath("long.ini");
    QVERIFY(manager.SaveFile(path));
    CViewSettingManager reloaded;
    QVERIFY(reloaded.LoadFile(path));
    // One key equal to the full path shows that the section name was neither cut nor split on its
    // way through the file.
    QCOMPARE(reloaded.Keys(), QStringList{folder});
    QCOMPARE(reloaded.Lookup(folder).treeWidth, 333);
}

void TestViewSettings::lookupWithoutDefaultSection()
{
    CViewSettingManager manager;
    // A missing file is a successful load that brings no entries; only a file that is there but
    // cannot be read counts as a failure.
    QVERIFY(manager.LoadFile(m_dir.filePath("missing.ini")));
    QVERIFY(manager.Keys().isEmpty());
    QCOMPARE(manager.Lookup("/some/folder"), CViewSetting());
    // Lookup has a side effect: without a default entry it creates one with the built-in values.
    // It adds no entry for the folder that was asked for.
    QCOMPARE(manager.Keys(), QStringList{CViewSettingManager::DefaultKey()});
}

void TestViewSettings::stateColors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("expected");

    // An empty text stands for "no file": stateColors then loads a path that is not written by any
    // test.
    const QByteArray none;
    QTest::newRow("no file: text") << none << "DefaultTextColor" << QColor(0, 0, 0);
    QTest::newRow("no file: back is white") << none << "DefaultBackColor" << QColor(255, 255, 255);
    QTest::newRow("no file: encrypted") << none << "EncryptedColor" << QColor(0, 128, 0);
    QTest::newRow("no file: compressed") << none << "CompressedColor" << QColor(0, 0, 255);
    QTest::newRow("no file: read-only") << none << "ReadOnlyColor" << QColor(255, 150, 150);
    QTest::newRow("no file: ghosted") << none << "GhostedColor" << QColor(150, 150, 150);
    QTest::newRow("no file: copy") << none << "CopyColor" << QColor(0, 0, 0);
    QTest::newRow("no file: cut") << none << "CutColor" << QColor(170, 170, 170);
    QTest::newRow("no file: new content") << none << "NewContentColor" << QColor(255, 0, 0);
    const QByteArray noBack = "[StateColor]\nDefaultTextColor=010,020,030\n";
    QTest::newRow("without DefaultBackColor")
        << noBack << "DefaultBackColor" << QColor(255, 255, 255);
    QTest::newRow("read") << noBack << "DefaultTextColor" << QColor(10, 20, 30);
    // A value has to fill the form ddd,ddd,ddd, which is eleven characters. "1,2,3" has five, so
    // the built-in colour of that state is used.
    QTest::newRow("wrong length: fallback")
        << QByteArray("[StateColor]\nCutColor=1,2,3\n") << "CutColor" << QColor(170, 170, 170);
    // 300 does not fit in one byte and keeps its remainder: 300 - 256 = 44.
    QTest::newRow("components wrap at 256")
        << QByteArray("[StateColor]\nCutColor=300,000,000\n") << "CutColor" << QColor(44, 0, 0);
}

void TestViewSettings::stateColors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QColor, expected);
    const QString path = file.isEmpty() ? m_dir.filePath("absent.ini") : Write("state.ini", file);
    CKRColorSettings colors;
    QVERIFY(colors.LoadFile(path));
    // Every known state has a colour after loading, even if the file is absent or its value was
    // refused.
    for (const QString &name : CKRColorSettings::StateNames())
        QVERIFY(colors.HasStateColor(name));
    QCOMPARE(colors.StateColor(key), expected);
}

void TestViewSettings::extensionColorsRoundTrip()
{
    const QString path = Write("KRView.ini",
        "[Other]\nkeep=1\n"
        "[StateColor]\nCutColor=001,002,003\n"
        "[ExtensionColor]\njpg=010,000,000\nJPG=020,000,000\nbad=1,2,3\nempty=\n"
        "txt=000,000,200\n");
    CKRColorSettings colors;
    QVERIFY(colors.LoadFile(path));
    QColor color;
    QVERIFY(!colors.ExtensionColor("bad", color));
    QVERIFY(!colors.ExtensionColor("empty", color));
    QVERIFY(colors.ExtensionColor("JPG", color));
    QCOMPARE(color, QColor(20, 0, 0));
    // The three are jpg, JPG and txt. Extensions that differ only in case are separate entries,
    // and the two malformed values are left out.
    QCOMPARE(colors.ExtensionColors().size(), 3);

    // This replaces the whole list, so txt disappears from the saved file while png is new.
    colors.SetExtensionColors(
        {{"jpg", QColor(10, 0, 0)}, {"JPG", QColor(20, 0, 0)}, {"png", QColor(0, 1, 2)}});
    QVERIFY(colors.SaveFile(path));
    // Saving edits the file that is there: the foreign section stays, CutColor keeps its place,
    // and the state colours that were missing are added after it. The extension section is written
    // anew, so "bad" and "empty" do not come back.
    QCOMPARE(Read("KRView.ini"),
        QByteArray("[Other]\nkeep=1\n"
                   "[StateColor]\nCutColor=001,002,003\nDefaultTextColor=000,000,000\n"
                   "DefaultBackColor=255,255,255\nEncryptedColor=000,128,000\n"
                   "CompressedColor=000,000,255\nReadOnlyColor=255,150,150\n"
                   "GhostedColor=150,150,150\nCopyColor=000,000,000\n"
                   "NewContentColor=255,000,000\n\n"
                   "[ExtensionColor]\njpg=010,000,000\nJPG=020,000,000\npng=000,001,002\n"));

    CKRColorSettings reloaded;
    QVERIFY(reloaded.LoadFile(path));
    QCOMPARE(reloaded.ExtensionColors(), colors.ExtensionColors());
    QCOMPARE(reloaded.StateColor("CutColor"), QColor(1, 2, 3));
}

void TestViewSettings::colorSaveFailureKeepsFile()
{
    const QByteArray old = "[ExtensionColor]\ntxt=000,000,200\n";
    const QString path = Write("colorfail.ini", old);
    CKRColorSettings colors;
    QVERIFY(colors.LoadFile(path));
    // Emptying the list makes the data differ from the file, so a write that did get through would
    // show in the bytes.
    colors.SetExtensionColors({});
    CIniFile::SetWriteHook([](const QString &) { return false; });
    const bool saved = colors.SaveFile(path);
    CIniFile::SetWriteHook({});
    QVERIFY(!saved);
    QCOMPARE(Read("colorfail.ini"), old);
}

void TestViewSettings::unreadableFileNamedAndDefaultsUsed_data()
{
    QTest::addColumn<QString>("unreadable");
    QTest::newRow("colours") << "KRView.ini";
    QTest::newRow("view settings") << "KRView_ViewSetting.ini";
}

void TestViewSettings::unreadableFileNamedAndDefaultsUsed()
{
    QFETCH(QString, unreadable);
    QTemporaryDir dir;
    const QString views = dir.filePath("KRView_ViewSetting.ini");
    const QString colors = dir.filePath("KRView.ini");
    // Both files carry both sections, so each loader would find a value that differs from its
    // default in whichever file it can open.
    for (const QString &path : {views, colors}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[<DefaultViewSetting>]\nListView=3\n[StateColor]\nCutColor=001,002,003\n");
    }
    // A link to itself fails to open even for root.
    const QString path = dir.filePath(unreadable);
    // The file has to go first, because creating a link fails when the name is already taken.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link(path, path));

    // The recorder has to exist before the load, so that it is in place when the message is
    // raised.
    CMessageRecorder messages;
    CViewSettingManager manager;
    CKRColorSettings colorSettings;
    CKRSettingsFiles::Load(manager, views, colorSettings, colors);
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY2(messages.Texts()[0].contains(path), qPrintable(messages.Texts()[0]));
    QVERIFY(!messages.Texts()[0].contains(QStringLiteral("プラグイン")));
    // In the "colours" row the view file is readable, so listView is 3 while CutColor stays at its
    // default. In the other row it is the reverse: one bad file must not spoil the other.
    const bool viewsRead = unreadable != "KRView_ViewSetting.ini";
    QCOMPARE(manager.Lookup("/x").listView, viewsRead ? 3 : CViewSetting().listView);
    QCOMPARE(colorSettings.StateColor("CutColor") == QColor(1, 2, 3), !viewsRead);
    // What could not be read is never replaced.
    QVERIFY(!(viewsRead ? colorSettings.SaveFile(path) : manager.SaveFile(path)));
    // isSymLink looks at the link itself. A save that had put a new file in its place would leave
    // a regular file here.
    QVERIFY(QFileInfo(path).isSymLink());
}

QTEST_GUILESS_MAIN(TestViewSettings)
#include "tst_viewsettings.moc"
