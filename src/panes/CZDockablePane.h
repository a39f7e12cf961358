#pragma once

#include <QDockWidget>

// The program's dockable-pane base: floats, closes and docks on every side,
// and is named by its pane id so the frame's saved window state finds it
// again. Its client area paints the one-pixel frame the panes share; derived
// panes put their controls into Client() and place them in LayoutClient().
class CZDockablePane : public QDockWidget
{
    Q_OBJECT
public:
    CZDockablePane(int paneId, const QString &title, QWidget *parent = nullptr);

    int PaneId() const { return m_paneId; }
    QWidget *Client() const { return widget(); }

protected:
    // Called after every size change of the client area.
    virtual void LayoutClient() { }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_paneId;
};
