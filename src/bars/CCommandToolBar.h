#pragma once

#include <QToolBar>
#include <functional>

class CCommandToolButton;
class CToolCommandManager;

// "ツール バー": a button per tool command; a click runs its command list
// through the main frame.
class CCommandToolBar : public QToolBar
{
    Q_OBJECT
public:
    enum { FirstCommandId = 39001 };

    explicit CCommandToolBar(QWidget *parent = nullptr);

    // Replaces the buttons by the manager's entries: "|" a separator, every
    // other one a button with id 39001 + its position (separators counted).
    void FillCommandToolBar(const CToolCommandManager &manager);
    QList<CCommandToolButton *> Buttons() const;

    // Where clicks run their command lists: the main frame's RunCommandList.
    using Runner = std::function<bool(const QStringList &commands)>;
    void SetRunner(Runner runner) { m_runner = std::move(runner); }
    // A click; without a main frame to run it the message "MainFrame is not
    // created" and nothing else. True when a command reported handled.
    bool RunButton(const CCommandToolButton &button);

private:
    Runner m_runner;
};
