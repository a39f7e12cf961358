/*
 * Turns tab groups into one line of text and builds them from a similar line, so a test can
 * compare or set up a whole arrangement at once. Spaces separate groups, a colon ends the group's
 * name and commas separate tabs.
 */
#include "CTabArrangement.h"

#include "CTabFolders.h"
#include "tabs/CFrameTabs.h"
#include "tabs/CViewTabCtrl.h"
#include "tabs/CViewTabFrame.h"

QString CTabArrangement::Of(const CFrameTabs *tabs)
{
    QStringList groups;
    for (CViewTabFrame *group : tabs->Groups()) {
        QStringList labels;
        const CViewTabCtrl *strip = group->Strip();
        for (int i = 0; i < strip->GetTabsNum(); ++i) {
            const QString label = strip->GetTabLabel(i);
            labels.append(i == strip->GetActiveTab() ? u'[' + label + u']' : label);
        }
        // Two groups may read "*left:a,[b] right:[c]": left is the active group, and b and c are
        // the active tabs.
        groups.append((group == tabs->ActiveGroup() ? QStringLiteral("*") : QString())
            + group->Name() + u':' + labels.join(u','));
    }
    return groups.join(u' ');
}

CViewTabFrame *CTabArrangement::AddGroup(
    CFrameTabs *tabs, const CTabFolders &dir, const QString &name, const QStringList &folders)
{
    CViewTabFrame *group = tabs->CreateGroupTab(name);
    for (const QString &folder : folders)
        tabs->AddFolderTab(group, dir.Item(folder), nullptr, true, QString());
    return group;
}

void CTabArrangement::Setup(CFrameTabs *tabs, const CTabFolders &dir, const QString &setup)
{
    for (const QString &group : setup.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = group.split(u':');
        // Every group needs its colon, or parts[1] is out of range; "left:" makes a group to which
        // no folders are added.
        AddGroup(tabs, dir, parts[0], parts[1].split(u',', Qt::SkipEmptyParts));
    }
}
