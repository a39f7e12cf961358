#pragma once

#include "shellkit/core/CItemIdList.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class CTabSettings;
#include "platform/CGroupTabArea.h"
class CGroupTabRow;
class CPluginView;
class CViewFactory;
class CViewPlugin;
class CViewTabCtrl;
class CViewTabFrame;
#include <QRubberBand>
class QWidget;

// The frame's group tabs and the operations every part of the program uses
// to open a folder. Owns the rows widget until the frame takes it as its
// central widget.
class CFrameTabs : public QObject
{
    Q_OBJECT
public:
    CFrameTabs(CViewFactory *factory, const CTabSettings *settings, QObject *parent = nullptr);
    ~CFrameTabs() override;

    CGroupTabArea *Area() const { return m_area; }
    // Destroys every group tab and view now; nothing switches on the way.
    void Shutdown();
    bool IsShuttingDown() const { return m_shuttingDown; }

    // An empty group tab, active; the name is its label and title.
    CViewTabFrame *CreateGroupTab(const QString &name = QString());
    // The group tab other parts open into: always a new one.
    CViewTabFrame *GroupToOpenInto(const QString &name) { return CreateGroupTab(name); }
    // A view for the item in a new folder tab at the strip's end; null when
    // no view could be made. An empty tab name means the item's name.
    CPluginView *AddFolderTab(CViewTabFrame *group, const CItemIdList &item, CViewPlugin *plugin,
        bool activate, const QString &tabName);
    // 1 when a folder tab was opened; 0 for items that are no folder, that
    // cannot be reached, or when no view could be made.
    int OpenFolder(const CItemIdList &item, const QString &tabName, bool activate, bool newGroup,
        CViewPlugin *plugin = nullptr);
    int OpenWithOptions(QWidget *owner, const CItemIdList &item, const QString &tabName,
        bool activate, bool newGroup, bool choosePlugin);
    // Shift: a new active group tab (with Ctrl a background tab instead);
    // Ctrl or force: an active tab in the active group; else 0 at once. Alt
    // first asks for the plug-in. The keys are the ones held now.
    int OpenByModifierKeys(
        const QString &tabName, const CItemIdList &item, QWidget *owner, bool force);
    int OpenByModifierKeys(const QString &tabName, const CItemIdList &item, QWidget *owner,
        bool force, Qt::KeyboardModifiers keys);
    int ShowInCurrentTab(const CItemIdList &item);
    CPluginView *AddView(const CItemIdList &item, bool activate);

    CViewTabFrame *ActiveGroup() const;
    CViewTabCtrl *ActiveStrip() const;
    CPluginView *ActiveView() const;
    QList<CViewTabFrame *> Groups() const;
    CViewTabFrame *GroupOf(const QWidget *page) const;

    // 1 when the command is a group command; 0 otherwise and for index -1.
    int ExecuteGroupCommand(const QString &command, int index, CGroupTabRow *row);
    // On the active group tab, and on the active folder tab strip.
    int ExecuteGroupCommand(const QString &command);
    int ExecuteFolderTabCommand(const QString &command);
    // The group commands of the command catalogue, in its order.
    static QStringList GroupCommandNames();

    // Takes the header out at once and destroys the group later; harmless
    // for a group that is already closing.
    void CloseGroup(CViewTabFrame *group);
    void ActivateGroup(CViewTabFrame *group);
    // A folder tab's view, label and background go to the end of another
    // strip; the view is re-parented, never destroyed.
    bool MoveFolderTab(CViewTabCtrl *from, int index, CViewTabCtrl *to, bool activate);

    // While a folder tab is dragged out, and at its drop (screen points).
    void ShowDropFeedback(const QPoint &globalPos);
    void DropFolderTab(CViewTabCtrl *source, const QPoint &globalPos);
    QRubberBand *DropFeedback() const { return m_dropFeedback; }

    // Colours and row position of the group headers, for every row.
    void ApplyGroupSettings();
    // After the settings changed: group headers and every strip.
    void ReapplySettings();

    struct FavoriteEntry
    {
        QString name;
        QString path;
    };
    // Receives favourites to add: a folder tab (group false, one entry) or a
    // group tab (its name and its tabs in order). Nothing happens without it.
    using FavoriteSink
        = std::function<void(const QString &name, const QList<FavoriteEntry> &entries, bool group)>;
    void SetFavoriteSink(FavoriteSink sink) { m_favoriteSink = std::move(sink); }
    void AddFolderTabToFavorites(CViewTabFrame *group, int index);
    void AddGroupToFavorites(CViewTabFrame *group);

    void OnActiveViewChanged(CViewTabFrame *group);

    // The frame's own open-folder entry, which the variants above go
    // through when set (it ends in OpenFolder).
    using OpenEntry = std::function<int(const CItemIdList &item, const QString &tabName,
        bool activate, bool newGroup, CViewPlugin *plugin)>;
    void SetOpenEntry(OpenEntry entry) { m_openEntry = std::move(entry); }

Q_SIGNALS:
    // The active folder (the frame's title) may have changed.
    void ActiveFolderChanged();

private:
    void ShowGroupMenu(CGroupTabRow *row, int index, const QPoint &globalPos);
    void ApplyHeaderSettings(CViewTabFrame *group);
    void HideDropFeedback();

    CViewFactory *m_factory = nullptr;
    const CTabSettings *m_settings = nullptr;
    QPointer<CGroupTabArea> m_area;
    QPointer<QRubberBand> m_dropFeedback;
    FavoriteSink m_favoriteSink;
    OpenEntry m_openEntry;
    bool m_shuttingDown = false;
};
