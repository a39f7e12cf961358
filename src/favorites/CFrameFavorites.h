#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class CFavoriteManager;
class CFavoriteOpener;
class CFavoriteView;
class CFrameTabs;
class CMainMenu;
class QWidget;

// The frame's side of the favourites: the one store of the run, where its
// records open, the tab operations that feed it ("GroupTab:Favorite",
// "FolderTab:Favorite"), the "お気に入り(&A)" menu's list (ids 40102 to
// 40199, the first 98 top-level records) and the pane that shows it.
class CFrameFavorites : public QObject
{
    Q_OBJECT
public:
    static constexpr int MenuFirst = 40102;
    static constexpr int MenuLast = 40199;

    CFrameFavorites(CFrameTabs *tabs, QWidget *frame);
    ~CFrameFavorites() override;

    CFavoriteManager &Store() const { return *m_store; }
    CFavoriteOpener &Opener() const { return *m_opener; }

    void SetMenu(CMainMenu *menu);
    void SetPane(CFavoriteView *pane);
    // Opens top-level record id − 40102 (mode 1, not by mouse); true for
    // every id of the range, also one past the last record.
    bool OnMenuCommand(int id);
    // At start-up, after the settings are loaded: the pane is filled, then
    // the favourites marked to open at start-up open.
    void ApplySettings();

private:
    void FillPane();

    std::unique_ptr<CFavoriteManager> m_store;
    CFavoriteOpener *m_opener = nullptr;
    QPointer<CFavoriteView> m_pane;
    QPointer<QWidget> m_frame;
    bool m_defaultsOpened = false;
};
