/*
 * Checks an INI reader and writer through its public calls: bytes are parsed or a path is loaded,
 * values are looked up and changed, and the result is serialized or saved. Most tests stay in
 * memory and compare whole documents byte for byte, so a lost space, line end or comment fails as
 * surely as a wrong value. Tests that need a disk make their own temporary folder and share no
 * files. The write hook is the one piece of state that outlives a CIniFile object, so the test
 * that sets it must clear it again.
 */
#include "platform/CIniFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A missing or unreadable file and an empty one both give an empty array, so a comparison with
// non-empty bytes also proves that the file is there.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The QFile closes when it goes out of scope, which flushes the bytes before the caller loads the
// path.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY returns from this helper only. After a failed open the calling test runs on, with
    // the failure already recorded.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data is not a test: it
// fills a table, and the slot of the same name then runs once for each row.
class TestIniFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lookupRules_data();
    void lookupRules();
    void writesMatchExactly();
    void keepsUnknownLinesAndOrder();
    void newKeysAndSections();
    void refusesLineBreaks_data();
    void refusesLineBreaks();
    void valuesSurviveQuoting();
    void utf16RoundTrip();
    void cp932Read();
    void undecodableBytesKept();
    void longValuesReadWhole();
    void removeAndList();
    void failedSaveKeepsOldFile();
    void saveIntoMissingFolderFails();
    void saveIntoReadOnlyFolder();
    void nonRegularFiles_data();
    void nonRegularFiles();
    void linkToRegularFileReplacesTarget();
    void utf32_data();
    void utf32();
    void byteOrderMarkInsideTheFile_data();
    void byteOrderMarkInsideTheFile();
    void indexKeepsProfileRules_data();
    void indexKeepsProfileRules();
    void setTextsKeepEveryCharacter_data();
    void setTextsKeepEveryCharacter();
    void sameValueLeavesFileUnchanged();
};

// Each row is a whole file plus one lookup in it. A null expected value differs from an empty one:
// null means the key must not be found, "" means it is found and holds nothing.
void TestIniFile::lookupRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // null: not found
    const QByteArray twice = "[S]\nk=first\nk=second\n[S]\nk=third\n";
    QTest::newRow("first key wins") << twice << "S"
                                    << "k"
                                    << "first";
    QTest::newRow("trimmed") << QByteArray("  [ S ]  \n  k  =  v w  \n") << "S"
                             << "k"
                             << "v w";
    // Only the outer pair goes: ""x"" becomes "x", with its inner quotes still part of the value.
    QTest::newRow("one pair of quotes") << QByteArray("[S]\nk=\"\"x\"\"\n") << "S"
                                        << "k"
                                        << "\"x\"";
    QTest::newRow("single quotes") << QByteArray("[S]\nk=' x '\n") << "S"
                                   << "k"
                                   << " x ";
    // With no closing quote there is no pair to strip, so the opening quote stays in the value.
    QTest::newRow("unbalanced quote kept") << QByteArray("[S]\nk=\"x\n") << "S"
                                           << "k"
                                           << "\"x";
    QTest::newRow("case fallback key") << QByteArray("[S]\nKey=v\n") << "S"
                                       << "key"
                                       << "v";
    QTest::newRow("case fallback section") << QByteArray("[SeC]\nk=v\n") << "sec"
                                           << "k"
                                           << "v";
    // JPG comes first in the file and would match if case were ignored, so a search that took the
    // first loose match would give "upper". The exact name must be tried over the whole section
    // before the fallback.
    QTest::newRow("exact before fallback") << QByteArray("[S]\nJPG=upper\njpg=lower\n") << "S"
                                           << "jpg"
                                           << "lower";
    QTest::newRow("exact section before fallback")
        << QByteArray("[tab]\nk=lower\n[Tab]\nk=exact\n") << "Tab"
        << "k"
        << "exact";
    QTest::newRow("comment is no key") << QByteArray("[S]\n;k=v\n") << "S"
                                       << ";k" << QString();
    // The literal "" becomes an empty but non-null QString, so lookupRules expects the key to be
    // found here.
    QTest::newRow("empty value found") << QByteArray("[S]\nk=\n") << "S"
                                       << "k"
                                       << "";
    QTest::newRow("crlf") << QByteArray("[S]\r\nk=v\r\n") << "S"
                          << "k"
                          << "v";
    // Section B exists but is empty. The search must stay inside it and not pick up k from A.
    QTest::newRow("other section") << QByteArray("[A]\nk=v\n[B]\n") << "B"
                                   << "k" << QString();
    // The line is split at its first equals sign, giving key k and value a=b.
    QTest::newRow("value with equals") << QByteArray("[S]\nk=a=b\n") << "S"
                                       << "k"
                                       << "a=b";
}

// The found flag and the returned text are checked apart, because the text alone cannot tell a
// missing key from a key that happens to hold the default.
void TestIniFile::lookupRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    CIniFile ini;
    ini.Parse(file);
    bool found = false;
    const QString read = ini.Value(section, key, QStringLiteral("<default>"), &found);
    QCOMPARE(found, !value.isNull());
    QCOMPARE(read, value.isNull() ? QStringLiteral("<default>") : value);
}

// Reading falls back to a match that ignores case, but writing and removing do not. Setting jpg
// therefore adds a second key beside JPG, and each then reads back its own value.
void TestIniFile::writesMatchExactly()
{
    // Linux names differ by case: writing "jpg" must not overwrite "JPG".
    CIniFile ini;
    ini.Parse("[Ext]\nJPG=1\n");
    QVERIFY(ini.SetValue("Ext", "jpg", "2"));
    QCOMPARE(ini.Value("Ext", "JPG"), QString("1"));
    QCOMPARE(ini.Value("Ext", "jpg"), QString("2"));
    // A section name that differs only in case is also new to a write: [ext] is added and [Ext]
    // keeps JPG=1.
    QVERIFY(ini.SetValue("ext", "JPG", "3"));
    QCOMPARE(ini.SectionNames(), (QStringList{"Ext", "ext"}));
    QCOMPARE(ini.Value("Ext", "JPG"), QString("1"));
    // A lookup of Jpg would fall back to JPG, but a removal needs the exact name and so reports
    // that it did nothing.
    QVERIFY(!ini.RemoveKey("Ext", "Jpg"));
}

void TestIniFile::keepsUnknownLinesAndOrder()
{
    // The text mixes both comment styles, blank lines and a line without an equals sign. None of
    // them is a key, yet each must come out again in its place.
    const QByteArray text = "; comment\n\n[B]\nzeta=1\ngarbage line\nalpha=2\n\n[A]\n# hash\nx=3\n";
    CIniFile ini;
    ini.Parse(text);
    QCOMPARE(ini.Serialize(), text);
    // Changing alpha may touch only its own line. The garbage line before it and the blank line
    // after it stay where they were.
    QVERIFY(ini.SetValue("B", "alpha", "9"));
    QCOMPARE(ini.Serialize(),
        QByteArray("; comment\n\n[B]\nzeta=1\ngarbage line\nalpha=9\n\n[A]\n# hash\nx=3\n"));
}

// A new key goes after the last line of its section that is not blank, so z lands before the empty
// line that parts A from B. A new section goes to the end with a blank line before it.
void TestIniFile::newKeysAndSections()
{
    CIniFile ini;
    ini.Parse("[A]\nx=1\n\n[B]\ny=2");
    QVERIFY(ini.SetValue("A", "z", "3"));
    QVERIFY(ini.SetValue("C", "w", "4"));
    // B is no longer the last section once C is added, so v has to be inserted in the middle. The
    // input had no line end after y=2, and the result has none after its last line either.
    QVERIFY(ini.SetValue("B", "v", "5"));
    QCOMPARE(ini.Serialize(), QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\nv=5\n\n[C]\nw=4"));
    // With nothing before it, the first section gets no blank line in front, and here the text
    // does end with a line break.
    CIniFile empty;
    QVERIFY(empty.SetValue("S", "k", "v"));
    QCOMPARE(empty.Serialize(), QByteArray("[S]\nk=v\n"));
}

// Each row holds a text that, written as it stands, would be read back as something else or as
// more than one line.
void TestIniFile::refusesLineBreaks_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("value newline") << "S"
                                   << "k"
                                   << "a\nb";
    QTest::newRow("value carriage return") << "S"
                                           << "k"
                                           << "a\rb";
    QTest::newRow("key newline") << "S"
                                 << "k\nx"
                                 << "v";
    // Between brackets this name would give the two lines "[S" and "[T]", and so open a section T
    // that nobody asked for.
    QTest::newRow("section newline") << "S\n[T"
                                     << "k"
                                     << "v";
    QTest::newRow("section bracket") << "a]b"
                                     << "k"
                                     << "v";
    // Written as a=b=v, the line would read back as key a with value b=v.
    QTest::newRow("key with equals") << "S"
                                     << "a=b"
                                     << "v";
    QTest::newRow("empty key") << "S"
                               << ""
                               << "v";
}

// A refused call must leave no trace: the old value stays, and a rejected name leaves no new
// header behind.
void TestIniFile::refusesLineBreaks()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    CIniFile ini;
    ini.Parse("[S]\nk=old\n");
    QVERIFY(!ini.SetValue(section, key, value));
    QCOMPARE(ini.Serialize(), QByteArray("[S]\nk=old\n"));
}

// The list covers outer spaces, which trimming would drop, and outer quotes, which unquoting would
// drop. It also has a quote inside the text, an empty value and text beyond ASCII.
void TestIniFile::valuesSurviveQuoting()
{
    // Values the reader would trim or unquote are written so they read back.
    const QStringList values{" lead", "trail ", "\"quoted\"", "'q'", "a\"b", "", "日本語"};
    // The document was neither parsed nor loaded. SetValue works on it all the same and creates
    // section S with the first key.
    CIniFile ini;
    for (int i = 0; i < values.size(); ++i)
        QVERIFY(ini.SetValue("S", QString("k%1").arg(i), values[i]));
    // A second object reads the serialized bytes, so the test covers the written form and not just
    // what the first object remembers.
    CIniFile back;
    back.Parse(ini.Serialize());
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(back.Value("S", QString("k%1").arg(i)), values[i]);
}

// Takes a UTF-16 file through load, change and save, and compares the bytes on disk with a full
// expected text.
void TestIniFile::utf16RoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KR_KEY.ini");
    const QString text = QStringLiteral(
        "; 設定\r\n[Key]\r\nCtrl+W=FolderTab:Close\r\n不明な行\r\n[Zeta]\r\nA=1\r\n");
    // QStringEncoder writes no byte order mark by default, so the two bytes are put in front by
    // hand, here and in the expected result.
    writeAll(
        path, QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(text));

    CIniFile ini(path);
    QCOMPARE(ini.FileEncoding(), CIniFile::Encoding::Utf16Le);
    QCOMPARE(ini.Value("Key", "Ctrl+W"), QString("FolderTab:Close"));
    QVERIFY(ini.SetValue("Key", "Ctrl+T", "フォルダ"));
    QVERIFY(ini.Save());

    // The new line takes the file's CRLF ending and follows the last line of [Key], even though
    // that line is not a key. The mark must appear once, not twice.
    const QString expected
        = QStringLiteral("; "
                         "設定\r\n[Key]\r\nCtrl+W=FolderTab:Close\r\n不明な行\r\nCtrl+T="
                         "フォルダ\r\n[Zeta]\r\nA=1\r\n");
    QCOMPARE(readAll(path),
        QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringEncoder::Utf16LE).encode(expected));
}

void TestIniFile::cp932Read()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KR_Favorite.ini");
    // The second byte of 表 in CP932 is 0x5C, the same as an ASCII backslash. Next to a real
    // backslash it shows whether the text is decoded as characters or scanned as single bytes.
    const QString text = QStringLiteral("[お気に入り]\r\nName=デスクトップ\\表\r\n");
    QStringEncoder encoder("CP932");
    // CP932 is looked up by name and a Qt build may lack it. Without this check the encoder would
    // yield no useful bytes and the later failures would mislead.
    QVERIFY(encoder.isValid());
    const QByteArray bytes = encoder.encode(text);
    writeAll(path, bytes);

    CIniFile ini(path);
    // The file has no byte order mark, and its Japanese bytes are not valid UTF-8.
    QCOMPARE(ini.FileEncoding(), CIniFile::Encoding::Cp932);
    QCOMPARE(ini.Value(QStringLiteral("お気に入り"), "Name"), QStringLiteral("デスクトップ\\表"));
    // Unchanged text goes back byte for byte.
    QVERIFY(ini.Save());
    QCOMPARE(readAll(path), bytes);
    // Text the code page cannot hold is not turned into question marks.
    QVERIFY(ini.SetValue(QStringLiteral("お気に入り"), "Other", QStringLiteral("😀")));
    QVERIFY(ini.Save());
    // The reread asks for both values: the emoji must survive, and the older Japanese line must
    // still decode along with it.
    CIniFile back(path);
    QCOMPARE(back.Value(QStringLiteral("お気に入り"), "Other"), QStringLiteral("😀"));
    QCOMPARE(back.Value(QStringLiteral("お気に入り"), "Name"), QStringLiteral("デスクトップ\\表"));
}

void TestIniFile::undecodableBytesKept()
{
    // A byte that does not decode (0xFE is no CP932 character) must not be
    // rewritten when another line changes.
    const QByteArray bytes = "[A]\r\nk = \" \xFE \"\r\n[B]\r\nz=1";
    CIniFile ini;
    ini.Parse(bytes);
    QCOMPARE(ini.FileEncoding(), CIniFile::Encoding::Cp932);
    QCOMPARE(ini.Serialize(), bytes);
    QVERIFY(ini.SetValue("B", "z", "2"));
    QVERIFY(ini.SetValue("B", "y", "3"));
    // The k line keeps its spaces, quotes and odd byte. The added y line needs a CRLF after z=2,
    // which had no line end before, and the last line still has none.
    QCOMPARE(ini.Serialize(), QByteArray("[A]\r\nk = \" \xFE \"\r\n[B]\r\nz=2\r\ny=3"));

    // Once the one undecodable line is rewritten, the rest ("\xC7\xA2" is
    // also valid UTF-8) must not read differently next time.
    CIniFile ambiguous;
    // In CP932 the bytes C7 A2 are the half-width characters U+FF87 and U+FF62, in UTF-8 the
    // single character U+01E2. The byte FF is what rules out UTF-8 for the whole text, and the
    // next call replaces the line that holds it.
    ambiguous.Parse("[\xC7\xA2]\nk=\xFF\n");
    QVERIFY(ambiguous.SetValue(QStringLiteral("\uFF87\uFF62"), "k", "1"));
    CIniFile reread;
    reread.Parse(ambiguous.Serialize());
    QCOMPARE(reread.SectionNames(), QStringList{QStringLiteral("\uFF87\uFF62")});
    QCOMPARE(reread.Value(QStringLiteral("\uFF87\uFF62"), "k"), QString("1"));

    // Control characters stay themselves in the code page, as on Windows.
    CIniFile controls;
    controls.Parse("[\x82\xa8]\nk=\x1a\x1c\x7f\xb1\n");
    QCOMPARE(controls.Value(QStringLiteral("お"), "k"), QStringLiteral("\x1a\x1c\x7f\uff71"));
    // The lines above test decoding; this one tests the way back, where U+007F must become byte 7F
    // and U+FF71 byte B1.
    QVERIFY(controls.SetValue(QStringLiteral("お"), "j", QStringLiteral("\x7f\uff71")));
    QCOMPARE(controls.Serialize(), QByteArray("[\x82\xa8]\nk=\x1a\x1c\x7f\xb1\nj=\x7f\xb1\n"));
}

void TestIniFile::longValuesReadWhole()
{
    // 40000 characters are more than a signed 16-bit length can hold (32767).
    const QString longValue(40000, u'x');
    CIniFile ini;
    QVERIFY(ini.SetValue("S", "k", longValue));
    for (int i = 0; i < 5000; ++i)
        QVERIFY(ini.SetValue(QString("Section%1").arg(i), "k", "v"));
    CIniFile back;
    back.Parse(ini.Serialize());
    QCOMPARE(back.Value("S", "k"), longValue);
    // 5000 numbered sections and S.
    QCOMPARE(back.SectionNames().size(), 5001);
}

// Names are listed in file order, and a section without keys, such as C, is still listed. Removing
// a section takes its header and its keys together.
void TestIniFile::removeAndList()
{
    CIniFile ini;
    ini.Parse("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\n");
    QCOMPARE(ini.KeyNames("A"), (QStringList{"x", "y"}));
    QVERIFY(ini.RemoveKey("A", "x"));
    QVERIFY(ini.RemoveSection("B"));
    // The second call finds nothing left to remove and must say so.
    QVERIFY(!ini.RemoveSection("B"));
    QCOMPARE(ini.Serialize(), QByteArray("[A]\ny=2\n[C]\n"));
    QCOMPARE(ini.SectionNames(), (QStringList{"A", "C"}));
}

void TestIniFile::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Kestrune.ini");
    writeAll(path, "[S]\nk=old\n");
    CIniFile ini(path);
    QVERIFY(ini.SetValue("S", "k", "new"));
    // The hook makes the next save fail. It is static, so it acts on all CIniFile objects and not
    // just this one.
    CIniFile::SetWriteHook([](const QString &) { return false; });
    const bool saved = ini.Save();
    // The hook is cleared before the first check after the save, because a failing QVERIFY returns
    // at once and would leave the hook set for the later tests.
    CIniFile::SetWriteHook({});
    QVERIFY(!saved);
    QCOMPARE(readAll(path), QByteArray("[S]\nk=old\n"));
    // The folder must hold the old file alone, with no partly written file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kestrune.ini"});
    // The failed save must not drop the pending change: this second one writes it without another
    // SetValue.
    QVERIFY(ini.Save());
    QCOMPARE(readAll(path), QByteArray("[S]\nk=new\n"));
}

void TestIniFile::saveIntoMissingFolderFails()
{
    // A path through a regular file fails even for root.
    QTemporaryDir dir;
    // A regular file stands where the path needs a folder, so the INI path can neither exist nor
    // be created.
    writeAll(dir.filePath("file"), "x");
    CIniFile ini;
    ini.Load(dir.filePath("file/Kestrune.ini"));
    QVERIFY(ini.SetValue("S", "k", "v"));
    QVERIFY(!ini.Save());
    QCOMPARE(readAll(dir.filePath("file")), QByteArray("x"));
}

void TestIniFile::saveIntoReadOnlyFolder()
{
    // Root ignores file modes, so the save runs in a child that has given up
    // root for an unprivileged user.
    QTemporaryDir dir;
    const QString path = dir.filePath("Kestrune.ini");
    writeAll(path, "[S]\nk=old\n");
    // The child may run as a user who owns nothing here, so others need read access to the file
    // and, below, access to the folder. Nobody gets write access to the folder, while the owner
    // may still write the file: without root, a save that overwrote the file in place would
    // succeed and fail the test.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::setPermissions(
        dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const pid_t child = ::fork();
    // The child leaves through _exit, which skips destructors and exit handlers, so it neither
    // deletes the parent's temporary folder nor finishes the test log. It uses no QVERIFY either,
    // since that would return into the test runner inside the child.
    if (child == 0) {
        // The group is changed first, because a process that has given up root may no longer
        // change it. Status 3 marks a failed switch, apart from the save's own results.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        CIniFile ini(path);
        ini.SetValue("S", "k", "new");
        ::_exit(ini.Save() ? 1 : 0);
    }
    int status = -1;
    QVERIFY(child > 0);
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Write access comes back before the checks below, since a failing one returns at once and
    // QTemporaryDir must still be able to delete what is in the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0); // the save reported failure
    QCOMPARE(readAll(path), QByteArray("[S]\nk=old\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kestrune.ini"});
}

void TestIniFile::nonRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a device node") << "device";
    QTest::newRow("link to the zero device") << "zero";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

// Here path is the INI name and node the object behind it. They differ for the two links and are
// equal for the FIFO and the folder, which the last checks rely on.
void TestIniFile::nonRegularFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("Kestrune.ini");
    const QByteArray name = QFile::encodeName(path);
    QString node = path;
    if (kind == "device") {
        // The null device's numbers, made here rather than touching /dev.
        node = dir.filePath("null");
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("mknod needs root");
        QVERIFY(QFile::link(node, path));
    } else if (kind == "zero") {
        // The existing device is linked, not made, so this row also runs without root.
        node = "/dev/zero";
        QVERIFY(QFile::link(node, path));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else {
        QVERIFY(QDir(dir.path()).mkdir("Kestrune.ini"));
    }
    // stat follows links, so this records the device itself and not the link to it.
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(node).constData(), &before), 0);

    // A FIFO would block the read and a device would read for ever.
    ::alarm(20);
    // The message must be announced before Load, and the test fails if it never comes. Should Load
    // hang, the alarm set above ends the process after 20 seconds.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a regular file"));
    CIniFile ini;
    // Load reports success although it read nothing, and the document is simply empty.
    // IsUsablePath is the call that tells such a path apart.
    QVERIFY(ini.Load(path));
    ::alarm(0);
    QVERIFY(ini.SectionNames().isEmpty());
    QVERIFY(!CIniFile::IsUsablePath(path));

    // The change is accepted in memory, and only Save refuses.
    QVERIFY(ini.SetValue("S", "k", "v"));
    QVERIFY(!ini.Save());
    struct stat after;
    // A save that put a regular file in place of the node would change its type or its device
    // number.
    QCOMPARE(::stat(QFile::encodeName(node).constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(QFileInfo(path).isSymLink(), node != path);
    // QDir::System is needed for FIFOs and devices to be listed. The made device gives 2 entries,
    // the link and its node. The link to /dev/zero gives 1, as its node lies outside the folder,
    // and the FIFO and the folder give 1 each.
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
        node.startsWith(dir.path()) && node != path ? 2 : 1);
}

void TestIniFile::linkToRegularFileReplacesTarget()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("real.ini");
    const QString path = dir.filePath("Kestrune.ini");
    writeAll(target, "[S]\nk=old\n");
    QVERIFY(QFile::link(target, path));
    CIniFile ini(path);
    QVERIFY(ini.SetValue("S", "k", "new"));
    QVERIFY(ini.Save());
    // A save that renamed a new file over the path would leave a regular file here and the old
    // text in the target.
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(readAll(target), QByteArray("[S]\nk=new\n"));
}

void TestIniFile::utf32_data()
{
    QTest::addColumn<QByteArray>("bom");
    QTest::addColumn<int>("encoding");
    // The length is given because the zero bytes would end a C string. The mark begins with FF FE,
    // the same as UTF-16 LE, so a reader that looked at two bytes only would choose the wrong
    // encoding.
    QTest::newRow("LE") << QByteArray("\xFF\xFE\0\0", 4) << int(QStringEncoder::Utf32LE);
    QTest::newRow("BE") << QByteArray("\0\0\xFE\xFF", 4) << int(QStringEncoder::Utf32BE);
}

void TestIniFile::utf32()
{
    QFETCH(QByteArray, bom);
    QFETCH(int, encoding);
    // encode returns a proxy that refers to the encoder and does its work on conversion. The
    // stated return type forces that conversion while the temporary encoder still exists.
    const auto encode = [encoding](const QString &text) -> QByteArray {
        return QStringEncoder(QStringEncoder::Encoding(encoding)).encode(text);
    };
    const QByteArray bytes = bom + encode(QStringLiteral("[表示]\r\nMode=4\r\n😀=顔\r\n"));
    CIniFile ini;
    ini.Parse(bytes);
    QCOMPARE(ini.Value(QStringLiteral("表示"), "Mode"), QString("4"));
    QCOMPARE(ini.Value(QStringLiteral("表示"), QStringLiteral("😀")), QStringLiteral("顔"));
    QCOMPARE(ini.Serialize(), bytes);
    // Changed and added lines are written in the file's own encoding.
    QVERIFY(ini.SetValue(QStringLiteral("表示"), "Mode", "5"));
    // The section is new, so a blank line comes before it, and it too must be encoded in UTF-32
    // with a CRLF ending.
    QVERIFY(ini.SetValue(QStringLiteral("新"), "k", QStringLiteral("値")));
    QCOMPARE(ini.Serialize(),
        bom + encode(QStringLiteral("[表示]\r\nMode=5\r\n😀=顔\r\n\r\n[新]\r\nk=値\r\n")));
}

void TestIniFile::byteOrderMarkInsideTheFile_data()
{
    QTest::addColumn<QByteArray>("bom");
    QTest::addColumn<int>("encoding");
    // This row has no mark at the start of the file, so the only U+FEFF is the one inside the
    // text. The UTF-16 row has both, and just the first may go.
    QTest::newRow("UTF-8") << QByteArray() << int(QStringEncoder::Utf8);
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE", 2) << int(QStringEncoder::Utf16LE);
}

void TestIniFile::byteOrderMarkInsideTheFile()
{
    // Only the mark at the start of the file is taken off; at the start of a
    // line U+FEFF is part of the name, before and after a save.
    QFETCH(QByteArray, bom);
    QFETCH(int, encoding);
    const auto encode = [encoding](const QString &text) -> QByteArray {
        return QStringEncoder(QStringEncoder::Encoding(encoding)).encode(text);
    };
    CIniFile ini;
    // If the mark were dropped here, the line would begin with a bracket and the key would have
    // another name.
    ini.Parse(bom + encode(QStringLiteral("[S]\n\uFEFF[k=1\n")));
    QCOMPARE(ini.KeyNames("S"), QStringList{QStringLiteral("\uFEFF[k")});
    QVERIFY(ini.SetValue("S", QStringLiteral("\uFEFF[j"), "2"));
    CIniFile back;
    back.Parse(ini.Serialize());
    QCOMPARE(back.SectionNames(), QStringList{"S"});
    QCOMPARE(back.Value("S", QStringLiteral("\uFEFF[j")), QString("2"));
    QCOMPARE(back.Value("S", QStringLiteral("\uFEFF[k")), QString("1"));
}

void TestIniFile::indexKeepsProfileRules_data()
{
    // Sections of more than a few dozen lines get key tables of their own:
    // every rule must hold with them as without.
    QTest::addColumn<int>("keys");
    QTest::newRow("short section") << 3;
    QTest::newRow("long section") << 200;
}

// The generated keys are followed by three spellings of one key, a section that differs only in
// case, and a second [S] that repeats k0. Each lookup below has a wrong candidate close by.
void TestIniFile::indexKeepsProfileRules()
{
    QFETCH(int, keys);
    QByteArray file = "[S]\n";
    for (int i = 0; i < keys; ++i)
        file += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    file += "Dup=first\nDUP=second\ndup=third\n\n[s]\nlower=1\n[S]\nk0=late\nOnly=2\n";
    CIniFile ini;
    ini.Parse(file);
    QCOMPARE(ini.Value("S", "k0"), QString("0"));
    QCOMPARE(ini.Value("S", QString("k%1").arg(keys - 1)), QString::number(keys - 1));
    QCOMPARE(ini.Value("S", "Dup"), QString("first"));
    QCOMPARE(ini.Value("S", "dUP"), QString("first")); // no exact key: first case-folded one
    QCOMPARE(ini.Value("S", "dup"), QString("third"));
    QCOMPARE(ini.Value("S", "Only"), QString()); // only the first section counts
    QCOMPARE(ini.Value("S", "lower"), QString());
    // [S] does hold k1, but [s] exists under its exact name, so the search ends there.
    QCOMPARE(ini.Value("s", "k1"), QString()); // an exact section wins over a folded one
    QCOMPARE(ini.Value("s", "LOWER"), QString("1"));

    // New keys after the section's last line, in front of its blank line.
    QVERIFY(ini.SetValue("S", "new", "n"));
    QVERIFY(ini.SetValue("S", "Dup", "changed"));
    // Removing, adding and removing the same key checks that the lookup stays in step with the
    // lines. Once dup is gone again, reading it falls back to Dup, the first spelling left.
    QVERIFY(ini.RemoveKey("S", "dup"));
    QVERIFY(ini.SetValue("S", "dup", "again"));
    QVERIFY(ini.RemoveKey("S", "dup"));
    QVERIFY(ini.SetValue("S", "last", "l"));
    QCOMPARE(ini.Value("S", "dup"), QString("changed"));
    // Only the tail is compared, because the lines before it depend on the number of keys.
    const QByteArray tail = "Dup=changed\nDUP=second\nnew=n\nlast=l\n\n[s]\nlower=1\n";
    QVERIFY(ini.Serialize().contains(tail));

    // Removing the first of two equal sections uncovers the second.
    QVERIFY(ini.RemoveSection("S"));
    QCOMPARE(ini.Value("S", "k0"), QString("late"));
    QCOMPARE(ini.Value("S", "Only"), QString("2"));
    QVERIFY(ini.SetValue("S", "more", "m"));
    // The first [S] goes with its blank line, so the text now starts at [s], and the new key joins
    // the section that was uncovered.
    QCOMPARE(ini.Serialize(), QByteArray("[s]\nlower=1\n[S]\nk0=late\nOnly=2\nmore=m\n"));
    QCOMPARE(ini.SectionNames(), (QStringList{"s", "S"}));
    QCOMPARE(ini.KeyNames("S"), (QStringList{"k0", "Only", "more"}));
}

void TestIniFile::setTextsKeepEveryCharacter_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ASCII") << QStringLiteral("abc");
    QTest::newRow("two bytes") << QStringLiteral("caf\u00E9");
    QTest::newRow("three bytes") << QStringLiteral("日本語");
    QTest::newRow("surrogate pair") << QStringLiteral("a\U0001F600b");
    // A QString may hold half of a surrogate pair, but UTF-8 has no form for it. The last three
    // rows put such a half before, after and at the end of other text.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + u'x';
    QTest::newRow("lone low surrogate") << u'x' + QString(QChar(0xDC00));
    QTest::newRow("high surrogate at the end") << u'x' + QString(QChar(0xD83D));
}

void TestIniFile::setTextsKeepEveryCharacter()
{
    // What UTF-8 cannot hold is kept apart; the rest must come back from the
    // bytes the document keeps, in memory and after a save.
    QFETCH(QString, value);
    // The second start is a UTF-16 LE file holding just [S]: 2 bytes of mark and 4 characters of 2
    // bytes make 10. The first start is an empty document, where S has to be created.
    for (const QByteArray &start : {QByteArray(), QByteArray("\xFF\xFE[\0S\0]\0\n\0", 10)}) {
        CIniFile ini;
        ini.Parse(start);
        QVERIFY(ini.SetValue("S", "k", value));
        QVERIFY(ini.SetValue("S", value + u'K', "v"));
        QVERIFY(ini.SetValue("T", "k", value));
        QCOMPARE(ini.Value("S", "k"), value);
        QCOMPARE(ini.Value("S", value + u'K'), QString("v"));
        QCOMPARE(ini.Value("T", "k"), value);
        // Lone surrogates are checked in memory only. The other rows must also survive being
        // written and parsed again.
        if (value.isValidUtf16()) {
            CIniFile back;
            back.Parse(ini.Serialize());
            QCOMPARE(back.Value("S", "k"), value);
            QCOMPARE(back.KeyNames("S"), (QStringList{"k", value + u'K'}));
        }
    }
}

// SetValue compares the line it would write with the line that is there. If they are equal it
// succeeds without marking the document as modified.
void TestIniFile::sameValueLeavesFileUnchanged()
{
    const QByteArray file = "[S]\r\nk=v\r\nq=\" x\"\r\nj = 日本\r\nn=1";
    CIniFile ini;
    ini.Parse(file);
    QVERIFY(ini.SetValue("S", "k", "v"));
    QVERIFY(ini.SetValue("S", "q", " x"));
    QVERIFY(!ini.IsModified());
    QCOMPARE(ini.Serialize(), file);
    // Written differently, even if it reads the same: the line is replaced.
    QVERIFY(ini.SetValue("S", "j", "日本"));
    QVERIFY(ini.SetValue("S", "n", "1"));
    QVERIFY(ini.SetValue("S", "k", "v2"));
    QVERIFY(ini.SetValue("S", "k", "v"));
    QVERIFY(ini.IsModified());
    QCOMPARE(ini.Serialize(), QByteArray("[S]\r\nk=v\r\nq=\" x\"\r\nj=日本\r\nn=1"));
}

// This main creates no GUI application, so the test runs without a display. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
