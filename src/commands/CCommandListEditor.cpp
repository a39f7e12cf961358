#include "CCommandListEditor.h"

#include "app/CFrameCommands.h"
#include "app/CMainFrame.h"
#include "commands/CCommandCandidateListCtrl.h"
#include "commands/CPropSheet.h"
#include "shellkit/CAutoCompleteComboBox.h"
#include "shellkit/CZEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
QPushButton *NewButton(const char *text, QWidget *parent)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(button->text());
    return button;
}
} // namespace

CCommandListEditor::CCommandListEditor(QWidget *parent)
    : QWidget(parent)
    , m_commands(new QListWidget)
    , m_combo(new CAutoCompleteComboBox)
    , m_filter(new QLineEdit)
    , m_candidates(new CCommandCandidateListCtrl)
{
    m_commands->setObjectName(QStringLiteral("CommandList"));
    m_combo->setObjectName(QStringLiteral("CommandBox"));
    m_filter->setObjectName(QStringLiteral("FilterBox"));
    m_candidates->setObjectName(QStringLiteral("Candidates"));
    // The longest command name would otherwise set the page's width.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(16);
    // A command name with a line break could not be stored.
    m_combo->GetEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\r\\n]*")), m_combo));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("コマンド")));
    layout->addWidget(m_commands, 1);
    layout->addWidget(m_combo);
    auto *buttons = new QHBoxLayout;
    QPushButton *add = NewButton("追加", this);
    QPushButton *remove = NewButton("削除", this);
    QPushButton *clear = NewButton("クリア", this);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto *filter = new QHBoxLayout;
    QPushButton *narrow = NewButton("絞込み", this);
    filter->addWidget(m_filter, 1);
    filter->addWidget(narrow);
    layout->addLayout(filter);
    layout->addWidget(m_candidates, 2);
    layout->addWidget(
        new QLabel(QStringLiteral("※リストのアイテムをダブルクリックでコマンドを追加")));
    connect(add, &QPushButton::clicked, this, &CCommandListEditor::AddCommand);
    connect(remove, &QPushButton::clicked, this, &CCommandListEditor::DeleteCommand);
    connect(clear, &QPushButton::clicked, this, &CCommandListEditor::ClearCommands);
    connect(narrow, &QPushButton::clicked, this, &CCommandListEditor::ApplyFilter);
    connect(m_candidates, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            m_commands->addItem(item->text(0));
    });
    if (CMainFrame *frame = CPropSheet::Frame(this)) {
        const QStringList names = frame->Commands().Catalogue();
        m_combo->SetStringsAndItems(names);
        m_combo->setCurrentIndex(-1);
        m_candidates->SetCandidates(names);
        m_candidates->FillCandidates();
    }
}

QPushButton *CCommandListEditor::Button(const QString &text) const
{
    return findChild<QPushButton *>(text);
}

QStringList CCommandListEditor::Commands() const
{
    QStringList commands;
    for (int i = 0; i < m_commands->count(); ++i) {
        const QString text = m_commands->item(i)->text();
        if (!text.trimmed().isEmpty())
            commands.append(text);
    }
    return commands;
}

void CCommandListEditor::SetCommands(const QStringList &commands)
{
    m_commands->clear();
    m_commands->addItems(commands);
}

void CCommandListEditor::AddCommand()
{
    const QString text = m_combo->currentText();
    if (!text.isEmpty())
        m_commands->addItem(text);
}

void CCommandListEditor::DeleteCommand()
{
    const int row = m_commands->currentRow();
    if (row < 0)
        return;
    delete m_commands->takeItem(row);
    m_commands->setCurrentRow(qMin(row, m_commands->count() - 1));
}

void CCommandListEditor::ClearCommands()
{
    m_commands->clear();
}

void CCommandListEditor::ApplyFilter()
{
    m_candidates->SetFilter(m_filter->text());
    m_candidates->FillCandidates();
}
