#pragma once

#include <QWidget>
#include <functional>

class CCommandListEditor;
class CToolCommandListCtrl;
class CZEdit;
class QPushButton;
class QToolButton;

// "ツールバー": the tool commands of the command tool bar, changed at once
// through the tool-command list; "ツールバー更新" rebuilds the bar.
class CToolBarPropPage : public QWidget
{
    Q_OBJECT
public:
    explicit CToolBarPropPage(QWidget *parent = nullptr);

    // The icon dialog, or what a test answers instead: false when cancelled.
    using IconChooser = std::function<bool(QWidget *parent, QString &file, QString &index)>;
    static void SetIconChooser(IconChooser chooser);

    // "アイコン": the dialog's file and index become the current icon (both
    // empty when it was cancelled).
    void ChooseIcon();
    void AddToolCommand();
    void UpdateToolCommand();
    void SetIcon(const QString &file, const QString &index);
    QString IconFile() const { return m_iconFile; }
    QString IconIndex() const { return m_iconIndex; }

    CToolCommandListCtrl *ToolCommandList() const { return m_list; }
    CZEdit *NameField() const { return m_name; }
    QToolButton *IconButton() const { return m_icon; }
    CCommandListEditor *CommandEditor() const { return m_commands; }
    QPushButton *Button(const QString &text) const;

private:
    void ShowToolCommand(int position);
    // The fields, or false when the name or every command is missing.
    bool ReadFields(QString &name, QStringList &commands) const;

    CToolCommandListCtrl *m_list = nullptr;
    CZEdit *m_name;
    QToolButton *m_icon;
    CCommandListEditor *m_commands;
    QString m_iconFile;
    QString m_iconIndex;
};
