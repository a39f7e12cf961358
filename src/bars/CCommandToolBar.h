#pragma once

#include <QToolBar>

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

    // A click; without a main frame it says "MainFrame is not created" and
    // runs nothing. True when a command reported handled.
    static bool RunButton(const CCommandToolButton &button);
};
