/*
 * Builds the tool bar from the command manager's entries and passes a clicked button's command
 * list to the runner. Each button holds its own copy of the list, so a click does not go back to
 * the manager. The runner must be set before the first click, or RunButton shows a message
 * instead.
 */
#include "CCommandToolBar.h"

#include "bars/CBarButtonPlaces.h"
#include "bars/CCommandToolButton.h"
#include "commands/CToolCommandManager.h"
#include "platform/CFileIconImage.h"
#include "platform/CMessageBox.h"
#include "platform/Tr.h"

#include <QPixmap>
#include <QToolButton>

CCommandToolBar::CCommandToolBar(QWidget *parent) : QToolBar(Tr("ツール バー"), parent)
{
    setObjectName(QStringLiteral("59405"));
    setIconSize(QSize(16, 16));
    CBarButtonPlaces::Watch(this);
    connect(this, &QToolBar::actionTriggered, this, [this](QAction *action) {
        if (auto *button = qobject_cast<CCommandToolButton *>(action))
            RunButton(*button);
    });
}

void CCommandToolBar::FillCommandToolBar(const CToolCommandManager &manager)
{
    // QToolBar::clear takes the actions off the bar without deleting them, so they are listed
    // first and deleted after; otherwise each refill would leave the old ones behind.
    const QList<QAction *> old = actions();
    clear();
    qDeleteAll(old);
    for (int i = 0; i < manager.GetSize(); ++i) {
        const CToolCommand *command = manager.GetAt(i);
        if (command->IsSeparator()) {
            addSeparator();
            continue;
        }
        // The id follows the position in the manager: with a button, a separator and a button, the
        // ids are 39001 and 39003.
        auto *button = new CCommandToolButton(
            FirstCommandId + i, command->m_name, command->m_commands, this);
        const QImage image
            = CFileIconImage::Image(command->m_iconFile, command->IconIndexNumber(), 16);
        if (!image.isNull())
            button->setIcon(QIcon(QPixmap::fromImage(image)));
        // The action must be added before its style is set, as the bar makes the widget for it
        // here.
        addAction(button);
        // Without an image the name is what the button shows.
        if (auto *widget = qobject_cast<QToolButton *>(widgetForAction(button)))
            widget->setToolButtonStyle(
                image.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
    adjustSize();
}

QList<CCommandToolButton *> CCommandToolBar::Buttons() const
{
    QList<CCommandToolButton *> buttons;
    // Separators are plain actions, fail the cast and are left out.
    for (QAction *action : actions()) {
        if (auto *button = qobject_cast<CCommandToolButton *>(action))
            buttons.append(button);
    }
    return buttons;
}

bool CCommandToolBar::RunButton(const CCommandToolButton &button)
{
    if (!m_runner) {
        CMessageBox::Show(nullptr, QStringLiteral("MainFrame is not created"), QMessageBox::Ok);
        return false;
    }
    // A command may refill the bar: run a copy of the list.
    const QStringList commands = button.Commands();
    return m_runner(commands);
}
