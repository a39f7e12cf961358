#pragma once

#include <QPointer>
#include <QWidget>

class CFrameTabs;
class CViewTabCtrl;

// A group tab: one folder tab strip filling the page, and the group's name.
class CViewTabFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CViewTabFrame(CFrameTabs *tabs, QWidget *parent = nullptr);
    ~CViewTabFrame() override;

    CViewTabCtrl *Strip() const { return m_strip; }
    QString Name() const { return m_name; }
    void SetName(const QString &name);

    // The strip's report that its active tab changed (-1: none left).
    void OnTabActivate(int index);
    // Command 57602 ("グループタブを閉じる(&C)").
    void OnCommand(int id);

private:
    CViewTabCtrl *m_strip = nullptr;
    QPointer<CFrameTabs> m_tabs;
    QString m_name;
};
