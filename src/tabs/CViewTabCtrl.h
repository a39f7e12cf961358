#pragma once

#include "tabs/CTabCtrlEx.h"

#include <QSet>

class CTabSettings;
class CPluginView;
class CViewCloseButton;

// The folder tab strip of a group tab: the frame's tab settings, the hover
// close button, and the commands that need the view (lock, the view's
// settings menu, favourites).
class CViewTabCtrl : public CTabCtrlEx
{
    Q_OBJECT
public:
    explicit CViewTabCtrl(QWidget *parent = nullptr);

    // Colours, fixed width and row position from the frame's settings.
    void ApplySettings(const CTabSettings &settings);

    // Only views go into this strip: GetView relies on it.
    int InsertView(CPluginView *view, const QString &label, bool activate);
    CPluginView *GetView(int index) const;
    CPluginView *GetActiveView() const { return GetView(GetActiveTab()); }
    bool IsTabLocked(int index) const;

    CViewCloseButton *CloseButton() const { return m_closeButton; }

    static inline const QColor LockColor{255, 0, 0};

Q_SIGNALS:
    void TabLock(int index, bool locked);
    void TabSetting(int index);
    void FavoriteRequested(int index);

protected:
    int ExecuteTabCommand(int index, const QString &command) override;
    void AppendMenuItems(QMenu &menu) override;
    QString CommandForMenuId(int id) const override;
    QString TabToolTip(int index) const override;
    void OnBarMouseMove(const QPoint &pos) override;
    void OnTabsChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the button at the end of the tab, or hides it when the tab is
    // gone or its end is not in view.
    void PlaceCloseButton(int index);
    void HideCloseButton();

    CViewCloseButton *m_closeButton = nullptr;
    QSet<const QObject *> m_views; // identity only
};
