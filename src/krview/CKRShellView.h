#pragma once

#include "platform/CKeyTranslator.h"
#include "shellkit/CPluginView.h"

#include <QEvent>
#include <QPair>
#include <QStringList>
#include <QTimer>

class CKRFolderListCtrl;
class CKRFolderTreeCtrl;
class CZSplitterWnd;

// The view KRView makes for every folder tab: the folder tree beside the
// file list, kept on one folder, with a back and forward history of parsing
// names and the folder's view settings applied whenever it shows a folder.
class CKRShellView : public CPluginView
{
public:
    CKRShellView();
    ~CKRShellView() override;

    bool Create(QWidget *parent) override;

    int GetViewKind() override { return 0; }
    CItemIdList SetFolder(const CItemIdList &folder) override;
    CItemIdList GetFolder() override { return m_folder; }
    int InitializeView() override;
    int BrowseFolder(const CItemIdList &folder) override;
    int ShowSettingMenu() override;
    void ActivateView() override;
    void DeactivateView() override;
    int ExecuteCommand(const QString &command) override;
    int SearchItems(const QStringList &patterns, int mode) override;
    virtual int RunViewCommand(const QString &command);

    // "View:" command -> the list's or the view's command, in map order.
    static const QList<QPair<QString, QString>> &CommandMap();
    static QString MapCommand(const QString &command);

    // Shows another folder in tree and list; 0 when it is the one shown.
    int ChangeFolder(const CItemIdList &folder, bool pushHistory);
    void HistoryBack();
    void HistoryForward();
    const QStringList &History() const { return m_history; }
    int HistoryPosition() const { return m_historyPosition; }
    // Into the folder's own setting, or the default one.
    void SaveViewSetting(bool asDefault);

    bool IsActive() const { return m_active; }
    CKRFolderListCtrl *List() const { return m_list; }
    CKRFolderTreeCtrl *Tree() const { return m_tree; }
    CZSplitterWnd *Splitter() const { return m_splitter; }

    // The tree's selection message (wParam: the folder's CItemIdList).
    static QEvent::Type TreeChangedMessage();

    // A tree selection not yet followed by the list (it is followed on the
    // next turn of the event loop): tests wait for it before checking that
    // nothing else followed.
    bool HasPendingNavigationForTest() const { return m_treeTimer.isActive(); }

protected:
    // The list of this view; tests put a recording one in.
    virtual CKRFolderListCtrl *CreateList(QWidget *parent);
    bool event(QEvent *e) override;

private:
    void ApplyFolderSetting();
    void ApplyColors();
    void PushHistory();
    void MoveInHistory(int step);
    void SortList();
    void InitializeTree();
    bool SelectInTree(const CItemIdList &folder);
    void OnTreeSelectionChanged(const CItemIdList &folder);
    void OnTreeTimer();
    void OnListChanged(const CItemIdList &folder);
    bool OnViewKey(const CKeyTranslator::Key &key);
    void SetNotifyTargets(bool on);

    CZSplitterWnd *m_splitter = nullptr;
    CKRFolderTreeCtrl *m_tree = nullptr;
    CKRFolderListCtrl *m_list = nullptr;
    CItemIdList m_folder;
    bool m_hasFolder = false;
    bool m_initialized = false;
    bool m_active = false;
    bool m_savedListAutoRefresh = true;
    bool m_savedTreeAutoRefresh = true;
    QStringList m_history;
    int m_historyPosition = 0;
    QTimer m_treeTimer;
};
