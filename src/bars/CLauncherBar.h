#pragma once

#include "bars/CItemBar.h"

#include <chrono>
#include <functional>
#include <memory>

class CJobChannel;

// "ランチャー バー": programs and documents from "Launcher Bar"/"Launcher";
// a click starts one, files dropped on a button become its arguments,
// non-folders dropped on "追加" join. The favourites pane shows a copy that
// is not editable: no separator, no "追加", no menu, never saved.
class CLauncherBar : public CItemBar
{
    Q_OBJECT
public:
    enum { Id = 59406 };

    explicit CLauncherBar(bool editable, QWidget *parent = nullptr);
    ~CLauncherBar() override;

    // Starts the item with the items as arguments, without a shell: folders
    // and links to folders are not started, a dangling link stops. What the
    // item is gets decided on a worker (it may lie on a mount that does not
    // answer), the start follows on the UI thread; a failed start is
    // reported, and so is an answer that does not come in time. While one
    // launch of any launcher bar waits, further ones are dropped.
    void Launch(const CItemIdList &item, const QList<CItemIdList> &arguments = {});
    static bool IsLaunchPending();

    // Test seams: the hook runs on the worker before the checks (a test can
    // hold it there); the timeout is how long the answer is waited for (zero
    // restores the default).
    static void SetCheckHookForTest(std::function<void(const CItemIdList &item)> hook);
    static void SetAnswerTimeoutForTest(std::chrono::milliseconds timeout);

Q_SIGNALS:
    // A launch has ended: something was started, or not (nothing to start,
    // a failure or no answer, each already told).
    void LaunchEnded(bool started);

protected:
    QString AddTip() const override;
    void OnItemClicked(const CItemIdList &item) override;
    bool AcceptsDrag(const QList<CItemIdList> &items) const override;
    void OnDrop(CItemBarButton *target, const QList<CItemIdList> &items) override;
    bool &ClickGuard() const override;
    void customEvent(QEvent *event) override;

private:
    // Tells why the pending item did not start, then ends its launch.
    void Fail(const QString &why);
    // Lets the next launch in.
    void EndLaunch(bool started);

    std::shared_ptr<CJobChannel> m_channel;
    CItemIdList m_item; // the pending launch's item, for its messages
    quint64 m_serial = 0;
};
