/*
 * Builds the two kinds of bar button: one showing an item's name, icon and paths, and one with no
 * item that marks the drop place.
 */
#include "CItemBarButton.h"

#include "platform/Tr.h"
#include "shellkit/core/CShellItem.h"
#include "shellkit/core/CShellNamespace.h"
#include "shellkit/core/CSystemImageList.h"
#include "shellkit/core/ShellDefs.h"

#include <QTextDocument>

CItemBarButton::CItemBarButton(const CItemIdList &item, QObject *parent)
    : QAction(parent), m_item(item)
{
    setText(CShellNamespace::DisplayName(item, SHGDN_NORMAL).replace(u'&', QStringLiteral("&&")));
    // Tool buttons show the icon text; left unset, Qt derives it from the text by stripping
    // ampersand markers and "...".
    setIconText(text());
    CShellItem snap;
    // Without a snapshot the button keeps its name and tip but has no icon.
    if (CShellNamespace::Snapshot(item, &snap)) {
        CSystemImageList &images = CSystemImageList::Instance();
        setIcon(images.Icon(images.IndexOfItem(item, snap)));
    }
    // Plain text: a path must not be taken for markup.
    setToolTip(Qt::convertFromPlainText(CShellNamespace::DisplayName(item, SHGDN_FORADDRESSBAR)
            + u'\n' + CShellNamespace::ParsingName(item) + QStringLiteral("\n\n")
            + Tr("右クリックメニュー"),
        Qt::WhiteSpacePre));
}

CItemBarButton::CItemBarButton(QObject *parent) : QAction(parent)
{
    // The item stays unset, which is what makes IsAddButton() true.
    setText(Tr("追加"));
    setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
}
