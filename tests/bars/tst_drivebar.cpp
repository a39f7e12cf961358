// The drive bar over a fake drive provider and fake tab operations.
#include "app/CFrameSettings.h"
#include "bars/CDriveBar.h"
#include "bars/CDriveButton.h"
#include "platform/CKeyState.h"
#include "platform/CMessageBox.h"
#include "platform/CPopupMenu.h"
#include "pluginhost/CViewPlugin.h"
#include "support/CFakeDriveProvider.h"
#include "support/CFakeViewFactory.h"
#include "tabs/CFrameTabs.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <cstdio>

// Lets these enums travel as test data columns, which pass their values through Qt's meta-type
// system.
Q_DECLARE_METATYPE(CDriveProvider::Action)
Q_DECLARE_METATYPE(CDriveProvider::Result::Code)

namespace {
using Fake = CFakeDriveProvider;
using Action = CDriveProvider::Action;
using Result = CDriveProvider::Result;

// The last part of the path is the name the layouts expect on the button, here STICK.
const QString kStick = QStringLiteral("/media/user/STICK");

// One recorded request to open a drive. The plug-in pointer is borrowed and is only compared by
// address.
struct Opened
{
    CItemIdList item;
    bool activate;
    bool newGroup;
    CViewPlugin *plugin;
};

// "name" per ordinary button, "name*" per removal button, "|" per separator.
QString Layout(const CDriveBar &bar)
{
    QStringList parts;
    for (QAction *action : bar.actions()) {
        // Separators are tested first because they are plain actions. An action that is neither a
        // separator nor a drive button is left out of the text.
        if (action->isSeparator())
            parts.append(QStringLiteral("|"));
        else if (auto *button = qobject_cast<CDriveButton *>(action))
            parts.append(button->Record().name + (button->IsSafeRemoval() ? "*" : ""));
    }
    // A root named R and one stick S would read "R S | S*".
    return parts.join(u' ');
}

// The menu's items as their ids, "-" for a separator.
QString MenuIds(const QMenu &menu)
{
    QStringList ids;
    for (QAction *action : menu.actions())
        ids.append(action->isSeparator() ? QStringLiteral("-") : action->data().toString());
    return ids.join(u' ');
}

// Finds the menu item that carries the id, or returns null, which the popup hook passes on as
// "nothing chosen". Separators are skipped because their empty data would read as id 0.
QAction *ItemWithId(QMenu &menu, int id)
{
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

// Uses ranges instead of one exact colour, so scaled or blended pixels of the mark still count.
// White fails on its red part and a transparent pixel on its alpha.
bool IsMarkGreen(QRgb pixel)
{
    return qGreen(pixel) > 100 && qRed(pixel) < 100 && qAlpha(pixel) > 200;
}
} // namespace

// Each test builds a bar over its own fake provider, acts on a button, and then looks at what came
// out: requests to open a drive land in m_opened, message boxes in m_boxes, and drive actions in
// the provider's call list. The hooks that fill the first two are set in init. A test must declare
// its provider before its bar, because the bar works through a pointer to it and has to be
// destroyed first.
class TestDriveBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<CFakeViewFactory> m_factory;
    // Lives as long as the test object and isn't rebuilt between tests; the tabs receive its
    // address.
    CFrameSettings m_settings;
    std::unique_ptr<CFrameTabs> m_tabs;
    QList<Opened> m_opened;
    QStringList m_boxes;

    // Makes a shown bar, so that its buttons have laid-out widgets to click. The width of 800
    // leaves free space beside a few buttons, which the test for clicks off the buttons depends
    // on.
    std::unique_ptr<CDriveBar> MakeBar(Fake &provider)
    {
        auto bar = std::make_unique<CDriveBar>(m_tabs.get(), nullptr, &provider);
        bar->resize(800, 30);
        bar->show();
        return bar;
    }
    // The index counts buttons and not separators: with the root and one stick, 0 is the root, 1
    // the stick and 2 its removal button. An index past the end gives null.
    CDriveButton *Button(CDriveBar &bar, int index) { return bar.Buttons().value(index); }
    // Right-clicks the button; the hook sees the menu as it opens.
    void RightClick(CDriveBar &bar, CDriveButton *button)
    {
        QWidget *widget = bar.widgetForAction(button);
        QVERIFY(widget);
        // The widget is a child of the bar, so its geometry is already in the bar's coordinates,
        // which the event needs.
        const QPoint pos = widget->geometry().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, bar.mapToGlobal(pos));
        // The event goes to the bar itself and is handled before sendEvent returns, so the popup
        // hook has already run when the caller goes on.
        QApplication::sendEvent(&bar, &event);
        QVERIFY(event.isAccepted());
    }
    // Right-clicks and chooses the item with the id.
    void Choose(CDriveBar &bar, CDriveButton *button, int id)
    {
        // The hook stays in place until cleanup removes it. The id is captured by value, so it
        // stays valid after Choose returns.
        CPopupMenu::SetHook([id](QMenu &menu) { return ItemWithId(menu, id); });
        RightClick(bar, button);
    }

private Q_SLOTS:
    void init()
    {
        m_factory = std::make_unique<CFakeViewFactory>();
        m_tabs = std::make_unique<CFrameTabs>(m_factory.get(), &m_settings);
        m_opened.clear();
        // Takes the place of opening a tab: the request is only recorded, so a test can check the
        // flags without any view being made.
        m_tabs->SetOpenEntry([this](const CItemIdList &item, const QString &tabName, bool activate,
                                 bool newGroup, CViewPlugin *plugin) {
            if (!tabName.isEmpty())
                qWarning() << "tab name given" << tabName;
            m_opened.append({item, activate, newGroup, plugin});
            return 1;
        });
        m_boxes.clear();
        // Answers every message box at once, so no modal box can hold up the test, and keeps its
        // text.
        CMessageBox::SetHook([this](const CMessageBox::Request &request) {
            m_boxes.append(request.text);
            return QMessageBox::Ok;
        });
    }
    void cleanup()
    {
        // The hooks are static and would outlive the test, while several of them refer to its
        // local variables.
        CPopupMenu::SetHook({});
        CKeyState::SetHook({});
        CMessageBox::SetHook({});
        // The tabs point at the factory, which the next init replaces, so they must be gone by
        // then.
        m_tabs.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void refill_data()
    {
        QTest::addColumn<QList<CDriveRecord>>("drives");
        QTest::addColumn<QString>("layout");
        QTest::newRow("the system root alone")
            << QList<CDriveRecord>{Fake::SystemRoot()} << "ファイルシステム";
        // A candidate for removal appears twice: as an ordinary button among the drives, and again
        // with a star after the separator.
        QTest::newRow("a stick that can stop") << QList<CDriveRecord>{Fake::SystemRoot(),
            Fake::Stick(kStick)} << "ファイルシステム STICK | STICK*";
        // A stick that can only be ejected still gets its removal button.
        QTest::newRow("a stick that can only eject") << QList<CDriveRecord>{Fake::SystemRoot(),
            Fake::Stick(kStick, false)} << "ファイルシステム STICK | STICK*";
        QTest::newRow("an optical drive")
            << QList<CDriveRecord>{Fake::SystemRoot(), Fake::Optical("/media/user/DVD")}
            << "ファイルシステム DVD";
        QTest::newRow("a floppy") << QList<CDriveRecord>{Fake::SystemRoot(),
            Fake::Floppy("/media/floppy")}
                                  << "ファイルシステム floppy";
        QTest::newRow("a network mount")
            << QList<CDriveRecord>{Fake::SystemRoot(), Fake::Network("/media/share")}
            << "ファイルシステム share";
        // The network mount n sits between the two sticks and has no removal button, so the second
        // part holds only a and b, in the order of the drives.
        QTest::newRow("all drives first, then the candidates in their order")
            << QList<CDriveRecord>{Fake::SystemRoot(), Fake::Stick("/media/a"),
                   Fake::Network("/media/n"), Fake::Stick("/media/b", false)}
            << "ファイルシステム a n b | a* b*";
    }
    void refill()
    {
        QFETCH(QList<CDriveRecord>, drives);
        QFETCH(QString, layout);
        Fake provider(drives);
        auto bar = MakeBar(provider);
        // Checked without waiting, so a new bar must already be filled when MakeBar returns.
        QCOMPARE(Layout(*bar), layout);
        QCOMPARE(bar->windowTitle(), QStringLiteral("ドライブ バー"));
    }

    void followsChanges()
    {
        Fake provider({Fake::SystemRoot()});
        auto bar = MakeBar(provider);
        QSignalSpy refilled(bar.get(), &CDriveBar::Refilled);
        provider.SetDrives({Fake::SystemRoot(), Fake::Stick(kStick)});
        // A change reaches the bar later, through the event loop, so the test waits for the signal
        // before it reads the layout.
        QTRY_COMPARE(refilled.count(), 1);
        QCOMPARE(Layout(*bar), QStringLiteral("ファイルシステム STICK | STICK*"));
        provider.SetDrives({Fake::SystemRoot()});
        QTRY_COMPARE(refilled.count(), 2);
        // When the last candidate goes, the separator goes with it.
        QCOMPARE(Layout(*bar), QStringLiteral("ファイルシステム"));
    }

    void burstGivesOneRefill()
    {
        Fake provider({Fake::SystemRoot()});
        auto bar = MakeBar(provider);
        QSignalSpy refilled(bar.get(), &CDriveBar::Refilled);
        // Reads made while the bar was being built are counted first, so the check below sees only
        // those caused by the burst.
        const int reads = provider.Reads();
        for (int i = 0; i < 10; ++i)
            provider.SetDrives({Fake::SystemRoot(), Fake::Stick(kStick)});
        QTRY_COMPARE(refilled.count(), 1);
        // With no refill pending, the count of 1 is final and not just the first of several.
        QVERIFY(!provider.IsRefillPending());
        QCOMPARE(refilled.count(), 1);
        // Ten changes cost a single new read of the drives.
        QCOMPARE(provider.Reads(), reads + 1);
    }

    void tips_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("removal");
        QTest::addColumn<QString>("tip");
        // The ordinary tip is the path, the device line, a blank line and the hint about the
        // right-click menu. The removal tip starts with its own heading and has no hint. If the
        // device can't be read, only its line drops out.
        QTest::newRow("ordinary") << true << false
                                  << kStick + "\nSanDisk Cruzer Blade\n\n右クリックメニュー";
        QTest::newRow("ordinary, device unreadable")
            << false << false << kStick + "\n\n右クリックメニュー";
        QTest::newRow("removal") << true << true
                                 << "ハードウェアの安全な取り外し\n\n" + kStick
                + "\nSanDisk Cruzer Blade";
        QTest::newRow("removal, device unreadable")
            << false << true << "ハードウェアの安全な取り外し\n\n" + kStick;
    }
    void tips()
    {
        QFETCH(bool, readable);
        QFETCH(bool, removal);
        QFETCH(QString, tip);
        CDriveRecord stick = Fake::Stick(kStick);
        if (readable) {
            // The tip joins vendor and product with one space, giving "SanDisk Cruzer Blade".
            stick.vendor = QStringLiteral("SanDisk");
            stick.product = QStringLiteral("Cruzer Blade");
        }
        Fake provider({Fake::SystemRoot(), stick});
        auto bar = MakeBar(provider);
        // Button 1 is the stick's ordinary button and 2 its removal button; 0 is the system root.
        CDriveButton *button = Button(*bar, removal ? 2 : 1);
        QCOMPARE(button->IsSafeRemoval(), removal);
        QCOMPARE(button->TipText(), tip);
        // Shown as plain text with its line breaks.
        QCOMPARE(button->toolTip(), Qt::convertFromPlainText(tip, Qt::WhiteSpacePre));
    }

    void removalMarkInIcon()
    {
        Fake provider({Fake::SystemRoot(), Fake::Stick(kStick)});
        auto bar = MakeBar(provider);
        const QIcon ordinary = Button(*bar, 1)->icon();
        const QIcon removal = Button(*bar, 2)->icon();
        // Small at the bottom-left corner, over the whole icon when highlighted.
        const QImage normal = removal.pixmap(16, QIcon::Normal).toImage();
        const QImage active = removal.pixmap(16, QIcon::Active).toImage();
        // In a 16 pixel icon, x 2 and y 8 lies inside the small mark, while x 13 and y 2, near the
        // top right, lies outside it.
        QVERIFY(IsMarkGreen(normal.pixel(2, 8)));
        QVERIFY(!IsMarkGreen(normal.pixel(13, 2)));
        // Highlighted, the mark must reach both the left and the right side of the icon at the
        // same height.
        QVERIFY(IsMarkGreen(active.pixel(2, 6)));
        QVERIFY(IsMarkGreen(active.pixel(13, 6)));
        QVERIFY(!IsMarkGreen(ordinary.pixmap(16).toImage().pixel(2, 8)));
    }

    void menus_data()
    {
        QTest::addColumn<CDriveRecord>("drive");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("ids");
        // Items 1, 3 and 4 open the drive, 5 is safe removal, 6 ejects and 7 unmounts. The root
        // can only be opened, and a removal button offers only 5 and 6.
        QTest::newRow("the system root") << Fake::SystemRoot() << 0 << "1 3 4";
        QTest::newRow("a candidate's ordinary button") << Fake::Stick(kStick) << 1 << "1 3 4 - 5 6";
        QTest::newRow("a candidate's removal button") << Fake::Stick(kStick) << 2 << "5 6";
        QTest::newRow("an optical drive") << Fake::Optical("/media/dvd") << 1 << "1 3 4 - 7";
        QTest::newRow("a network mount") << Fake::Network("/media/share") << 1 << "1 3 4 - 7";
    }
    void menus()
    {
        QFETCH(CDriveRecord, drive);
        QFETCH(int, button);
        QFETCH(QString, ids);
        Fake provider({Fake::SystemRoot(), drive});
        // The row for the system root would otherwise list the root twice, so the drives are cut
        // back to one.
        if (button == 0)
            provider.SetDrives({Fake::SystemRoot()});
        auto bar = MakeBar(provider);
        QSignalSpy refilled(bar.get(), &CDriveBar::Refilled);
        // The change made before the bar existed still causes one refill afterwards. Waiting for
        // it here keeps it from freeing the button during the right-click.
        if (button == 0)
            QTRY_COMPARE(refilled.count(), 1);
        QString shown;
        QStringList texts;
        CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
            shown = MenuIds(menu);
            for (QAction *action : menu.actions())
                texts.append(action->text());
            // Nothing is chosen, so the menu may neither open a drive nor call the provider, as
            // checked at the end.
            return nullptr;
        });
        RightClick(*bar, Button(*bar, button));
        QCOMPARE(shown, ids);
        // Each item's text only has to be one of these; the ids compared above settle which items
        // appear and in what order. The empty string stands for separators, which have no text.
        const QStringList allTexts{"新しいタブで開く(&W)", "新しいグループタブで開く(&G)",
            "プラグインを選択して開く(&Q)", "ハードウェアの安全な取り外し(&S)", "取り出し(&J)",
            "マウント解除(&U)", ""};
        for (const QString &text : texts)
            QVERIFY2(allTexts.contains(text), qPrintable(text));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(provider.Calls().isEmpty());
    }

    void menuOffButtonsGoesToTheFrame()
    {
        Fake provider({Fake::SystemRoot()});
        auto bar = MakeBar(provider);
        bool shown = false;
        CPopupMenu::SetHook([&](QMenu &) -> QAction * {
            shown = true;
            return nullptr;
        });
        // Five pixels from the right edge of a bar 800 wide that holds one button, so no button
        // lies under the point.
        const QPoint empty(bar->width() - 5, bar->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, empty, bar->mapToGlobal(empty));
        QApplication::sendEvent(bar.get(), &event);
        // An ignored context menu event is passed on by Qt to the parent widget, which is how the
        // frame would get it.
        QVERIFY(!event.isAccepted());
        QVERIFY(!shown);
    }

    void menuOpens_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("activate");
        QTest::addColumn<bool>("newGroup");
        QTest::addColumn<bool>("plugin");
        // The item's id alone decides the flags: 1 opens an active tab in the current group, 3 a
        // new group without activating it, and 4 an active tab in a new group with the chosen
        // plug-in.
        QTest::newRow("1 new tab") << 1 << true << false << false;
        QTest::newRow("3 new group tab") << 3 << false << true << false;
        QTest::newRow("4 chosen plug-in") << 4 << true << true << true;
    }
    void menuOpens()
    {
        QFETCH(int, id);
        QFETCH(bool, activate);
        QFETCH(bool, newGroup);
        QFETCH(bool, plugin);
        CViewPlugin chosen(QStringLiteral("fake.krpi"));
        // The chooser will answer with this object, so the recorded pointer can be compared with
        // its address.
        m_factory->SetChosenPlugin(&chosen);
        const CDriveRecord stick = Fake::Stick(kStick);
        Fake provider({Fake::SystemRoot(), stick});
        auto bar = MakeBar(provider);
        Choose(*bar, Button(*bar, 1), id);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].item, stick.item);
        QCOMPARE(m_opened[0].activate, activate);
        QCOMPARE(m_opened[0].newGroup, newGroup);
        QCOMPARE(m_opened[0].plugin, plugin ? &chosen : nullptr);
        // Only item 4 may bring up the chooser.
        QCOMPARE(m_factory->ChooserShown(), plugin ? 1 : 0);
    }

    void menuActions_data()
    {
        QTest::addColumn<CDriveRecord>("drive");
        QTest::addColumn<int>("id");
        QTest::addColumn<Action>("action");
        QTest::newRow("5 safe removal") << Fake::Stick(kStick) << 5 << Action::SafeRemoval;
        QTest::newRow("6 eject") << Fake::Stick(kStick) << 6 << Action::Eject;
        QTest::newRow("7 unmount") << Fake::Network("/media/share") << 7 << Action::Unmount;
    }
    void menuActions()
    {
        QFETCH(CDriveRecord, drive);
        QFETCH(int, id);
        QFETCH(Action, action);
        Fake provider({Fake::SystemRoot(), drive});
        auto bar = MakeBar(provider);
        // Uses the ordinary button, whose menu offers the removal actions as well as the opening
        // ones.
        Choose(*bar, Button(*bar, 1), id);
        QCOMPARE(provider.Calls().size(), 1);
        QCOMPARE(provider.Calls()[0].action, action);
        // The provider must be handed the record of the clicked drive, not merely the right
        // action.
        QCOMPARE(provider.Calls()[0].record.item, drive.item);
        QVERIFY(m_opened.isEmpty());
    }

    // A change while the menu's loop runs refills the bar and frees the
    // button that was clicked; the chosen item still acts on its drive.
    void refillWhileMenuIsOpen()
    {
        const CDriveRecord stick = Fake::Stick(kStick);
        Fake provider({Fake::SystemRoot(), stick});
        auto bar = MakeBar(provider);
        QSignalSpy refilled(bar.get(), &CDriveBar::Refilled);
        // A QPointer turns null when its object is deleted, which is how the test sees that the
        // refill freed the button.
        QPointer<CDriveButton> clicked = Button(*bar, 1);
        CPopupMenu::SetHook([&](QMenu &menu) -> QAction * {
            provider.SetDrives({Fake::SystemRoot(), Fake::Stick("/media/user/OTHER")});
            // On failure QTRY_COMPARE leaves with a plain return, which isn't allowed in a lambda
            // that returns a pointer. The inner lambda returns nothing, so the macro can be used
            // there.
            [&] { QTRY_COMPARE(refilled.count(), 1); }();
            return ItemWithId(menu, 1);
        });
        RightClick(*bar, clicked);
        QVERIFY(!clicked);
        QCOMPARE(m_opened.size(), 1);
        // By now the bar shows OTHER, yet the drive opened is the stick the menu was made for.
        QCOMPARE(m_opened[0].item, stick.item);
    }

    void clickOpensByModifierKeys_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("opened");
        QTest::addColumn<bool>("activate");
        QTest::addColumn<bool>("newGroup");
        QTest::addColumn<int>("chooser");
        QTest::newRow("plain: active tab in the active group") << 0 << 1 << true << false << 0;
        // Shift alone opens in a new group. With Ctrl added the tab stays in the current group and
        // isn't activated. Alt changes neither flag and only asks for the plug-in first.
        QTest::newRow("Shift: new group tab") << int(Qt::ShiftModifier) << 1 << true << true << 0;
        QTest::newRow("Ctrl+Shift: background tab")
            << int(Qt::ShiftModifier | Qt::ControlModifier) << 1 << false << false << 0;
        QTest::newRow("Alt: choose the plug-in first")
            << int(Qt::AltModifier) << 1 << true << false << 1;
    }
    void clickOpensByModifierKeys()
    {
        QFETCH(int, keys);
        QFETCH(int, opened);
        QFETCH(bool, activate);
        QFETCH(bool, newGroup);
        QFETCH(int, chooser);
        CViewPlugin chosen(QStringLiteral("fake.krpi"));
        m_factory->SetChosenPlugin(&chosen);
        // Supplies the modifier state in place of the real keyboard.
        CKeyState::SetHook([keys] { return Qt::KeyboardModifiers(keys); });
        const CDriveRecord stick = Fake::Stick(kStick);
        Fake provider({Fake::SystemRoot(), stick});
        auto bar = MakeBar(provider);
        // Clicks the tool button itself instead of triggering the action, so the path from widget
        // to action is tested too.
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(Button(*bar, 1)));
        QVERIFY(button);
        button->click();
        QCOMPARE(m_opened.size(), opened);
        QCOMPARE(m_opened[0].item, stick.item);
        QCOMPARE(m_opened[0].activate, activate);
        QCOMPARE(m_opened[0].newGroup, newGroup);
        QCOMPARE(m_factory->ChooserShown(), chooser);
        // Without Alt the plug-in must be null, even though the factory has one ready to offer.
        QCOMPARE(m_opened[0].plugin, chooser ? &chosen : nullptr);
        QVERIFY(provider.Calls().isEmpty());
    }

    // Buttons that do not fit are chosen from the bar's overflow menu, which
    // holds the buttons themselves: choosing one is its click.
    void overflowMenuClicks()
    {
        QList<CDriveRecord> drives{Fake::SystemRoot()};
        // Network mounts have no removal buttons, so the last button on the bar belongs to the
        // last drive.
        for (int i = 0; i < 8; ++i)
            drives.append(Fake::Network(QStringLiteral("/media/share%1").arg(i)));
        Fake provider(drives);
        auto bar = MakeBar(provider);
        bar->resize(150, 30);
        QCoreApplication::processEvents();
        CDriveButton *last = bar->Buttons().last();
        // A tool bar hides the widgets that don't fit, so a hidden last button shows that the bar
        // really overflows at a width of 150.
        QTRY_VERIFY(!bar->widgetForAction(last)->isVisible());
        // This is the object name Qt gives to a tool bar's extension button.
        auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(more && more->isVisible());
        last->trigger();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].item, drives.last().item);
    }

    void removalButtonRemoves()
    {
        const CDriveRecord stick = Fake::Stick(kStick);
        Fake provider({Fake::SystemRoot(), stick});
        auto bar = MakeBar(provider);
        // A plain click is enough: the removal button starts safe removal without a menu and never
        // opens the drive.
        Button(*bar, 2)->trigger();
        QCOMPARE(provider.Calls().size(), 1);
        QCOMPARE(provider.Calls()[0].action, Action::SafeRemoval);
        QCOMPARE(provider.Calls()[0].record.item, stick.item);
        QVERIFY(m_opened.isEmpty());
    }

    void results_data()
    {
        // Here box is the text expected in a message box and output the text written to the bar's
        // output stream; an empty string means that nothing appears there.
        QTest::addColumn<Action>("action");
        QTest::addColumn<Result::Code>("code");
        QTest::addColumn<bool>("unmounted");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("output");
        const QString busy = QStringLiteral("target is busy");
        QTest::newRow("eject done") << Action::Eject << Result::Done << true << ""
                                    << "Media in Drive " + kStick + " has been ejected safely.\n";
        QTest::newRow("eject failed, still mounted")
            << Action::Eject << Result::Failed << false << busy << "";
        // A failed eject that did unmount the drive reports both: the system's text in a box, and
        // a line saying the medium can be removed.
        QTest::newRow("eject failed after the unmount")
            << Action::Eject << Result::Failed << true << busy
            << "Media in Drive " + kStick + " can be safely removed.\n";
        QTest::newRow("eject: nothing can eject")
            << Action::Eject << Result::NotSupported << false << ""
            << "Cannot eject.  Drive type is incorrect.\n";
        // A cancelled result is silent, with neither a box nor output.
        QTest::newRow("eject handled by the system")
            << Action::Eject << Result::Cancelled << false << ""
            << "";
        QTest::newRow("removal done") << Action::SafeRemoval << Result::Done << true << ""
                                      << "";
        QTest::newRow("removal failed")
            << Action::SafeRemoval << Result::Failed << false << busy << "";
        QTest::newRow("removal handled by the system")
            << Action::SafeRemoval << Result::Cancelled << false << ""
            << "";
        QTest::newRow("unmount failed") << Action::Unmount << Result::Failed << false << busy << "";
    }
    void results()
    {
        QFETCH(Action, action);
        QFETCH(Result::Code, code);
        QFETCH(bool, unmounted);
        QFETCH(QString, box);
        QFETCH(QString, output);
        const CDriveRecord stick = Fake::Stick(kStick);
        Fake provider({Fake::SystemRoot(), stick});
        Result result;
        result.code = code;
        result.unmounted = unmounted;
        // Only a failure carries system text, and that text is what the box must show.
        if (code == Result::Failed)
            result.systemText = QStringLiteral("target is busy");
        provider.SetResult(result);
        auto bar = MakeBar(provider);
        std::FILE *out = std::tmpfile();
        QVERIFY(out);
        // Sends the bar's output to a temporary file so that it can be read back; the file
        // disappears when it is closed.
        bar->SetOutput(out);
        const int id = action == Action::Eject ? 6 : (action == Action::SafeRemoval ? 5 : 7);
        // A stick's menu has no unmount item, so the drive is swapped for a network mount at the
        // same path.
        if (id == 7)
            provider.SetDrives({Fake::SystemRoot(), Fake::Network(kStick)});
        QSignalSpy refilled(bar.get(), &CDriveBar::Refilled);
        // The swap must have reached the bar first, or button 1 would still be the stick's.
        if (id == 7)
            QTRY_COMPARE(refilled.count(), 1);
        Choose(*bar, Button(*bar, 1), id);
        QCOMPARE(provider.Calls().size(), 1);
        // The answer comes from the main loop.
        QCoreApplication::processEvents();
        // Joining the texts checks their number too: no box gives an empty string, and a second
        // box would add a slash and fail.
        QTRY_COMPARE(m_boxes.join(u'/'), box);
        // C requires a repositioning call between writing to a stream and reading from it, and the
        // text has to be read from its start.
        std::rewind(out);
        char text[512] = {};
        // Reads at most 511 bytes; n is the length actually read, so the comparison covers exactly
        // what the bar wrote.
        const size_t n = std::fread(text, 1, sizeof text - 1, out);
        std::fclose(out);
        QCOMPARE(QString::fromLocal8Bit(text, qsizetype(n)), output);
    }
};

QTEST_MAIN(TestDriveBar)
#include "tst_drivebar.moc"
