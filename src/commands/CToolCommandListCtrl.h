#pragma once

#include <QStringList>
#include <QTreeWidget>

class CToolCommandManager;

// The settings sheet's list of the tool commands, row = position in the
// manager. Every edit changes the manager at once and keeps the rows in step.
class CToolCommandListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CToolCommandListCtrl(CToolCommandManager &manager, QWidget *parent = nullptr);

    void FillToolCommands();

    // Each selects and shows the row it made or moved; positions outside the
    // list change nothing (false).
    void AddToolCommand(const QString &name, const QStringList &commands, const QString &iconFile,
        const QString &iconIndex);
    void AddSeparator();
    bool UpdateToolCommand(int position, const QString &name, const QStringList &commands,
        const QString &iconFile, const QString &iconIndex);
    // Selects the row now at the position, or the one before when the last
    // row went.
    bool DeleteToolCommand(int position);
    bool MoveUp(int position);
    bool MoveDown(int position);

    // The selected row, -1 without one.
    int SelectedPosition() const;

    // The "コマンド" column: the names joined by two spaces, empty ones left out.
    static QString CommandsText(const QStringList &commands);

private:
    QTreeWidgetItem *NewRow(int position) const;
    void SelectRow(int position);
    void FitColumns();

    CToolCommandManager &m_manager;
};
