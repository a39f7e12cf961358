#pragma once

#include <QWidget>

class CCommandListEditor;
class CKeyCommand;
class CKeyCommandManager;
class CKeyMapEdit;
class CZEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "ショートカットキー": every key and gesture binding of the frame's store,
// one row each. "追加", "更新" and "削除" change the store at once. Rows
// know their binding by item data (key string and binding), so sorting by a
// header click never mixes them up.
class CKeyCommandPropPage : public QWidget
{
    Q_OBJECT
public:
    explicit CKeyCommandPropPage(QWidget *parent = nullptr);

    // What a captured key string adds to the key field when the check box is
    // clear: the key name without its leading "Shift+", "Ctrl+" and "Alt+"
    // ("Ctrl++" gives "+", Ctrl alone nothing).
    static QString BareKeyName(const QString &keyString);
    // The "コマンド" column: the commands joined by two spaces.
    static QString CommandsText(const QStringList &commands);

    void AddBinding();
    void ReplaceBinding();
    void DeleteBinding();
    // A header click: a new column ascending, the same one again reversed.
    void SortBy(int column);
    // What a key captured by the capture box does to the key field.
    void OnKeyCaptured(const QString &keyString);

    // The binding a row stands for, or null when it is no longer stored.
    CKeyCommand *BindingOf(const QTreeWidgetItem *row) const;

    QTreeWidget *BindingList() const { return m_list; }
    QLineEdit *KeyField() const { return m_key; }
    QCheckBox *ReplaceKey() const { return m_replaceKey; }
    CKeyMapEdit *CaptureBox() const { return m_capture; }
    CZEdit *NameField() const { return m_name; }
    CCommandListEditor *CommandEditor() const { return m_commands; }
    QPushButton *Button(const QString &text) const;

protected:
    bool event(QEvent *event) override;

private:
    void Fill();
    QTreeWidgetItem *NewRow(const QString &key, CKeyCommand *command) const;
    void ShowBinding(QTreeWidgetItem *row);
    void SelectRow(int index);
    void FitColumns();
    // The fields as a binding, or false when one is missing.
    bool ReadFields(QString &key, QString &name, QStringList &commands) const;

    CKeyCommandManager *m_store = nullptr;
    QTreeWidget *m_list;
    QLineEdit *m_key;
    QCheckBox *m_replaceKey;
    CKeyMapEdit *m_capture;
    CZEdit *m_name;
    CCommandListEditor *m_commands;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
