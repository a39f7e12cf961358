/*
 * Maps exact key strings to arrays of bindings, moves them to and from a CIniFile, and runs the
 * commands bound to a key string. RunKeyString looks up the array, lets a menu choose when it
 * holds several bindings, and passes one list to RunCommandList, which hands each name to the
 * dispatcher. SetDispatcher must come first: without a dispatcher nothing runs and the answer is
 * false. Callers edit through raw pointers into the store, so RemoveAll and RemoveKeyCommand leave
 * pointers to what they destroy dangling.
 */
#include "CKeyCommandManager.h"

#include "commands/ICommandDispatcher.h"
#include "platform/CIniFile.h"
#include "platform/CPopupMenu.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QWidget>

#include <algorithm>

Q_LOGGING_CATEGORY(lcKeyCommands, "kr.keys", QtWarningMsg)

namespace {

QString NameKey(int index)
{
    return QStringLiteral("Name_%1").arg(index);
}

QString CommandKey(int index)
{
    return QStringLiteral("Command_%1").arg(index);
}

// Character codes, as the key file's sections are ordered.
bool CodeLess(const QString &a, const QString &b)
{
    // Compares UTF-16 units whatever the locale, so "F10" sorts before "F5" and "Z" before "a".
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace

CKeyCommandManager::CKeyCommandManager() = default;
CKeyCommandManager::~CKeyCommandManager() = default;

void CKeyCommandManager::SetMenuOwner(QWidget *owner)
{
    m_menuOwner = owner;
}

// For example "a,,b," gives "a", "" and "b", while an empty text gives an empty list, which
// LoadKeyCommands takes as the end of a section.
QStringList CKeyCommandManager::SplitCommands(const QString &value)
{
    QStringList list;
    QString current;
    for (const QChar c : value) {
        if (c == u',') {
            list.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        list.append(current);
    return list;
}

QString CKeyCommandManager::JoinCommands(const QStringList &commands)
{
    QString text;
    for (const QString &command : commands) {
        // Tests the text built so far, not the position: "a", "", "b" gives "a,,b", but "", "a"
        // gives just "a".
        if (!text.isEmpty())
            text.append(u',');
        text.append(command);
    }
    return text;
}

bool CKeyCommandManager::IsValidKeyString(const QString &key)
{
    return !key.isEmpty() && CIniFile::IsValidSectionName(key);
}

bool CKeyCommandManager::IsValidName(const QString &name)
{
    return CIniFile::IsValidValue(name);
}

bool CKeyCommandManager::IsValidCommand(const QString &command)
{
    return CIniFile::IsValidValue(command);
}

// Loading appends, so reading the same file twice doubles every binding unless RemoveAll runs in
// between.
bool CKeyCommandManager::LoadKeyCommands(const QString &path)
{
    CIniFile ini;
    if (!ini.Load(path)) {
        qCWarning(lcKeyCommands).noquote() << "the key file could not be read:" << path;
        return false;
    }
    QStringList seen;
    for (const QString &section : ini.SectionNames()) {
        // A section written twice is read once, as reads find the first.
        if (seen.contains(section))
            continue;
        seen.append(section);
        for (int i = 0;; ++i) {
            const QString name = ini.Value(section, NameKey(i));
            if (name.isEmpty())
                break;
            const QStringList commands = SplitCommands(ini.Value(section, CommandKey(i)));
            if (commands.isEmpty())
                break;
            // The array is made only after a complete name and command pair was read, so a section
            // without one enters nothing in the store.
            CKeyCommandArray *array = FindOrAddKeyArray(section);
            CKeyCommand *binding = array ? AddKeyCommand(array, name) : nullptr;
            if (!binding)
                break;
            binding->Commands() = commands;
        }
    }
    return true;
}

// The whole file is built in memory first, so a binding that cannot be stored ends the save before
// the file at the path is touched.
bool CKeyCommandManager::SaveKeyCommands(const QString &path) const
{
    CIniFile ini;
    bool any = false;
    for (const QString &key : Keys()) {
        const CKeyCommandArray *array = FindKeyArray(key);
        // Counts written bindings apart from j, because loading stops at the first gap. If the
        // second of three has no commands, the others become Name_0 and Name_1; numbering by j
        // would give Name_2, which would not be read back.
        int index = 0;
        for (int j = 0; j < array->GetSize(); ++j) {
            const CKeyCommand *binding = array->GetAt(j);
            const QString commands = JoinCommands(binding->Commands());
            if (binding->Name().isEmpty() || commands.isEmpty())
                continue;
            const bool valid = IsValidKeyString(key) && IsValidName(binding->Name())
                && std::all_of(binding->Commands().cbegin(), binding->Commands().cend(),
                    &CKeyCommandManager::IsValidCommand);
            if (!valid || !ini.SetValue(key, NameKey(index), binding->Name())
                || !ini.SetValue(key, CommandKey(index), commands)) {
                qCWarning(lcKeyCommands).noquote()
                    << "a binding of" << key << "cannot be stored; the key file was not written";
                return false;
            }
            ++index;
            any = true;
        }
    }
    if (!any) {
        // An empty store leaves no file.
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            qCWarning(lcKeyCommands).noquote() << "the key file could not be removed:" << path;
            return false;
        }
        return true;
    }
    if (!ini.SaveAs(path)) {
        qCWarning(lcKeyCommands).noquote() << "the key file could not be written:" << path;
        return false;
    }
    return true;
}

CKeyCommandArray *CKeyCommandManager::FindOrAddKeyArray(const QString &key)
{
    if (CKeyCommandArray *array = FindKeyArray(key))
        return array;
    if (!IsValidKeyString(key))
        return nullptr;
    auto array = std::make_unique<CKeyCommandArray>(key);
    CKeyCommandArray *raw = array.get();
    // The map holds pointers, so a later rehash does not move the array and the returned address
    // stays good until RemoveAll or the store's end.
    m_arrays.emplace(key, std::move(array));
    return raw;
}

CKeyCommandArray *CKeyCommandManager::FindKeyArray(const QString &key) const
{
    const auto it = m_arrays.find(key);
    return it == m_arrays.end() ? nullptr : it->second.get();
}

CKeyCommand *CKeyCommandManager::AddKeyCommand(CKeyCommandArray *array, const QString &name)
{
    // Accepting a null array lets callers pass the result of FindOrAddKeyArray straight in and
    // test once.
    if (!array || !IsValidName(name))
        return nullptr;
    return array->Add(std::make_unique<CKeyCommand>(name));
}

bool CKeyCommandManager::RemoveKeyCommand(CKeyCommandArray *array, CKeyCommand *command)
{
    return array && array->Remove(command);
}

QStringList CKeyCommandManager::Keys() const
{
    QStringList keys;
    keys.reserve(qsizetype(m_arrays.size()));
    for (const auto &[key, array] : m_arrays)
        keys.append(key);
    // The hash map has no order of its own; sorting keeps the saved sections and the page's rows
    // the same from run to run.
    std::sort(keys.begin(), keys.end(), CodeLess);
    return keys;
}

void CKeyCommandManager::RemoveAll()
{
    m_arrays.clear();
}

bool CKeyCommandManager::IsBound(const QString &key) const
{
    // A missing array and an empty one both count as unbound, since removing the last binding
    // leaves its array in the map.
    const CKeyCommandArray *array = FindKeyArray(key);
    return array && !array->IsEmpty();
}

QString CKeyCommandManager::BindingLabel(const QString &key) const
{
    const CKeyCommandArray *array = FindKeyArray(key);
    if (!array || array->IsEmpty())
        return QString();
    return array->GetSize() == 1 ? array->GetAt(0)->Name() : QStringLiteral("...");
}

bool CKeyCommandManager::RunKeyString(const QString &key)
{
    const CKeyCommandArray *array = FindKeyArray(key);
    if (!array || array->IsEmpty())
        return false;
    if (array->GetSize() == 1)
        return RunCommandList(array->GetAt(0)->Commands());
    // Copied first: the menu's loop may let the settings sheet or a command
    // change the store before the choice comes back.
    QList<QStringList> lists;
    QMenu menu(m_menuOwner);
    for (int i = 0; i < array->GetSize(); ++i) {
        QString label = array->GetAt(i)->Name();
        // A single "&" in a menu text marks a shortcut letter; doubled, it is shown as written.
        label.replace(u'&', QStringLiteral("&&"));
        // Ids start at 1 so that 0 can mean that nothing was chosen. The second entry has id 2 and
        // runs lists[1].
        menu.addAction(label)->setData(i + 1);
        lists.append(array->GetAt(i)->Commands());
    }
    QPoint centre = QCursor::pos();
    // The QPointer turns null when the owner is destroyed; the menu then opens at the mouse
    // position.
    if (m_menuOwner) {
        centre = m_menuOwner->mapToGlobal(m_menuOwner->rect().center());
        QCursor::setPos(centre);
    }
    // For whoever watches the program from outside.
    qCInfo(lcKeyCommands).noquote() << "choice menu" << key << lists.size();
    const QAction *chosen = CPopupMenu::Exec(menu, centre);
    const int id = chosen ? chosen->data().toInt() : 0;
    if (id < 1 || id > lists.size())
        return false;
    return RunCommandList(lists[id - 1]);
}

bool CKeyCommandManager::RunCommandList(const QStringList &commands)
{
    // A copy: a command may change the list it came from.
    const QStringList list = commands;
    // Held locally like the list, so the loop reads no member after a command has destroyed the
    // store.
    ICommandDispatcher *dispatcher = m_dispatcher;
    bool handled = false;
    for (const QString &command : list) {
        // No early exit: a command that answers 0 does not stop the ones after it.
        if (dispatcher && dispatcher->DispatchCommand(command) != 0)
            handled = true;
    }
    return handled;
}
