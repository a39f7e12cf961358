/*
 * Edits the tool commands held by the main frame. Selecting a row of the list loads its name,
 * commands and icon into the fields; the add and update buttons send the fields back through the
 * list, which changes the manager and its own rows together. The icon has no text field:
 * m_iconFile and m_iconIndex hold it, and SetIcon keeps them in step with the button's picture. On
 * this page the bar is asked to refill just by its own button.
 */
#include "CToolBarPropPage.h"

#include "app/CMainFrame.h"
#include "commands/CCommandListEditor.h"
#include "commands/CPropSheet.h"
#include "commands/CToolCommandListCtrl.h"
#include "commands/CToolCommandManager.h"
#include "panes/CIconDlg.h"
#include "platform/CFileIconImage.h"
#include "shellkit/CZEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QTreeWidget>

namespace {
CToolBarPropPage::IconChooser &Chooser()
{
    // Created on first use; while it is empty RunIconDialog opens the real dialog, so setting an
    // empty chooser brings that back.
    static CToolBarPropPage::IconChooser chooser;
    return chooser;
}

bool RunIconDialog(QWidget *parent, QString &file, QString &index)
{
    if (Chooser())
        return Chooser()(parent, file, index);
    CIconDlg dialog(parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Filled in even after a cancel, so the caller has to go by the result and not by the texts.
    file = dialog.ResultFile();
    index = dialog.ResultIndex();
    return ok;
}
} // namespace

void CToolBarPropPage::SetIconChooser(IconChooser chooser)
{
    Chooser() = std::move(chooser);
}

CToolBarPropPage::CToolBarPropPage(QWidget *parent)
    : QWidget(parent)
    , m_name(new CZEdit)
    , m_icon(new QToolButton)
    , m_commands(new CCommandListEditor)
{
    setWindowTitle(QStringLiteral("ツールバー"));
    m_name->setObjectName(QStringLiteral("NameField"));
    m_name->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\r\\n]*")), m_name));
    m_icon->setObjectName(QStringLiteral("IconButton"));
    m_icon->setText(QStringLiteral("アイコン"));
    m_icon->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_icon->setIconSize(QSize(16, 16));

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    layout->addLayout(left, 3);
    layout->addWidget(m_commands, 2);
    CMainFrame *frame = CPropSheet::Frame(this);
    // Without a frame there is no manager to show: m_list stays null, which the handlers below
    // test before they use it.
    if (frame) {
        m_list = new CToolCommandListCtrl(frame->ToolCommands());
        m_list->setObjectName(QStringLiteral("ToolCommandList"));
        m_list->FillToolCommands();
        left->addWidget(m_list, 1);
        // Connected after the fill, so building the rows does not touch the fields.
        connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this] { ShowToolCommand(m_list->SelectedPosition()); });
    }
    auto *buttons = new QGridLayout;
    int place = 0;
    for (const char *text : {"上へ", "下へ", "|", "追加", "更新", "削除"}) {
        // The parent is given at once and the name is "Tool" plus the caption, because Button
        // finds them through both when the signals are connected below. The six fill two rows of
        // three: place 4 lands in row 1, column 1.
        auto *button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QStringLiteral("Tool") + button->text());
        buttons->addWidget(button, place / 3, place % 3);
        ++place;
    }
    left->addLayout(buttons);
    auto *fields = new QGridLayout;
    fields->addWidget(m_icon, 0, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("名前")), 1, 0);
    fields->addWidget(m_name, 1, 1);
    left->addLayout(fields);
    auto *rebuild = new QPushButton(QStringLiteral("ツールバー更新"), this);
    rebuild->setObjectName(QStringLiteral("Toolツールバー更新"));
    auto *rebuildRow = new QHBoxLayout;
    rebuildRow->addStretch(1);
    rebuildRow->addWidget(rebuild);
    left->addLayout(rebuildRow);

    connect(m_icon, &QToolButton::clicked, this, &CToolBarPropPage::ChooseIcon);
    connect(Button(QStringLiteral("追加")), &QPushButton::clicked, this,
        &CToolBarPropPage::AddToolCommand);
    connect(Button(QStringLiteral("更新")), &QPushButton::clicked, this,
        &CToolBarPropPage::UpdateToolCommand);
    connect(Button(QStringLiteral("上へ")), &QPushButton::clicked, this, [this] {
        // The list holds a reference to the frame's manager, so Frame is checked before the
        // change; if the frame is gone the user is told and nothing is changed.
        if (m_list && CPropSheet::Frame(this))
            m_list->MoveUp(m_list->SelectedPosition());
    });
    connect(Button(QStringLiteral("下へ")), &QPushButton::clicked, this, [this] {
        if (m_list && CPropSheet::Frame(this))
            m_list->MoveDown(m_list->SelectedPosition());
    });
    connect(Button(QStringLiteral("|")), &QPushButton::clicked, this, [this] {
        if (m_list && CPropSheet::Frame(this))
            m_list->AddSeparator();
    });
    connect(Button(QStringLiteral("削除")), &QPushButton::clicked, this, [this] {
        if (m_list && CPropSheet::Frame(this))
            m_list->DeleteToolCommand(m_list->SelectedPosition());
    });
    connect(rebuild, &QPushButton::clicked, this, [this] {
        if (CMainFrame *frame = CPropSheet::Frame(this))
            frame->FillCommandToolBar();
    });
}

QPushButton *CToolBarPropPage::Button(const QString &text) const
{
    return findChild<QPushButton *>(QStringLiteral("Tool") + text);
}

void CToolBarPropPage::ChooseIcon()
{
    QString file;
    QString index;
    if (!RunIconDialog(this, file, index)) {
        // A cancel removes the current icon, whatever texts the dialog left.
        file.clear();
        index.clear();
    }
    SetIcon(file, index);
}

void CToolBarPropPage::SetIcon(const QString &file, const QString &index)
{
    // The reference is kept even when no image comes of it; the button then just shows its text.
    m_iconFile = file;
    m_iconIndex = index;
    const QImage image = file.isEmpty() ? QImage() : CFileIconImage::Image(file, index.toInt(), 16);
    m_icon->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void CToolBarPropPage::ShowToolCommand(int position)
{
    CMainFrame *frame = CPropSheet::Frame(this);
    const CToolCommand *command = frame ? frame->ToolCommands().GetAt(position) : nullptr;
    // No command at that position, or no frame, leaves the fields as they were.
    if (!command)
        return;
    m_name->setText(command->m_name);
    m_commands->SetCommands(command->m_commands);
    SetIcon(command->m_iconFile, command->m_iconIndex);
}

bool CToolBarPropPage::ReadFields(QString &name, QStringList &commands) const
{
    name = m_name->text();
    commands = m_commands->Commands();
    return !name.isEmpty() && !commands.isEmpty();
}

void CToolBarPropPage::AddToolCommand()
{
    QString name;
    QStringList commands;
    // ReadFields comes before Frame, so an incomplete entry is dropped without a message.
    if (m_list && ReadFields(name, commands) && CPropSheet::Frame(this))
        m_list->AddToolCommand(name, commands, m_iconFile, m_iconIndex);
}

void CToolBarPropPage::UpdateToolCommand()
{
    QString name;
    QStringList commands;
    if (m_list && ReadFields(name, commands) && CPropSheet::Frame(this))
        m_list->UpdateToolCommand(
            m_list->SelectedPosition(), name, commands, m_iconFile, m_iconIndex);
}
