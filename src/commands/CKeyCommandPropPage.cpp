/*
 * Builds the page that lists, captures, edits and sorts bindings, working directly on the frame's
 * CKeyCommandManager. Fill fetches that store and makes one row per binding; selecting a row
 * copies it into the fields, and adding or replacing reads them back through ReadFields, changes
 * the store and then the list. A row keeps its binding only as a number, so BindingOf looks it up
 * in the store before each use. The store is not owned here; without a frame it stays null, the
 * list is empty and the buttons do nothing.
 */
#include "CKeyCommandPropPage.h"

#include "app/CFrameCommands.h"
#include "app/CMainFrame.h"
#include "commands/CCommandCandidateListCtrl.h"
#include "commands/CCommandListEditor.h"
#include "commands/CKeyCommandManager.h"
#include "commands/CKeyMapEdit.h"
#include "commands/CPropSheet.h"
#include "platform/CRedrawSuspended.h"
#include "platform/CRegisteredMessage.h"
#include "shellkit/CAutoCompleteComboBox.h"
#include "shellkit/CZEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <algorithm>

namespace {
// Both roles are set on column 0, so a row's identity does not depend on the texts its columns
// show.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kBindingRole = Qt::UserRole + 1;

QPushButton *NewButton(const char *text, QWidget *parent)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    // Button finds the page's buttons by this name. The prefix sets them apart from bare captions,
    // as the command editor has "追加" and "削除" buttons too.
    button->setObjectName(QStringLiteral("Binding") + button->text());
    return button;
}

void RefuseText(QLineEdit *edit, const QString &pattern)
{
    // The whole text must match the pattern, so typing an excluded character is refused, while "*"
    // still permits an empty field. The edit is the validator's parent and deletes it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}
} // namespace

CKeyCommandPropPage::CKeyCommandPropPage(QWidget *parent)
    : QWidget(parent)
    , m_list(new QTreeWidget)
    , m_key(new QLineEdit)
    , m_replaceKey(new QCheckBox)
    , m_capture(new CKeyMapEdit)
    , m_name(new CZEdit)
    , m_commands(new CCommandListEditor)
{
    setWindowTitle(QStringLiteral("ショートカットキー"));
    m_list->setObjectName(QStringLiteral("BindingList"));
    m_key->setObjectName(QStringLiteral("KeyField"));
    m_capture->setObjectName(QStringLiteral("CaptureBox"));
    m_replaceKey->setObjectName(QStringLiteral("ReplaceKey"));
    m_name->setObjectName(QStringLiteral("NameField"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels(
        {QStringLiteral("ショートカットキー"), QStringLiteral("名称"), QStringLiteral("コマンド")});
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(false);
    // The key file cannot hold "]" in a key string nor line breaks anywhere.
    RefuseText(m_key, QStringLiteral("[^\\]\\r\\n]*"));
    RefuseText(m_name, QStringLiteral("[^\\r\\n]*"));
    // Read-only stops ordinary typing and pasting, but not the setText by which the box shows a
    // captured key.
    m_capture->setReadOnly(true);
    m_capture->SetNotifyWindow(this);

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    QPushButton *add = NewButton("追加", this);
    QPushButton *replace = NewButton("更新", this);
    QPushButton *remove = NewButton("削除", this);
    buttons->addWidget(add);
    buttons->addWidget(replace);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    left->addLayout(buttons);
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("キー")), 0, 0);
    fields->addWidget(m_key, 0, 1, 1, 2);
    fields->addWidget(m_replaceKey, 1, 1);
    fields->addWidget(m_capture, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("名前")), 2, 0);
    fields->addWidget(m_name, 2, 1, 1, 2);
    fields->setColumnStretch(2, 1);
    left->addLayout(fields);
    auto *note
        = new QLabel(QStringLiteral("※マウスジェスチャは、キーに「↑↓←→」を組み合わせて設定する"));
    note->setWordWrap(true);
    left->addWidget(note);
    layout->addLayout(left, 3);
    layout->addWidget(m_commands, 2);

    // The fields in the order a binding is made, then the list.
    QWidget *chain[] = {m_key, m_replaceKey, m_capture, m_name, m_commands->CommandBox(),
        m_commands->Button(QStringLiteral("追加")), add, replace, remove, m_list,
        m_commands->CommandList(), m_commands->Button(QStringLiteral("削除")),
        m_commands->Button(QStringLiteral("クリア")), m_commands->FilterBox(),
        m_commands->Button(QStringLiteral("絞込み")), m_commands->Candidates()};
    // Must follow the layout code: the widgets were made without a parent and join this window
    // only when the layouts take them in, and a tab order needs both widgets in the same window.
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    connect(add, &QPushButton::clicked, this, &CKeyCommandPropPage::AddBinding);
    connect(replace, &QPushButton::clicked, this, &CKeyCommandPropPage::ReplaceBinding);
    connect(remove, &QPushButton::clicked, this, &CKeyCommandPropPage::DeleteBinding);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &CKeyCommandPropPage::SortBy);
    connect(m_list, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *row) { ShowBinding(row); });
    Fill();
}

QPushButton *CKeyCommandPropPage::Button(const QString &text) const
{
    return findChild<QPushButton *>(QStringLiteral("Binding") + text);
}

// Each prefix is tried once, in the order of the list, against what is left: "Shift+Alt+F5" loses
// "Shift+", does not match "Ctrl+", loses "Alt+" and gives "F5".
QString CKeyCommandPropPage::BareKeyName(const QString &keyString)
{
    QStringView rest(keyString);
    for (const QString &prefix :
        {QStringLiteral("Shift+"), QStringLiteral("Ctrl+"), QStringLiteral("Alt+")}) {
        if (rest.startsWith(prefix))
            rest = rest.mid(prefix.size());
    }
    return rest.toString();
}

QString CKeyCommandPropPage::CommandsText(const QStringList &commands)
{
    return commands.join(QStringLiteral("  "));
}

bool CKeyCommandPropPage::event(QEvent *event)
{
    // The capture box sets its text before it sends this message, and sending is synchronous, so
    // the text read here is already the new key string.
    if (event->type() == CKeyMapEdit::NotifyMessage()) {
        OnKeyCaptured(m_capture->text());
        return true;
    }
    return QWidget::event(event);
}

void CKeyCommandPropPage::OnKeyCaptured(const QString &keyString)
{
    if (m_replaceKey->isChecked())
        m_key->setText(keyString);
    else
        m_key->setText(m_key->text() + BareKeyName(keyString));
}

void CKeyCommandPropPage::Fill()
{
    CMainFrame *frame = CPropSheet::Frame(this);
    if (!frame)
        return;
    m_store = &frame->Commands().KeyCommands();
    QList<QTreeWidgetItem *> rows;
    for (const QString &key : m_store->Keys()) {
        const CKeyCommandArray *array = m_store->FindKeyArray(key);
        for (int i = 0; i < array->GetSize(); ++i)
            rows.append(NewRow(key, array->GetAt(i)));
    }
    m_list->addTopLevelItems(rows);
    FitColumns();
}

QTreeWidgetItem *CKeyCommandPropPage::NewRow(const QString &key, CKeyCommand *command) const
{
    auto *row
        = new QTreeWidgetItem(QStringList{key, command->Name(), CommandsText(command->Commands())});
    row->setData(0, kKeyRole, key);
    // Stored as a plain number for comparison only; the row neither owns the binding nor keeps it
    // alive.
    row->setData(0, kBindingRole, QVariant::fromValue(quintptr(command)));
    return row;
}

CKeyCommand *CKeyCommandPropPage::BindingOf(const QTreeWidgetItem *row) const
{
    if (!row || !m_store)
        return nullptr;
    const CKeyCommandArray *array = m_store->FindKeyArray(row->data(0, kKeyRole).toString());
    const quintptr wanted = row->data(0, kBindingRole).value<quintptr>();
    for (int i = 0; array && i < array->GetSize(); ++i) {
        // Compares addresses without following the stored one, so a row whose binding was
        // destroyed is not dereferenced.
        if (quintptr(array->GetAt(i)) == wanted)
            return array->GetAt(i);
    }
    return nullptr;
}

void CKeyCommandPropPage::ShowBinding(QTreeWidgetItem *row)
{
    const CKeyCommand *command = BindingOf(row);
    // When the last row goes, or the binding is no longer stored, the fields keep their contents
    // and can still be added as a new binding.
    if (!command)
        return;
    // The key string comes from the row because a CKeyCommand does not know its own.
    m_key->setText(row->data(0, kKeyRole).toString());
    m_name->setText(command->Name());
    m_commands->SetCommands(command->Commands());
}

// The three outputs are filled even when the answer is false, so callers must test it before using
// them. Validity is checked again because the validators guard typing, while captured keys arrive
// through setText.
bool CKeyCommandPropPage::ReadFields(QString &key, QString &name, QStringList &commands) const
{
    key = m_key->text();
    name = m_name->text();
    commands = m_commands->Commands();
    return !key.isEmpty() && !name.isEmpty() && !commands.isEmpty()
        && CKeyCommandManager::IsValidKeyString(key) && CKeyCommandManager::IsValidName(name)
        && std::all_of(commands.cbegin(), commands.cend(), CKeyCommandManager::IsValidCommand);
}

void CKeyCommandPropPage::AddBinding()
{
    QString key, name;
    QStringList commands;
    if (!ReadFields(key, name, commands) || !CPropSheet::Frame(this) || !m_store)
        return;
    // A key string that already has bindings gets another one at the end of its array; from two
    // on, RunKeyString shows the choice menu.
    CKeyCommand *command = m_store->AddKeyCommand(m_store->FindOrAddKeyArray(key), name);
    if (!command)
        return;
    // The commands must be in place before NewRow, which copies them into the row's text.
    command->Commands() = commands;
    m_list->addTopLevelItem(NewRow(key, command));
    qCInfo(lcSheet).noquote() << "binding added" << key << name << commands.join(u',');
}

// Replacing destroys the old binding and makes a new one, as the key string may have changed and
// with it the array. The new binding goes to the end of that array even under the same key:
// replacing A in A, B gives B, A, while its row returns to its old place in the list.
void CKeyCommandPropPage::ReplaceBinding()
{
    QString key, name;
    QStringList commands;
    if (!ReadFields(key, name, commands) || !CPropSheet::Frame(this) || !m_store)
        return;
    QTreeWidgetItem *row = m_list->currentItem();
    CKeyCommand *old = BindingOf(row);
    // Checked before anything is removed, so without a selected, still stored binding the store is
    // unchanged.
    if (!old)
        return;
    const int index = m_list->indexOfTopLevelItem(row);
    m_store->RemoveKeyCommand(m_store->FindKeyArray(row->data(0, kKeyRole).toString()), old);
    // Deleting the current row can make another one current, and ShowBinding then overwrites the
    // fields. The new values were therefore read into locals first, and the index was taken while
    // the row still existed.
    delete row;
    CKeyCommand *command = m_store->AddKeyCommand(m_store->FindOrAddKeyArray(key), name);
    // Not tested for null: ReadFields has already accepted the key string and the name, the two
    // things that could make the store refuse.
    command->Commands() = commands;
    m_list->insertTopLevelItem(index, NewRow(key, command));
    SelectRow(index);
    FitColumns();
}

void CKeyCommandPropPage::DeleteBinding()
{
    if (!CPropSheet::Frame(this) || !m_store)
        return;
    QTreeWidgetItem *row = m_list->currentItem();
    CKeyCommand *command = BindingOf(row);
    if (!command)
        return;
    const int index = m_list->indexOfTopLevelItem(row);
    // The key string is read from the row, so the row must outlive this call.
    m_store->RemoveKeyCommand(m_store->FindKeyArray(row->data(0, kKeyRole).toString()), command);
    delete row;
    // Selects the row that moved up, or the new last one: deleting index 4 of 5 rows selects 3.
    // With no rows left the index is -1, for which SelectRow does nothing.
    SelectRow(qMin(index, m_list->topLevelItemCount() - 1));
    FitColumns();
}

void CKeyCommandPropPage::SelectRow(int index)
{
    QTreeWidgetItem *row = m_list->topLevelItem(index);
    if (!row)
        return;
    m_list->setCurrentItem(row);
    m_list->scrollToItem(row);
}

void CKeyCommandPropPage::FitColumns()
{
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
}

void CKeyCommandPropPage::SortBy(int column)
{
    // m_sortColumn starts at -1, so the first click on column 0 sorts ascending, the second
    // descending, and a click on column 2 starts ascending again.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    const CRedrawSuspended suspended(m_list);
    // Sorts once; automatic sorting is not switched on, so rows added later stay where they are
    // inserted.
    m_list->sortItems(column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}
