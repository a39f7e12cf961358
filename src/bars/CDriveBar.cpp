/*
 * Shows a button for each drive of the provider, then a second group of removal buttons for the
 * drives that can be removed safely. The provider's change signal rebuilds the whole bar, so
 * buttons are short-lived and handlers work on copies of their records. Clicks and menu choices
 * either open the drive in the tabs or go through RunAction to the provider. Its answer may find
 * the bar gone; otherwise Report turns it into message boxes and lines on the output stream.
 */
#include "CDriveBar.h"

#include "bars/CDriveButton.h"
#include "platform/CMessageBox.h"
#include "platform/CMountDialogAsker.h"
#include "platform/CPopupMenu.h"
#include "shellkit/core/CShellName.h"
#include "shellkit/core/CSystemImageList.h"
#include "tabs/CFrameTabs.h"

#include <QContextMenuEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcDriveBar, "kr.drivebar", QtWarningMsg)

namespace {

// Our removal mark: a green disc with the eject sign.
QPixmap RemovalMark(int size)
{
    QPixmap mark(size, size);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    // Inset by half a pixel, so the outline, 1 pixel wide, is not cut off at the edges.
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The sign scales with the mark: at 16 pixels the triangle runs from its tip at y 3.2 to its
    // base at 8.8, and the bar below it from 10.24 to 12.48.
    p.drawPolygon(QPolygonF({{s * 0.5, s * 0.2}, {s * 0.8, s * 0.55}, {s * 0.2, s * 0.55}}));
    p.drawRect(QRectF(s * 0.2, s * 0.64, s * 0.6, s * 0.14));
    return mark;
}

// The drive's icon with the mark: small at the bottom-left corner, and over
// the whole icon while the button is highlighted (the active mode).
QPixmap WithMark(const QPixmap &base, bool highlighted)
{
    // Painting on the copy detaches it, so the caller's pixmap stays unmarked and can serve for
    // the second mode.
    QPixmap out = base;
    QPainter p(&out);
    const int size = highlighted ? 16 : 12;
    // On an icon of 16 × 16 the highlighted mark lies at 0,0 and covers it; the small one lies at
    // 0,4 and leaves the top and right edges free.
    p.drawPixmap(highlighted ? (out.width() - size) / 2 : 0,
        highlighted ? (out.height() - size) / 2 : out.height() - size, RemovalMark(size));
    return out;
}

QString PathText(const QString &mountPath)
{
    return CShellName::ForDisplay(mountPath);
}

} // namespace

CDriveBar::CDriveBar(CFrameTabs *tabs, QWidget *parent, CDriveProvider *provider)
    : QToolBar(QStringLiteral("ドライブ バー"), parent)
    , m_tabs(tabs)
    , m_provider(provider ? provider : &CDriveProvider::Shared())
{
    setIconSize(QSize(16, 16));
    // No letters to tell the drives apart: the names stand beside the icons.
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Connected before the first fill; each later change of the drives rebuilds the bar the same
    // way.
    connect(m_provider, &CDriveProvider::DrivesChanged, this, &CDriveBar::Refill);
    Refill();
}

CDriveBar *CDriveBar::TakePlace(QToolBar *placeHolder, CFrameTabs *tabs)
{
    // The place holder must be a child of the main window, which is used below without a test.
    auto *frame = qobject_cast<QMainWindow *>(placeHolder->parentWidget());
    auto *bar = new CDriveBar(tabs, frame);
    // Inserted before the place holder while that is still in the window, as its position is what
    // the new bar takes over.
    frame->insertToolBar(placeHolder, bar);
    frame->removeToolBar(placeHolder);
    // The window's saved state finds tool bars by object name, so the new bar must carry the old
    // one's.
    bar->setObjectName(placeHolder->objectName());
    delete placeHolder;
    return bar;
}

QList<CDriveButton *> CDriveBar::Buttons() const
{
    QList<CDriveButton *> buttons;
    for (QAction *action : actions()) {
        if (auto *button = qobject_cast<CDriveButton *>(action))
            buttons.append(button);
    }
    return buttons;
}

void CDriveBar::AddButton(const CDriveRecord &record, bool safeRemoval)
{
    auto *button = new CDriveButton(record, safeRemoval, this);
    button->setIcon(IconOf(record, safeRemoval));
    // Also chosen from the overflow menu, which holds the buttons themselves.
    connect(button, &QAction::triggered, this, [this, button] { OnClicked(button); });
    addAction(button);
}

void CDriveBar::Refill()
{
    // Every use of a button's record copies it first, so a refill inside a
    // menu's or dialog's loop frees nothing still in use.
    const QList<QAction *> old = actions();
    // Only takes the actions off the bar; they are deleted in the next step, separators included.
    clear();
    qDeleteAll(old);
    const QList<CDriveRecord> &drives = m_provider->Drives();
    for (const CDriveRecord &record : drives)
        AddButton(record, false);
    // The separator waits for the first removable drive, so a bar without one does not end in a
    // stray line. With drives A, B and C, of which B is removable, the bar reads A, B, C,
    // separator, B.
    bool first = true;
    for (const CDriveRecord &record : drives) {
        if (!record.IsSafeRemovalCandidate())
            continue;
        if (std::exchange(first, false))
            addSeparator();
        AddButton(record, true);
    }
    // Put off to the main loop, when the new buttons can have their places.
    if (lcDriveBar().isInfoEnabled())
        QTimer::singleShot(0, this, &CDriveBar::LogButtons);
    Q_EMIT Refilled();
}

QIcon CDriveBar::IconOf(const CDriveRecord &record, bool safeRemoval)
{
    // The image index is looked up once for each mount path and kept across refills, so a rebuild
    // does not resolve the icons again.
    auto cached = m_iconCache.constFind(record.mountPath);
    if (cached == m_iconCache.constEnd())
        cached = m_iconCache.insert(
            record.mountPath, CSystemImageList::Instance().IndexOf(record.iconKey));
    const QPixmap base = CSystemImageList::Instance().Pixmap(*cached, CSystemImageList::Small);
    if (!safeRemoval)
        return QIcon(base);
    QIcon icon;
    icon.addPixmap(WithMark(base, false), QIcon::Normal);
    // Qt picks the Active pixmap while the button is highlighted, so the larger mark appears
    // without any code for hovering.
    icon.addPixmap(WithMark(base, true), QIcon::Active);
    return icon;
}

void CDriveBar::LogButtons()
{
    // Where each button lies in the window, for tests that click them.
    layout()->activate();
    QStringList placed;
    for (CDriveButton *button : Buttons()) {
        const QWidget *widget = widgetForAction(button);
        // A button without a visible widget has no place to click and is left out.
        if (!widget || !widget->isVisible())
            continue;
        const QPoint centre = widget->mapTo(window(), widget->rect().center());
        placed.append(QStringLiteral("\"%1\"%2 %3,%4")
                          .arg(PathText(button->Record().mountPath),
                              button->IsSafeRemoval() ? QStringLiteral(" removal") : QString())
                          .arg(centre.x())
                          .arg(centre.y()));
    }
    qCInfo(lcDriveBar).noquote() << "drive bar" << objectName() << "buttons:" << placed.join("; ");
}

void CDriveBar::OnClicked(CDriveButton *button)
{
    const CDriveRecord record = button->Record();
    if (button->IsSafeRemoval()) {
        RunAction(CDriveProvider::Action::SafeRemoval, record);
    } else if (m_tabs) {
        // The path text stays empty; the record's item says what to open.
        m_tabs->OpenByModifierKeys(QString(), record.item, this, true);
    }
}

void CDriveBar::AddMenuItems(QMenu &menu, const CDriveRecord &record, bool safeRemovalButton)
{
    const auto add = [&menu](int id, const char *text) {
        // The id travels in the action's data, from which contextMenuEvent reads it back for
        // RunMenuItem.
        menu.addAction(QString::fromUtf8(text))->setData(id);
    };
    if (!safeRemovalButton) {
        add(OpenInNewTab, "新しいタブで開く(&W)");
        add(OpenInNewGroup, "新しいグループタブで開く(&G)");
        add(OpenWithPlugin, "プラグインを選択して開く(&Q)");
    }
    // A drive that can be removed safely is offered removal and eject but not the plain unmount,
    // even if it could be unmounted. On a removal button these two are the whole menu, so no
    // separator comes before them.
    if (record.IsSafeRemovalCandidate()) {
        if (!safeRemovalButton)
            menu.addSeparator();
        add(SafeRemoval, "ハードウェアの安全な取り外し(&S)");
        add(Eject, "取り出し(&J)");
    } else if (record.canUnmount) {
        menu.addSeparator();
        add(Unmount, "マウント解除(&U)");
    }
}

void CDriveBar::contextMenuEvent(QContextMenuEvent *event)
{
    auto *button = qobject_cast<CDriveButton *>(actionAt(event->pos()));
    if (!button) {
        // The frame's menu of bars and panes.
        event->ignore();
        return;
    }
    event->accept();
    // The menu's loop runs change signals, and a refill frees the button.
    const CDriveRecord record = button->Record();
    QMenu menu(this);
    AddMenuItems(menu, record, button->IsSafeRemoval());
    // Tests driving real input wait for this line before they choose.
    connect(&menu, &QMenu::aboutToShow, this, [this, &record] {
        qCInfo(lcDriveBar).noquote()
            << "drive bar" << objectName() << "menu for" << PathText(record.mountPath);
    });
    // Null when the menu was closed without a choice. The record is a local copy that outlives the
    // menu's loop, so it still holds here even if the button is gone.
    if (QAction *chosen = CPopupMenu::Exec(menu, event->globalPos()))
        RunMenuItem(chosen->data().toInt(), record);
}

void CDriveBar::RunMenuItem(int id, const CDriveRecord &record)
{
    switch (id) {
    case OpenInNewTab:
    case OpenInNewGroup:
    case OpenWithPlugin:
        // The three flags come from the id: a new tab gives true, false, false; a new group false,
        // true, false; the plug-in choice true, true, true.
        if (m_tabs)
            m_tabs->OpenWithOptions(this, record.item, QString(), id != OpenInNewGroup,
                id != OpenInNewTab, id == OpenWithPlugin);
        break;
    case SafeRemoval:
        RunAction(CDriveProvider::Action::SafeRemoval, record);
        break;
    case Eject:
        RunAction(CDriveProvider::Action::Eject, record);
        break;
    case Unmount:
        RunAction(CDriveProvider::Action::Unmount, record);
        break;
    default:
        break;
    }
}

void CDriveBar::RunAction(CDriveProvider::Action action, const CDriveRecord &record)
{
    // The action may end after the bar is gone, so the callback holds a weak pointer and its own
    // copy of the mount path, not the caller's record.
    QPointer<CDriveBar> self(this);
    const QString mountPath = record.mountPath;
    m_provider->Run(action, record, std::make_shared<CMountDialogAsker>(this),
        [self, action, mountPath](const CDriveProvider::Result &result) {
            if (self)
                self->Report(action, mountPath, result);
        });
}

void CDriveBar::Report(
    CDriveProvider::Action action, const QString &mountPath, const CDriveProvider::Result &result)
{
    using Result = CDriveProvider::Result;
    // Failures are shown for all three actions, but only an eject writes to the output stream. An
    // unsupported eject writes its line there instead of opening a message box.
    const bool eject = action == CDriveProvider::Action::Eject;
    if (result.code == Result::Failed)
        CMessageBox::Show(this, result.systemText, QMessageBox::Ok, QMessageBox::NoIcon);
    if (result.code == Result::NotSupported) {
        if (eject)
            Write(QStringLiteral("Cannot eject.  Drive type is incorrect.\n"));
        else
            CMessageBox::Show(
                this, QStringLiteral("このドライブは取り外せません。\n") + PathText(mountPath));
    }
    // A safe removal or unmount that succeeded ends here without a word.
    if (!eject)
        return;
    // An eject can fail after the unmount went through: the box then shows the system's text, and
    // the line still says that the medium can be taken out. If it was not unmounted either, no
    // line is written.
    if (result.code == Result::Done)
        Write(QStringLiteral("Media in Drive %1 has been ejected safely.\n")
                  .arg(PathText(mountPath)));
    else if (result.code != Result::NotSupported && result.unmounted)
        Write(
            QStringLiteral("Media in Drive %1 can be safely removed.\n").arg(PathText(mountPath)));
}

void CDriveBar::Write(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), m_output);
    // Flushed for each line, so that a reader on a pipe or file gets it at once instead of when
    // the buffer fills.
    std::fflush(m_output);
}
