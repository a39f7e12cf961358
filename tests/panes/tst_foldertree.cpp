#include "app/CFrameSettings.h"
#include "bars/CDriveBar.h"
#include "panes/CFolderOpenButton.h"
#include "panes/CFolderOpenSwitchButton.h"
#include "panes/CFolderTreeCtrl.h"
#include "panes/CFolderTreeView.h"
#include "platform/CKeyState.h"
#include "platform/CPopupMenu.h"
#include "shellkit/CShellTreeModel.h"
#include "shellkit/core/CShellMenuProvider.h"
#include "shellkit/core/CShellNamespace.h"
#include "support/CFakeViewFactory.h"
#include "support/CTabFolders.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabFrame.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

namespace {

struct Opened
{
    CItemIdList item;
    bool activate = false;
    bool newGroup = false;
};

QAction *ActionWithId(QMenu &menu, int id)
{
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator() && !action->menu() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

// Every id of a menu's entries below the separator that follows the pane's own.
void CollectIds(const QMenu &menu, QList<int> *ids)
{
    for (QAction *action : menu.actions()) {
        if (action->menu())
            CollectIds(*action->menu(), ids);
        else if (!action->isSeparator())
            ids->append(action->data().toInt());
    }
}

void SendMouse(QWidget *to, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers keys, const QPoint &pos)
{
    QMouseEvent event(type, pos, to->mapToGlobal(pos), button, buttons, keys);
    QApplication::sendEvent(to, &event);
}

} // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(Qt::MouseButton)

// The folder pane's tree: what clicks open, the item menu and its commands,
// the hover buttons, and the pane's layout.
class TestFolderTree : public QObject
{
    Q_OBJECT

    std::unique_ptr<CFakeViewFactory> m_factory;
    CFrameSettings m_settings;
    std::unique_ptr<CFrameTabs> m_tabs;
    std::unique_ptr<CTabFolders> m_folders;
    QList<Opened> m_opened;
    std::unique_ptr<CFolderTreeCtrl> m_tree;

    QString FolderPath() const { return QFileInfo(m_folders->FilePath("a")).path(); }
    quint64 Node(const QString &name) const
    {
        return m_tree->TreeModel()->IdOfKey(m_folders->FilePath(name));
    }
    QPoint RowPoint(quint64 node) const
    {
        const QRect rect = m_tree->visualRect(m_tree->TreeModel()->IndexOf(node));
        // On the label, past the icon.
        return QPoint(rect.left() + m_tree->iconSize().width() + 8, rect.center().y());
    }
    void Click(quint64 node, Qt::MouseButton button, Qt::KeyboardModifiers keys)
    {
        const QPoint pos = RowPoint(node);
        SendMouse(m_tree->viewport(), QEvent::MouseButtonPress, button, button, keys, pos);
        SendMouse(m_tree->viewport(), QEvent::MouseButtonRelease, button, Qt::NoButton, keys, pos);
    }
    void Hover(quint64 node)
    {
        SendMouse(
            m_tree->viewport(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {}, RowPoint(node));
    }
    bool ButtonsHidden() const
    {
        for (CFolderOpenButton *button : m_tree->OpenButtons()) {
            if (button->isVisible() || !button->Item().IsRoot())
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void init()
    {
        m_factory = std::make_unique<CFakeViewFactory>();
        m_tabs = std::make_unique<CFrameTabs>(m_factory.get(), &m_settings);
        m_opened.clear();
        m_tabs->SetOpenEntry([this](const CItemIdList &item, const QString &tabName, bool activate,
                                 bool newGroup, CViewPlugin *) {
            if (!tabName.isEmpty())
                qWarning() << "tab name given" << tabName;
            m_opened.append({item, activate, newGroup});
            return 1;
        });
        m_folders = std::make_unique<CTabFolders>();
        QVERIFY(m_folders->IsValid());
        m_tree = std::make_unique<CFolderTreeCtrl>(m_tabs.get());
        m_tree->resize(300, 300);
        m_tree->show();
        m_tree->InitializeTree(FolderPath());
        QTRY_VERIFY(Node("b") != 0);
        QVERIFY(Node("a") != 0);
    }
    void cleanup()
    {
        CPopupMenu::SetHook({});
        CKeyState::SetHook({});
        m_tree.reset();
        m_tabs.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void mouseTable_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        // -1: nothing opens; else the activate and new-group flags.
        QTest::addColumn<int>("activate");
        QTest::addColumn<int>("newGroup");
        QTest::addColumn<bool>("chooser");
        // The folder clicked is the selected one already.
        QTest::addColumn<bool>("selected");
        QTest::newRow("plain selects only")
            << Qt::LeftButton << Qt::KeyboardModifiers() << -1 << -1 << false << false;
        QTest::newRow("Ctrl: a tab") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                                     << 1 << 0 << false << false;
        QTest::newRow("Shift: a group")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 1 << false
            << false;
        QTest::newRow("Ctrl+Shift: background")
            << Qt::LeftButton << (Qt::ControlModifier | Qt::ShiftModifier) << 0 << 0 << false
            << false;
        QTest::newRow("Alt: nothing") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier)
                                      << -1 << -1 << false << false;
        QTest::newRow("Ctrl+Alt: the chooser")
            << Qt::LeftButton << (Qt::ControlModifier | Qt::AltModifier) << -1 << -1 << true
            << false;
        QTest::newRow("middle: a tab")
            << Qt::MiddleButton << Qt::KeyboardModifiers() << 1 << 0 << false << false;
        QTest::newRow("Ctrl on the selected folder keeps it selected")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << 0 << false
            << true;
    }
    void mouseTable()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, keys);
        QFETCH(int, activate);
        QFETCH(int, newGroup);
        QFETCH(bool, chooser);
        QFETCH(bool, selected);
        m_tree->setCurrentIndex(m_tree->TreeModel()->IndexOf(Node(selected ? "b" : "a")));
        CKeyState::SetHook([keys] { return keys; });
        Click(Node("b"), button, keys);
        if (activate < 0) {
            QCOMPARE(m_opened.size(), 0);
        } else {
            QCOMPARE(m_opened.size(), 1);
            QCOMPARE(m_opened[0].item, m_folders->Item("b"));
            QCOMPARE(m_opened[0].activate, activate == 1);
            QCOMPARE(m_opened[0].newGroup, newGroup == 1);
        }
        // The chooser was dismissed: nothing opens.
        QCOMPARE(m_factory->ChooserShown(), chooser ? 1 : 0);
        // A left click selects the folder, Ctrl or not.
        if (button == Qt::LeftButton) {
            QCOMPARE(m_tree->SelectedItem(), Node("b"));
            QVERIFY(m_tree->selectionModel()->isSelected(m_tree->TreeModel()->IndexOf(Node("b"))));
        }
    }

    void itemMenu()
    {
        m_tree->setCurrentIndex(m_tree->TreeModel()->IndexOf(Node("a")));
        QList<int> ids;
        QStringList texts;
        quint64 highlighted = 0;
        CPopupMenu::SetHook([&](QMenu &menu) {
            highlighted = m_tree->DropHighlightItem();
            const QList<QAction *> actions = menu.actions();
            for (int i = 0; i < 6 && i < actions.size(); ++i)
                texts.append(actions[i]->isSeparator() ? QStringLiteral("|") : actions[i]->text());
            QMenu rest;
            for (int i = 6; i < actions.size(); ++i)
                rest.addAction(actions[i]);
            CollectIds(rest, &ids);
            return ActionWithId(menu, CFolderTreeCtrl::IdOpenTabBackGround);
        });
        const QPoint pos = RowPoint(Node("b"));
        SendMouse(m_tree->viewport(), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton,
            {}, pos);
        SendMouse(
            m_tree->viewport(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {}, pos);
        QCOMPARE(texts,
            QStringList({"タブを更新", "新しいタブで開く(&W)", "新しいグループタブで開く(&G)",
                "バックグラウンドで開く(&B)", "プラグインを選択して開く(&Q)", "|"}));
        // The namespace's entries follow, none of them in the pane's or the tree's range.
        QVERIFY(!ids.isEmpty());
        for (int id : std::as_const(ids))
            QVERIFY2(id < 200 || id > 305, qPrintable(QString::number(id)));
        // The right-clicked folder is the target while its menu is open.
        QCOMPARE(highlighted, Node("b"));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].item, m_folders->Item("b"));
        QVERIFY(!m_opened[0].activate && !m_opened[0].newGroup);
        QCOMPARE(m_tree->SelectedItem(), Node("a"));
        QCOMPARE(m_tree->DropHighlightItem(), quint64(0));
    }

    void commandsByName()
    {
        m_tree->setCurrentIndex(m_tree->TreeModel()->IndexOf(Node("c")));
        QVERIFY(m_tree->ExecuteCommand("Folder:OpenTab"));
        QVERIFY(m_tree->ExecuteCommand("Folder:OpenTabGroup"));
        QVERIFY(m_tree->ExecuteMenuId(CFolderTreeCtrl::IdOpenTabBackGround));
        QCOMPARE(m_opened.size(), 3);
        QVERIFY(m_opened[0].activate && !m_opened[0].newGroup);
        QVERIFY(m_opened[1].activate && m_opened[1].newGroup);
        QVERIFY(!m_opened[2].activate && !m_opened[2].newGroup);
        QCOMPARE(m_opened[2].item, m_folders->Item("c"));
        // Other names go on to the shell tree.
        QVERIFY(!m_tree->ExecuteCommand("Folder:Unknown"));
        QVERIFY(m_tree->ExecuteCommand("Refresh"));
        // "Folder:Update" with no group tab makes one named after the folder.
        QVERIFY(m_tree->ExecuteCommand("Folder:Update"));
        QVERIFY(m_tabs->ActiveGroup());
        QCOMPARE(m_tabs->ActiveGroup()->Name(), QStringLiteral("c"));
    }

    void hoverButtons()
    {
        const int w = m_tree->viewport()->width();
        Hover(Node("b"));
        const QRect row = m_tree->visualRect(m_tree->TreeModel()->IndexOf(Node("b")));
        const int xs[] = {w - 73, w - 57, w - 41, w - 25};
        for (int i = 0; i < 4; ++i) {
            CFolderOpenButton *button = m_tree->OpenButtons()[i];
            QVERIFY(button->isVisible());
            QCOMPARE(button->geometry(), QRect(xs[i], row.top(), 16, 16));
            QCOMPARE(button->Item(), m_folders->Item("b"));
            QCOMPARE(button->ControlId(), i + 1);
        }
        QCOMPARE(m_tree->OpenButtons()[0]->objectName(), QStringLiteral("FolderOpenTabButton"));
        QCOMPARE(m_tree->SwitchButton()->geometry(), QRect(w - 9, row.top(), 6, 16));

        // Button 1 is open by modifier keys with force: a plain click opens a tab.
        m_tree->OpenButtons()[0]->click();
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened[0].activate && !m_opened[0].newGroup);

        // The switch hides the four; only the wider switch shows on the row.
        m_tree->SwitchButton()->click();
        QVERIFY(!m_tree->IsShowButtons());
        Hover(Node("a"));
        QVERIFY(ButtonsHidden());
        const QRect rowA = m_tree->visualRect(m_tree->TreeModel()->IndexOf(Node("a")));
        QVERIFY(m_tree->SwitchButton()->isVisible());
        QCOMPARE(m_tree->SwitchButton()->geometry(), QRect(w - 11, rowA.top(), 8, 16));
        m_tree->SwitchButton()->click();
        QVERIFY(ButtonsHidden());
        Hover(Node("a"));
        QVERIFY(m_tree->OpenButtons()[3]->isVisible());

        // The wheel, leaving, resizing and scrolling hide them all.
        QWheelEvent wheel(RowPoint(Node("a")), m_tree->viewport()->mapToGlobal(RowPoint(Node("a"))),
            {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_tree->viewport(), &wheel);
        QVERIFY(ButtonsHidden() && !m_tree->SwitchButton()->isVisible());
        Hover(Node("a"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_tree->viewport(), &leave);
        QVERIFY(ButtonsHidden() && !m_tree->SwitchButton()->isVisible());
        Hover(Node("a"));
        m_tree->resize(280, 300);
        QTRY_VERIFY(ButtonsHidden());
        Hover(Node("a"));
        QVERIFY(!ButtonsHidden());
        m_tree->horizontalScrollBar()->setRange(0, 100);
        m_tree->horizontalScrollBar()->setValue(10);
        QVERIFY(ButtonsHidden());
        // Over no item: nothing.
        SendMouse(m_tree->viewport(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {},
            QPoint(5, m_tree->viewport()->height() - 3));
        QVERIFY(ButtonsHidden() && m_tree->HoverItem() == 0);
    }

    void paneLayout_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("hidden") << 0;
        QTest::newRow("top") << 1;
        QTest::newRow("bottom") << 2;
        QTest::newRow("left") << 3;
        QTest::newRow("right") << 4;
    }
    void paneLayout()
    {
        QFETCH(int, position);
        CFolderTreeView pane(m_tabs.get());
        pane.resize(240, 400);
        pane.show();
        QCOMPARE(pane.windowTitle(), QStringLiteral("フォルダー"));
        QCOMPARE(pane.GetDriveBarPosition(), 3);
        pane.CreateDriveBar();
        pane.SetDriveBarPosition(position);
        const QRect client = pane.Client()->rect();
        const QRect tree = pane.Tree()->geometry();
        CDriveBar *bar = pane.DriveBar();
        QCOMPARE(bar->windowTitle(), QStringLiteral("ドライブ バー"));
        QCOMPARE(bar->isVisibleTo(&pane), position != 0);
        const QRect b = bar->geometry();
        switch (position) {
        case 0:
            QCOMPARE(tree, client.adjusted(1, 0, -1, -1));
            break;
        case 1:
            QCOMPARE(b, QRect(0, 0, client.width(), bar->sizeHint().height()));
            QCOMPARE(tree,
                QRect(1, b.bottom() + 1, client.width() - 2, client.height() - b.height() - 1));
            break;
        case 2:
            QCOMPARE(b.bottom(), client.bottom());
            QCOMPARE(tree, QRect(1, 1, client.width() - 2, client.height() - b.height() - 1));
            break;
        case 3:
            QCOMPARE(bar->orientation(), Qt::Vertical);
            QCOMPARE(b, QRect(0, 0, bar->sizeHint().width() + 2, client.height()));
            QCOMPARE(tree.left(), b.right());
            QCOMPARE(tree.right(), client.right() - 1);
            break;
        case 4:
            QCOMPARE(b.right(), client.right());
            QCOMPARE(tree, QRect(0, 0, client.width() - b.width(), client.height()));
            break;
        }
        // The pane takes the tree's selections and opens nothing.
        QTRY_VERIFY(pane.Tree()->TreeModel()->RootId() != 0);
        QCOMPARE(
            pane.Tree()->ItemFolder(pane.Tree()->TreeModel()->RootId()), CShellNamespace::Root());
        QCOMPARE(pane.Tree()->NotifyWindow(), &pane);
        pane.setFocus();
        QCOMPARE(pane.focusProxy(), pane.Tree());
    }
};

QTEST_MAIN(TestFolderTree)
#include "tst_foldertree.moc"
