// What the list shows beyond its cells and what it does with the clipboard:
// marks of copied and cut items, the status texts, info tips and folder
// sizes from hovering, and the copy, cut, paste and delete commands on real
// temporary folders.
#include "support/CMessageRecorder.h"

#include "krview/list/CListDetailsView.h"
#include "krview/list/CListInfoTip.h"
#include "krview/list/CListStatusText.h"
#include "krview/list/CShellListCtrl.h"
#include "krview/list/CShellListModel.h"
#include "shellkit/IShellBrowser.h"
#include "shellkit/core/CDataObject.h"
#include "shellkit/core/CFileOperationEngine.h"
#include "shellkit/core/CShellClipboardMarks.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CShellSettings.h"
#include "shellkit/core/ShellDefs.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QUrl>

namespace {

CItemIdList Item(const QString &path)
{
    return CShellNamespace::LocalItem(QFile::encodeName(path));
}

// Creates a file of exactly the given size. It is closed on return, so the size on disk is final
// when a list reads the folder.
void WriteFile(const QString &path, qint64 size)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(QByteArray(int(size), 'x')) == size);
}

// Finds the row by name, because rows move with the sort and when the folder is read again. Gives
// -1 when no item has the name.
int RowNamed(const CShellListCtrl &list, const QString &name)
{
    for (int row = 0; row < list.Model()->RowCount(); ++row) {
        if (list.Model()->At(row)->item.Name() == name)
            return row;
    }
    return -1;
}

// Replaces the selection with the named items, added one after the other in the order given.
void SelectOnly(CShellListCtrl &list, const QStringList &names)
{
    QItemSelectionModel *selection = list.ActiveView()->selectionModel();
    selection->clearSelection();
    for (const QString &name : names) {
        const int row = RowNamed(list, name);
        QVERIFY(row >= 0);
        selection->select(
            list.Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current item without touching the selection. The last name ends up as
        // the current one.
        selection->setCurrentIndex(list.Model()->index(row, 0), QItemSelectionModel::NoUpdate);
    }
}

// Sends a mouse move without buttons straight to the viewport, where item views receive their
// mouse events. The event has been handled when this returns, so effects that come at once can be
// checked right after.
void Hover(QWidget *viewport, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

// Fully encoded, so that it can be compared as text with the URIs on the clipboard; a space, for
// instance, becomes %20.
QString FileUri(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// An item with its data filled in by hand, so the texts can be tested without any file behind
// them. A folder differs from a file just by SFGAO_FOLDER.
CShellItem Snapshot(const QString &name, bool folder, qint64 size)
{
    CShellItem item(name);
    item.SetSnapshot(folder ? quint32(SFGAO_FOLDER) : 0u, 0, size, 1700000000000, 0, 0, 0, 0);
    return item;
}

// Stands in for the host window: it counts references and keeps the last text of each of the three
// panes.
class CStubShellBrowser : public IShellBrowser
{
public:
    unsigned long AddRef() override { return ++refs; }
    // Reaching zero does not delete the object. It lives on the test's stack, and the tests read
    // the count afterwards.
    unsigned long Release() override { return --refs; }
    QWidget *GetWindow() override { return nullptr; }
    QWidget *GetControlWindow(int) override { return nullptr; }
    bool SetStatusPaneText(int pane, const QString &text) override
    {
        // A pane outside 0 to 2 is refused and not counted, so three calls make up one full
        // update.
        if (pane < 0 || pane > 2)
            return false;
        panes[pane] = text;
        ++calls;
        return true;
    }

    unsigned long refs = 0;
    int calls = 0;
    QString panes[3];
};

} // namespace

class tst_ListDisplay : public QObject
{
    Q_OBJECT

private:
    void Open(CShellListCtrl &list, const QString &path)
    {
        QVERIFY(list.NavigateTo(Item(path)));
        list.SortByColumn(0, true);
    }

    // Opens the folder in a shown list.
    void OpenShown(CShellListCtrl &list, const QString &path)
    {
        list.resize(900, 300);
        Open(list, path);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
    }

    // The engine's jobs have ended and the list has re-read its folder.
    static bool OperationsDone() { return CFileOperationEngine::RunningCount() == 0; }

private Q_SLOTS:
    // Runs after each test, failed ones included. Clipboard and info tip setting belong to the
    // whole process and would otherwise reach into the next test.
    void cleanup()
    {
        QGuiApplication::clipboard()->clear();
        CShellSettings::SetShowInfoTip(true);
    }

    void ClipboardMarks_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("payload"); // %1: the marked file's URI
        QTest::addColumn<bool>("withUriList");
        QTest::addColumn<int>("mark");

        // This format holds the verb on its first line and the URIs below it, so it needs no URI
        // list beside it.
        QTest::newRow("GNOME cut") << CDataObject::GnomeFormat << "cut\n%1" << false << 2;
        QTest::newRow("GNOME copy") << CDataObject::GnomeFormat << "copy\n%1" << false << 5;
        // The bad line is passed over and does not end the reading; the file named after it is
        // still marked.
        QTest::newRow("unreadable entry skipped")
            << CDataObject::GnomeFormat << "cut\nno-scheme/at-all\n%1" << false << 2;
        // The KDE format says just that the items are cut. Which items they are comes from the URI
        // list, so both have to be on the clipboard.
        QTest::newRow("KDE cut") << CDataObject::KdeCutFormat << "1" << true << 2;
        // Files offered without either format carry no verb, and so nothing is marked.
        QTest::newRow("URIs without a mark") << QString() << QString() << true << 0;
    }

    void ClipboardMarks()
    {
        QFETCH(QString, format);
        QFETCH(QString, payload);
        QFETCH(bool, withUriList);
        QFETCH(int, mark);

        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("a.txt")), 1);
        WriteFile(dir.filePath(QStringLiteral("b.txt")), 1);
        CShellListCtrl list;
        Open(list, dir.path());
        const LISTITEMINFO *a = list.Model()->At(RowNamed(list, QStringLiteral("a.txt")));
        const LISTITEMINFO *b = list.Model()->At(RowNamed(list, QStringLiteral("b.txt")));
        QVERIFY(a && b);
        // Painting asks for the icons; the cut check needs a known one.
        list.resize(400, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QModelIndex icon = list.Model()->index(RowNamed(list, QStringLiteral("a.txt")), 0);
        // The icon may arrive later than the row, so this waits until the model has one.
        QTRY_VERIFY(!icon.data(Qt::DecorationRole).value<QPixmap>().isNull());
        // Read before the clipboard is set, as the unmarked icon to compare with.
        const QPixmap plainIcon = icon.data(Qt::DecorationRole).value<QPixmap>();

        const QString uri = FileUri(dir.filePath(QStringLiteral("a.txt")));
        auto *data = new QMimeData;
        // Lines of a URI list end in CR LF, unlike the plain newlines of the GNOME format.
        if (withUriList)
            data->setData(CDataObject::UriListFormat, (uri + QStringLiteral("\r\n")).toUtf8());
        if (!format.isEmpty())
            data->setData(format, payload.arg(uri).toUtf8());
        // Set up before the clipboard is filled, or a signal sent at once would be missed.
        QSignalSpy changed(list.ClipboardMarks(), &CShellClipboardMarks::Changed);
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);

        QCOMPARE(list.ClipboardMarkOf(*a), mark);
        QCOMPARE(list.ClipboardMarkOf(*b), 0);
        // Content that marks nothing must not be announced as a change either.
        QCOMPARE(changed.isEmpty(), mark == 0);

        // A cut item's icon is drawn faded.
        const QImage before = plainIcon.toImage();
        const QImage after = icon.data(Qt::DecorationRole).value<QPixmap>().toImage();
        // Counts the fully opaque pixels of both icons. A faded icon has none left, while a copied
        // or unmarked one keeps some.
        int opaqueBefore = 0, opaqueAfter = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                opaqueBefore += qAlpha(before.pixel(x, y)) == 255;
                opaqueAfter += qAlpha(after.pixel(x, y)) == 255;
            }
        }
        // Without this an icon that had no opaque pixel to begin with would pass as faded.
        QVERIFY(opaqueBefore > 0);
        QCOMPARE(opaqueAfter == 0, mark == 2);

        QGuiApplication::clipboard()->clear();
        // Clearing the clipboard takes the mark away again without the list being reloaded.
        QCOMPARE(list.ClipboardMarkOf(*a), 0);
        QVERIFY(list.ClipboardMarks()->IsEmpty());
    }

    void StatusCompose_data()
    {
        QTest::addColumn<QList<CShellItem>>("selected");
        QTest::addColumn<bool>("tip");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("count");

        // 1023 and 1024 lie on either side of the step from Bytes to KB.
        const CShellItem small = Snapshot(QStringLiteral("a.txt"), false, 1023);
        const CShellItem kb = Snapshot(QStringLiteral("b.txt"), false, 1024);
        const CShellItem folder = Snapshot(QStringLiteral("sub"), true, 4096);
        QTest::newRow("one file") << QList<CShellItem>{small} << true << "  1023 Bytes "
                                  << "1 / 7";
        QTest::newRow("KB boundary") << QList<CShellItem>{kb} << true << "  1.00 KB"
                                     << "1 / 7";
        // The snapshot gives this folder 4096 bytes, but a folder adds nothing to the total, and
        // it has no tip.
        QTest::newRow("one folder") << QList<CShellItem>{folder} << false << "     0 Bytes "
                                    << "1 / 7";
        // 1023 + 1024 = 2047 bytes, which rounds to 2.00 KB; with the folder's 4096 it would be
        // 6.00 KB. The count still includes the folder and says 3.
        QTest::newRow("several, folders skipped")
            << QList<CShellItem>{small, kb, folder} << false << "  2.00 KB"
            << "3 / 7";
        QTest::newRow("nothing") << QList<CShellItem>{} << false << "     0 Bytes "
                                 << "0 / 7";
    }

    void StatusCompose()
    {
        QFETCH(QList<CShellItem>, selected);
        QFETCH(bool, tip);
        QFETCH(QString, size);
        QFETCH(QString, count);

        QList<const CShellItem *> pointers;
        // Goes over the list by reference, so the addresses are those of the items in it and stay
        // valid for the call below. Copies in the loop would leave dangling pointers.
        for (const CShellItem &item : selected)
            pointers.append(&item);
        // The second argument is the number after the slash, whatever is selected. The panes come
        // back as tip, size and count.
        const QStringList panes = CListStatusText::Compose(pointers, 7);
        QCOMPARE(panes.size(), 3);
        if (tip) {
            // The info tip on one line.
            QVERIFY(panes[0].startsWith(QStringLiteral("種類: ")));

            // Its size reads as the total beside it does.
            QVERIFY2(panes[0].contains(QStringLiteral(" サイズ: ") + panes[1].trimmed()
                         + QStringLiteral(" 更新日時: ")),
                qPrintable(panes[0]));
            QVERIFY(!panes[0].contains(QLatin1Char('\n')));
        } else {
            // The pane is there but empty, so that an older tip in the host gets overwritten.
            QCOMPARE(panes[0], QString());
        }
        QCOMPARE(panes[1], size);
        QCOMPARE(panes[2], count);
    }

    // The texts reach the host half a second after the selection changed,
    // and the list keeps exactly one reference to the shell browser.
    void StatusToShellBrowser()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("a.txt")), 2048);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // Declared outside the inner block so that it outlives the list, and the count can be
        // checked once the list is gone.
        CStubShellBrowser browser;
        {
            CShellListCtrl list;
            list.SetShellBrowser(&browser);
            QCOMPARE(browser.refs, 1ul);
            Open(list, dir.path());
            SelectOnly(list, {QStringLiteral("a.txt"), QStringLiteral("sub")});
            // Two selections in a row leave one update waiting, and the host has not been called
            // so far.
            QVERIFY(list.StatusText()->IsPending());
            QCOMPARE(browser.calls, 0);
            // One call for each of the three panes.
            QTRY_COMPARE(browser.calls, 3);
            QCOMPARE(browser.panes[0], QString());
            // 2048 bytes from the file alone; the folder selected with it adds nothing.
            QCOMPARE(browser.panes[1], QStringLiteral("  2.00 KB"));
            QCOMPARE(browser.panes[2], QStringLiteral("2 / 2"));

            SelectOnly(list, {QStringLiteral("a.txt")});
            // Three more calls, so the second selection also led to exactly one update.
            QTRY_COMPARE(browser.calls, 6);
            QVERIFY(browser.panes[0].contains(QStringLiteral("サイズ: 2.00 KB")));
            QCOMPARE(browser.panes[2], QStringLiteral("1 / 2"));

            // The selected file goes: the texts say so without a selection change.
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("a.txt"))));
            // The list first has to notice the change on disk, which may take longer than the
            // usual waiting time.
            QTRY_COMPARE_WITH_TIMEOUT(browser.panes[2], QStringLiteral("0 / 1"), 10000);
            QCOMPARE(browser.panes[0], QString());

            CStubShellBrowser other;
            list.SetShellBrowser(&other);
            // Changing the browser gives back the reference to the old one and takes one on the
            // new.
            QCOMPARE(browser.refs, 0ul);
            QCOMPARE(other.refs, 1ul);
            // Has to happen inside this block. The second browser is declared after the list and
            // so is destroyed before it; the list must not hold it by then.
            list.SetShellBrowser(&browser);
            QCOMPARE(other.refs, 0ul);

            // Another folder: new counts without any selection change.
            QTemporaryDir next;
            for (const char *name : {"x", "y", "z"})
                WriteFile(next.filePath(QString::fromLatin1(name)), 1);
            Open(list, next.path());
            QTRY_COMPARE(browser.panes[2], QStringLiteral("0 / 3"));
            QCOMPARE(browser.panes[0], QString());
        }
        // The list gives back its last reference when it is destroyed.
        QCOMPARE(browser.refs, 0ul);
    }

    void CopyAndCutData_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("gnomeFirstLine");
        QTest::addColumn<bool>("kdeCut");
        QTest::newRow("Copy") << "Copy" << QByteArray("copy") << false;
        QTest::newRow("Cut") << "Cut" << QByteArray("cut") << true;
    }

    void CopyAndCutData()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, gnomeFirstLine);
        QFETCH(bool, kdeCut);

        QTemporaryDir dir;
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            WriteFile(dir.filePath(QString::fromLatin1(name)), 1);
        CShellListCtrl list;
        Open(list, dir.path());

        // Nothing selected: the clipboard stays as it was.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        list.ActiveView()->selectionModel()->clearSelection();
        // With nothing selected the command still counts as handled, it just leaves the clipboard
        // alone.
        QVERIFY(list.ExecuteCommand(command));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        // Selected as c, then a, but expected below as a, then c: the URIs follow the order of the
        // rows and not that of the selecting.
        SelectOnly(list, {QStringLiteral("c.txt"), QStringLiteral("a.txt")});
        QVERIFY(list.ExecuteCommand(command));
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const QStringList uris{FileUri(dir.filePath(QStringLiteral("a.txt"))),
            FileUri(dir.filePath(QStringLiteral("c.txt")))};
        QCOMPARE(CDataObject::ReadUris(data), uris);
        const QList<QByteArray> gnome = data->data(CDataObject::GnomeFormat).split('\n');
        QCOMPARE(gnome.value(0), gnomeFirstLine);
        // After the verb there are exactly two lines. A newline at the end would show up as a
        // third, empty one.
        QCOMPARE(gnome.mid(1).size(), 2);
        // A copy must not carry the KDE format at all.
        QCOMPARE(data->hasFormat(CDataObject::KdeCutFormat), kdeCut);
        if (kdeCut)
            QCOMPARE(data->data(CDataObject::KdeCutFormat), QByteArray("1"));
        // The list marks what it just put there.
        const int a = RowNamed(list, QStringLiteral("a.txt"));
        const int b = RowNamed(list, QStringLiteral("b.txt"));
        // The bit with value 2 tells a cut from a copy: a cut item has mark 2, a copied one 5, and
        // 5 & 2 is 0.
        QCOMPARE(bool(list.ClipboardMarkOf(*list.Model()->At(a)) & 2), kdeCut);
        QVERIFY(list.ClipboardMarkOf(*list.Model()->At(a)) != 0);
        QCOMPARE(list.ClipboardMarkOf(*list.Model()->At(b)), 0);
    }

    void CopyPath()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("a b.txt")), 1);
        CShellListCtrl list;
        Open(list, dir.path());
        SelectOnly(list, {QStringLiteral("a b.txt")});
        QVERIFY(list.ExecuteCommand(QStringLiteral("CopyPath")));
        // The path is put there as plain text. The space in the name is neither quoted nor encoded
        // as it would be in a URI.
        QCOMPARE(QGuiApplication::clipboard()->text(), dir.filePath(QStringLiteral("a b.txt")));
    }

    void Paste_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("sourceStays");
        QTest::newRow("copied") << "Copy" << true;
        QTest::newRow("cut") << "Cut" << false;
    }

    void Paste()
    {
        QFETCH(QString, command);
        QFETCH(bool, sourceStays);

        QTemporaryDir from;
        QTemporaryDir to;
        WriteFile(from.filePath(QStringLiteral("a.txt")), 10);
        WriteFile(from.filePath(QStringLiteral("keep.txt")), 10);
        WriteFile(to.filePath(QStringLiteral("old.txt")), 10);
        CShellListCtrl list;
        Open(list, from.path());
        SelectOnly(list, {QStringLiteral("a.txt")});
        QVERIFY(list.ExecuteCommand(command));

        // The same list moves on to the target folder. What is to be pasted has to come from the
        // clipboard, as the selection of the first folder is gone.
        Open(list, to.path());
        // Makes sure that the second row seen at the end comes from the paste.
        QCOMPARE(list.Model()->RowCount(), 1);
        QVERIFY(list.ExecuteCommand(QStringLiteral("Paste")));
        // The paste runs as a job of its own. The file may exist while it is still being written,
        // so the wait is for the end of the job too.
        QTRY_VERIFY(OperationsDone() && QFile::exists(to.filePath(QStringLiteral("a.txt"))));
        QCOMPARE(QFile(to.filePath(QStringLiteral("a.txt"))).size(), 10);
        QCOMPARE(QFile::exists(from.filePath(QStringLiteral("a.txt"))), sourceStays);
        // This file was not selected, so cutting must leave it where it is.
        QVERIFY(QFile::exists(from.filePath(QStringLiteral("keep.txt"))));
        // The list re-reads its folder when the operation ends.
        QTRY_COMPARE(list.Model()->RowCount(), 2);
    }

    void Delete_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<bool>("asked");
        // Moving to the trash is carried out without a question, so the answer given in this row
        // has no part in it.
        QTest::newRow("to the trash") << "Delete" << int(QMessageBox::Yes) << true << false;
        QTest::newRow("at once, agreed")
            << "DeleteComplete" << int(QMessageBox::Yes) << true << true;
        QTest::newRow("at once, refused")
            << "DeleteComplete" << int(QMessageBox::No) << false << true;
    }

    void Delete()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, gone);
        QFETCH(bool, asked);

        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("a.txt")), 10);
        WriteFile(dir.filePath(QStringLiteral("b.txt")), 10);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // Puts something into the folder, so deleting it has to deal with the content as well.
        WriteFile(dir.filePath(QStringLiteral("sub/inner.txt")), 10);
        CMessageRecorder messages;
        // Set before the command, because the question comes up while ExecuteCommand is running.
        messages.Answer(QMessageBox::StandardButton(answer));
        CShellListCtrl list;
        Open(list, dir.path());
        SelectOnly(list, {QStringLiteral("a.txt"), QStringLiteral("sub")});
        QVERIFY(list.ExecuteCommand(command));
        if (asked)
            QCOMPARE(messages.Texts().size(), 1);
        if (gone) {
            QTRY_VERIFY(OperationsDone() && !QFile::exists(dir.filePath(QStringLiteral("a.txt")))
                && !QFile::exists(dir.filePath(QStringLiteral("sub"))));
            // b.txt alone is left once the list has read the folder again.
            QTRY_COMPARE(list.Model()->RowCount(), 1);
        } else {
            // Nothing to wait for here: after a refusal no job may be running when the command
            // returns.
            QVERIFY(OperationsDone());
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("sub/inner.txt"))));
        }
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("b.txt"))));
    }

    // Hovering a folder's empty Size cell measures it; nothing happens while
    // info tips are off.
    void HoverFolderSize_data()
    {
        QTest::addColumn<bool>("infoTips");
        QTest::newRow("info tips on") << true;
        QTest::newRow("info tips off") << false;
    }

    void HoverFolderSize()
    {
        QFETCH(bool, infoTips);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        WriteFile(dir.filePath(QStringLiteral("sub/a.bin")), 1536);
        WriteFile(dir.filePath(QStringLiteral("file.txt")), 1);
        // Set before the list exists; cleanup turns it on again for the tests that follow.
        CShellSettings::SetShowInfoTip(infoTips);

        CShellListCtrl list;
        list.resize(700, 300);
        list.SetLayout(CShellListCtrl::LayoutDetails);
        Open(list, dir.path());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // SizeColumn gives a folder column number, while an index needs the model column.
        const int sizeColumn = list.ColumnModel().ModelColumnOf(list.SizeColumn());
        QVERIFY(sizeColumn >= 0);
        const int sub = RowNamed(list, QStringLiteral("sub"));
        const int file = RowNamed(list, QStringLiteral("file.txt"));
        // The texts have come: the file's size is known, the folder's empty.
        const QModelIndex fileSize = list.Model()->index(file, sizeColumn);
        QTRY_VERIFY(!fileSize.data().toString().isEmpty());
        const QModelIndex subSize = list.Model()->index(sub, sizeColumn);
        // The folder's cell stays empty until it is hovered, so the text below can only come from
        // that.
        QCOMPARE(subSize.data().toString(), QString());

        CListDetailsView *view = list.DetailsView();
        // visualRect is in viewport coordinates, which is what the mouse event needs.
        Hover(view->viewport(), view->visualRect(subSize).center());
        if (!infoTips) {
            // Gives queued work a chance to run before checking that the cell is still empty.
            QCoreApplication::processEvents();
            QCOMPARE(subSize.data().toString(), QString());
            return;
        }
        // The placeholder is there as soon as the mouse move has been handled. The measured size
        // replaces it later.
        QCOMPARE(subSize.data().toString(), QStringLiteral("...   "));
        // The one file in the folder has 1536 bytes, and 1536 / 1024 is 1.50.
        QTRY_COMPARE(subSize.data().toString(), QStringLiteral("  1.50 KB"));
    }

    // Two seconds on an item show its name, type, size and date; leaving the
    // items clears the tip.
    void HoverInfoTip()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("note.txt")), 3000);
        CShellListCtrl list;
        OpenShown(list, dir.path());
        CListDetailsView *view = list.DetailsView();
        const QPoint onItem = view->visualRect(list.Model()->index(0, 0)).center();
        Hover(view->viewport(), onItem);
        // Nothing may show right away; the mouse has to rest first.
        QCOMPARE(list.InfoTip()->CurrentTip(), QString());
        // Waits well beyond the two seconds, so a slow machine does not fail the test.
        QTRY_VERIFY_WITH_TIMEOUT(!list.InfoTip()->CurrentTip().isEmpty(), 6000);
        const QStringList lines = list.InfoTip()->CurrentTip().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("note.txt"));
        // 3000 / 1024 is 2.93 when rounded to two places.
        QVERIFY(lines.contains(QStringLiteral("サイズ: 2.93 KB")));
        QVERIFY(lines.value(1).startsWith(QStringLiteral("種類: ")));

        // Close to the lower edge of the viewport. With a single row in the folder there is no
        // item there, which the next line makes sure of.
        const QPoint below(onItem.x(), view->viewport()->height() - 2);
        QVERIFY(!view->indexAt(below).isValid());
        Hover(view->viewport(), below);
        // Leaving the item takes effect at once, with no waiting time of its own.
        QCOMPARE(list.InfoTip()->CurrentTip(), QString());
    }

    // Columns fitted while nothing is marked still hold a row made bold by
    // cutting it afterwards.
    void FittedColumnsHoldBoldRows()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("a.txt")), 10);
        CShellListCtrl list;
        OpenShown(list, dir.path());
        CListDetailsView *view = list.DetailsView();
        QHeaderView *header = view->horizontalHeader();
        // The column is looked up by its title, since its number in the model is not fixed here.
        int dateColumn = -1;
        for (int column = 0; column < list.Model()->columnCount(); ++column) {
            if (list.Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                == QStringLiteral("更新日時"))
                dateColumn = column;
        }
        QVERIFY(dateColumn >= 0);
        // The date has to be there before the columns are fitted, or the fit would measure an
        // empty cell.
        QTRY_VERIFY(!list.Model()->index(0, dateColumn).data().toString().isEmpty());
        QVERIFY(list.ExecuteCommand(QStringLiteral("ColAutoSize")));

        SelectOnly(list, {QStringLiteral("a.txt")});
        QVERIFY(list.ExecuteCommand(QStringLiteral("Cut")));
        QTRY_VERIFY(list.ClipboardMarkOf(*list.Model()->At(0)) != 0);
        // sizeHintForColumn gives the width the cells ask for now, with the row cut. It has to fit
        // into the sections measured before that.
        for (int column : list.HeaderColumns())
            QVERIFY2(view->sizeHintForColumn(column) <= header->sectionSize(column),
                qPrintable(
                    list.Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
    }

    // A dialog opened over the list takes the tip away.
    void TipGoesForDialogs_data()
    {
        QTest::addColumn<bool>("properties");
        QTest::newRow("modal dialog") << false;
        QTest::newRow("properties") << true;
    }

    void TipGoesForDialogs()
    {
        QFETCH(bool, properties);
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("note.txt")), 10);
        CShellListCtrl list;
        OpenShown(list, dir.path());
        SelectOnly(list, {QStringLiteral("note.txt")});
        CListDetailsView *view = list.DetailsView();
        Hover(view->viewport(), view->visualRect(list.Model()->index(0, 0)).center());
        // There must be a tip first, or its absence further down would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!list.InfoTip()->CurrentTip().isEmpty(), 6000);
        // The text kept by the list and the tooltip window are checked apart, both here and after
        // the dialog has opened.
        QTRY_VERIFY(QToolTip::isVisible());

        // Made in both cases but shown only in the first. In the second the properties dialog has
        // to clear the tip on its own.
        QDialog modal(&list);
        modal.setWindowModality(Qt::ApplicationModal);
        if (properties)
            QVERIFY(list.ExecuteCommand(QStringLiteral("Property")));
        else
            modal.show();
        QTRY_COMPARE(list.InfoTip()->CurrentTip(), QString());
        QTRY_VERIFY(!QToolTip::isVisible());
        // The properties dialog is a window of its own and would stay open into the next test. Its
        // class is matched by name.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->inherits("CPropertiesDialog"))
                top->close();
        }
    }
};

QTEST_MAIN(tst_ListDisplay)
#include "tst_listdisplay.moc"
