/*
 * Turns the typed text and the chosen method into wildcard patterns and hands them to the active
 * view. The buttons, the Enter key and Clear all end in Search, which records the text in the
 * history, builds the patterns and passes them on with the mode. The combo box's item list is
 * itself the history, so loading, saving and trimming work directly on it. Buttons are found by
 * object name, which is their control id in decimal.
 */
#include "CSearchDlgBar.h"

#include "bars/CSearchEdit.h"
#include "platform/CIniFile.h"
#include "platform/CPopupMenu.h"
#include "platform/CProfile.h"
#include "shellkit/CPluginView.h"
#include "tabs/CFrameTabs.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>

namespace {

const QString kSection = QStringLiteral("Search Bar");

struct MethodEntry
{
    int menuId;
    const char *text;
};
// Indexed by the Method values, so the order must follow that enum: entry 2 is Substring, with
// menu id 40009.
const MethodEntry kMethods[]
    = {{40007, "前方一致"}, {40008, "後方一致"}, {40009, "部分一致"}, {40010, "完全一致"}};

struct ButtonEntry
{
    int id;
    const char *text;
    int width;
    int rightOffset; // its x is the right edge minus this
};
// Measured from the right edge, so the buttons move with it. In a bar 600 wide, button 1028 covers
// x 396 to 434 and button 1029 starts at 436.
const ButtonEntry kButtons[] = {{1038, "検索方法", 83, 85}, {1031, "絞込", 38, 124},
    {1029, "選択", 38, 164}, {1028, "検索", 38, 204}, {1037, "ｸﾘｱ", 28, 234}};

// Keeps a number from the settings or a caller within kMethods, which is indexed by the result: 7
// or -1 becomes 2.
int ValidMethod(int method)
{
    return method >= CSearchDlgBar::Prefix && method <= CSearchDlgBar::Exact
        ? method
        : CSearchDlgBar::Substring;
}

} // namespace

CSearchDlgBar::CSearchDlgBar(CFrameTabs *tabs, QWidget *parent)
    : CDialogBarEx(parent)
    , m_tabs(tabs)
    , m_edit(new CSearchEdit(this))
    , m_combo(new QComboBox(this))
{
    setObjectName(QStringLiteral("SearchBar"));
    m_combo->setObjectName(QStringLiteral("1030"));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // The edit is made without a Qt parent; the combo box takes ownership of it here.
    m_combo->setLineEdit(m_edit);
    // The combo's own completer would append a history entry to what is
    // typed, and Enter would then search for the entry.
    m_combo->setCompleter(nullptr);
    for (const ButtonEntry &entry : kButtons) {
        auto *button = new QPushButton(QString::fromUtf8(entry.text), this);
        // Button() searches by this name, so it must be set before the lookups and connections
        // below.
        button->setObjectName(QString::number(entry.id));
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_methodButton = Button(1038);
    connect(Button(1028), &QPushButton::clicked, this, [this] { Search(NextMatch); });
    connect(Button(1029), &QPushButton::clicked, this, [this] { Search(SelectAll); });
    connect(Button(1031), &QPushButton::clicked, this, [this] { Search(Filter); });
    connect(Button(1037), &QPushButton::clicked, this, &CSearchDlgBar::Clear);
    connect(m_methodButton, &QPushButton::clicked, this, &CSearchDlgBar::ChooseMethod);
    // Puts the method's name on the button, so m_methodButton must be set by now.
    SetSearchMethod(m_method);
}

QPushButton *CSearchDlgBar::Button(int id) const
{
    return findChild<QPushButton *>(QString::number(id), Qt::FindDirectChildrenOnly);
}

int CSearchDlgBar::ContentHeight() const
{
    return m_combo->sizeHint().height() + 2;
}

void CSearchDlgBar::resizeEvent(QResizeEvent *event)
{
    const int right = event->size().width();
    const int height = event->size().height();
    for (const ButtonEntry &entry : kButtons)
        Button(entry.id)->setGeometry(right - entry.rightOffset, 1, entry.width, height - 2);
    // Ends 3 pixels before the leftmost button: at a width of 600 the box spans 2 to 363, and
    // button 1037 starts at 366.
    m_combo->setGeometry(2, 2, right - 237 - 2, height - 2);
    CDialogBarEx::resizeEvent(event);
}

QStringList CSearchDlgBar::BuildPatterns(const QString &text, int method)
{
    QStringList terms;
    QString term;
    for (const QChar c : text) {
        if (c == u':') {
            terms.append(term);
            term.clear();
        } else {
            term += c;
        }
    }
    // An empty term between two colons is kept, one at the end is not: "a:" gives one term, "a::b"
    // three. Only an empty text gives no terms at all, which Search relies on.
    if (!term.isEmpty())
        terms.append(term);
    QStringList patterns;
    patterns.reserve(terms.size());
    const QString star = QStringLiteral("*");
    for (const QString &t : std::as_const(terms)) {
        switch (ValidMethod(method)) {
        case Prefix:
            // With the text "a:b", Prefix gives "a*" and "b*", Suffix "*a" and "*b", Substring
            // "*a*" and "*b*", and Exact "a" and "b".
            patterns.append(t + star);
            break;
        case Suffix:
            patterns.append(star + t);
            break;
        case Substring:
            patterns.append(star + t + star);
            break;
        default:
            patterns.append(t);
            break;
        }
    }
    return patterns;
}

int CSearchDlgBar::MethodOfMenuId(int id)
{
    for (int method = Prefix; method <= Exact; ++method) {
        if (kMethods[method].menuId == id)
            return method;
    }
    return Substring;
}

QString CSearchDlgBar::MethodText(int method)
{
    return QString::fromUtf8(kMethods[ValidMethod(method)].text);
}

void CSearchDlgBar::LoadSettings(const CIniFile &ini)
{
    int useDefault = 1;
    CProfile::ReadInt(
        ini, kSection, QStringLiteral("UseDefaultFilter"), QStringLiteral("1"), useDefault);
    m_useDefaultHistory = useDefault != 0;
    QStringList history;
    CProfile::ReadList(ini, kSection,
        m_useDefaultHistory ? QStringLiteral("DefaultFilter") : QStringLiteral("Filter"), history);
    m_combo->clear();
    for (const QString &entry : std::as_const(history)) {
        if (m_combo->count() >= MaxHistory)
            break;
        // Empty entries and caseless duplicates are dropped, so they don't count towards
        // MaxHistory.
        if (!entry.isEmpty() && m_combo->findText(entry, Qt::MatchFixedString) < 0)
            m_combo->addItem(entry);
    }
    // The first item added to an empty combo box becomes current and shows in the edit field; the
    // bar should start with no text.
    m_combo->setEditText(QString());
    int method = Substring;
    CProfile::ReadInt(ini, kSection, QStringLiteral("SearchMethod"), QStringLiteral("2"), method);
    SetSearchMethod(method);
}

// The history goes to "Filter" even when it was loaded from "DefaultFilter", so a normal save
// leaves the default list alone. The first write that fails stops the rest and gives false.
bool CSearchDlgBar::SaveSettings(CIniFile &ini) const
{
    return CProfile::WriteInt(ini, kSection, QStringLiteral("SearchMethod"), m_method)
        && CProfile::WriteInt(
            ini, kSection, QStringLiteral("UseDefaultFilter"), m_useDefaultHistory ? 1 : 0)
        && CProfile::WriteList(ini, kSection, QStringLiteral("Filter"), History());
}

QStringList CSearchDlgBar::History() const
{
    QStringList history;
    for (int i = 0; i < m_combo->count() && i < MaxHistory; ++i)
        history.append(m_combo->itemText(i));
    return history;
}

void CSearchDlgBar::ClearHistory()
{
    // Clearing the combo box also empties its edit field, so the typed text is kept and put back.
    const QString text = m_combo->currentText();
    m_combo->clear();
    m_combo->setEditText(text);
}

bool CSearchDlgBar::StoreHistoryAsDefault(const QString &iniPath) const
{
    return CProfile::WriteList(kSection, QStringLiteral("DefaultFilter"), History(), iniPath);
}

// A text already in the list keeps its place and its spelling: after "foo", a search for "FOO"
// changes nothing. A new text in a full list of 30 pushes out the bottom entry.
void CSearchDlgBar::AddToHistory(const QString &text)
{
    // Caseless, as the history always compared; the newest on top.
    if (text.isEmpty() || m_combo->findText(text, Qt::MatchFixedString) >= 0)
        return;
    m_combo->insertItem(0, text);
    while (m_combo->count() > MaxHistory)
        m_combo->removeItem(m_combo->count() - 1);
    // Inserting moves the current item; the box keeps what was typed.
    m_combo->setEditText(text);
}

void CSearchDlgBar::Search(int mode)
{
    const QString text = m_combo->currentText();
    AddToHistory(text);
    const QStringList patterns = BuildPatterns(text, m_method);
    // Only the filter may pass on an empty list, as that is how it gets removed; the other modes
    // have nothing to look for.
    if (patterns.isEmpty() && mode != Filter)
        return;
    // The tabs may be gone or have no active view; the text is in the history by then all the
    // same.
    if (CPluginView *view = m_tabs ? m_tabs->ActiveView() : nullptr)
        view->SearchItems(patterns, mode);
}

// Search reads the box again, so the text must be emptied first. The empty text doesn't enter the
// history.
void CSearchDlgBar::Clear()
{
    m_combo->setEditText(QString());
    Search(Filter);
}

void CSearchDlgBar::OnEnterKey(Qt::KeyboardModifiers keys)
{
    // Ctrl before Shift, as the address bar tests them.
    if (keys & Qt::ControlModifier)
        Search(SelectAll);
    else if (keys & Qt::ShiftModifier)
        Search(Filter);
    else
        Search(NextMatch);
}

// Each action carries its menu id as data, which MethodOfMenuId turns back into a method. The
// group makes the checks exclusive, and both it and the actions go with the local menu.
void CSearchDlgBar::ChooseMethod()
{
    QMenu menu(this);
    menu.setTitle(QStringLiteral("検索方法"));
    auto *group = new QActionGroup(&menu);
    for (int method = Prefix; method <= Exact; ++method) {
        QAction *action = menu.addAction(MethodText(method));
        action->setData(kMethods[method].menuId);
        action->setCheckable(true);
        action->setChecked(method == m_method);
        group->addAction(action);
    }
    // Dismissed, the menu changes nothing.
    if (QAction *chosen
        = CPopupMenu::Exec(menu, m_methodButton->mapToGlobal(m_methodButton->rect().bottomLeft())))
        SetSearchMethod(MethodOfMenuId(chosen->data().toInt()));
}

// The one place that changes m_method after construction, so that the value stays valid and the
// button's text agrees with it.
void CSearchDlgBar::SetSearchMethod(int method)
{
    m_method = ValidMethod(method);
    m_methodButton->setText(MethodText(m_method));
}

void CSearchDlgBar::FocusEdit()
{
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}
