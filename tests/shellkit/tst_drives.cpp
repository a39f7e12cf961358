/*
 * Mounts a small loop-device file system and checks that the shell layer treats it as a drive: a
 * listener on the computer folder hears of it, a path on it resolves beneath it, and enumeration
 * lists it. The listener is registered before the mount, since the test then waits for the events
 * that mounting and unmounting cause. A flag tells the final cleanup whether a mount is still in
 * place.
 */
#include "shellkit/core/CSHChangeNotifyRegister.h"
#include "shellkit/core/CShellChangeEvent.h"
#include "shellkit/core/CShellFolder.h"
#include "shellkit/core/CShellNamespace.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

namespace {
const QEvent::Type kChange = QEvent::Type(QEvent::User + 1);
class Recorder : public QObject
{
public:
    QList<QPair<quint32, CItemIdList>> events;
    bool event(QEvent *e) override
    {
        if (e->type() != kChange)
            return QObject::event(e);
        // The cast rests on the type check above: kChange is the type handed to the registration,
        // and other events go to QObject.
        auto *c = static_cast<CShellChangeEvent *>(e);
        events.append({c->Code(), c->Item1()});
        return true;
    }
    bool Has(quint32 code, const CItemIdList &item) const
    {
        return events.contains(qMakePair(code, item));
    }
};
} // namespace

// Drives come and go with the mount table; a mount is a drive of its own.
class tst_Drives : public QObject
{
    Q_OBJECT

    QString m_mountPoint;
    // True between a successful mount and its unmount, so that when a check fails midway
    // cleanupTestCase still knows to unmount.
    bool m_mounted = false;

private Q_SLOTS:
    void initTestCase()
    {
        m_mountPoint = QStringLiteral("/media/kr-test-%1").arg(::getpid());
        QDir().mkpath(m_mountPoint);
    }
    void cleanupTestCase()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_mountPoint).constData());
        // This has to follow the unmount, because rmdir fails on a directory that is in use as a
        // mount point.
        QDir().rmdir(m_mountPoint);
    }

    void mountAndUnmount()
    {
        Recorder owner;
        CSHChangeNotifyRegister reg(&owner, kChange);
        QVERIFY(reg.Register(CItemIdList({CShellNamespace::ComputerSegment})));
        const QByteArray mp = QFile::encodeName(m_mountPoint);
        // A small ext2 image on a loop device: tmpfs and bind mounts are not
        // user-visible drives, a real file system root is.
        QTemporaryDir images;
        const QString image = images.filePath("drive.img");
        QFile img(image);
        QVERIFY(img.open(QIODevice::WriteOnly));
        // 4 << 20 is 4194304 bytes, so mkfs.ext2 gets a 4 MiB file to format.
        QVERIFY(img.resize(4 << 20));
        img.close();
        if (QProcess::execute("mkfs.ext2", {"-q", "-F", image}) != 0
            || QProcess::execute("mount", {"-o", "loop", image, m_mountPoint}) != 0)
            QSKIP("cannot make and mount a loop file system here");
        m_mounted = true;
        const CItemIdList drive({CShellNamespace::ComputerSegment, m_mountPoint});
        // The waiting macro runs the event loop, which lets posted events reach the recorder.
        // Either code is accepted, but the item must be exactly this drive.
        QTRY_VERIFY(owner.Has(SHCNE_MEDIAINSERTED, drive) || owner.Has(SHCNE_DRIVEADD, drive));

        // A file on the mount is reached through its drive, and the drive is listed.
        QFile f(m_mountPoint + "/on-drive.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const auto item = CShellNamespace::PathToItem(m_mountPoint + "/on-drive.txt");
        QVERIFY(item);
        QCOMPARE(item->Parent(), drive);
        QCOMPARE(CShellNamespace::ParsingName(drive), m_mountPoint);
        auto computer = CShellFolder::Bind(CItemIdList({CShellNamespace::ComputerSegment}));
        QList<CShellItem> drives;
        QVERIFY(computer->EnumObjects(SHCONTF_FOLDERS, &drives));
        bool listed = false;
        for (const CShellItem &d : drives)
            listed = listed || d.Name() == m_mountPoint;
        QVERIFY(listed);

        // The file opened on the mount was closed above; an open handle would make umount fail as
        // busy.
        QVERIFY(::umount(mp.constData()) == 0);
        m_mounted = false;
        QTRY_VERIFY(owner.Has(SHCNE_MEDIAREMOVED, drive) || owner.Has(SHCNE_DRIVEREMOVED, drive));
        QVERIFY(!CShellNamespace::PathToItem(m_mountPoint + "/on-drive.txt"));
    }
};

QTEST_GUILESS_MAIN(tst_Drives)
#include "tst_drives.moc"
