#pragma once

#include <QSplitter>

// Two panes side by side (or stacked) whose first pane can be hidden and
// shown again at the width it had. The ideal and minimum sizes are kept
// here rather than read from the splitter: a hidden pane reads 0, and sizes
// set before the first show are rescaled by the layout.
class CZSplitterWnd : public QSplitter
{
    Q_OBJECT
public:
    enum PaneOrientation { SideBySide = 0, Stacked = 1 };

    explicit CZSplitterWnd(QWidget *parent = nullptr, int orientation = SideBySide);

    int PaneOrientation() const { return m_orientation; }
    void SetPaneInfo(int pane, int ideal, int minimum);
    int IdealSize(int pane) const;
    int MinimumSize(int pane) const;

    // Gives both panes the stored sizes.
    void ApplyPaneSizes();
    // Takes the panes' current sizes as the stored ones; nothing while a pane
    // is hidden or before the splitter has been laid out.
    void ReadPaneSizes();
    // Hides the first pane, or shows it again when it is the hidden one.
    void ToggleFirstPane();
    bool IsFirstPaneHidden() const { return m_hiddenPane == 0; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int Extent() const;

    int m_hiddenPane = -1;
    int m_orientation = SideBySide;
    int m_ideal[2] = {100, 100};
    int m_minimum[2] = {10, 10};
    bool m_applyOnResize = true;
};
