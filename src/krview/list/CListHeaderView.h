#pragma once

#include <QHeaderView>

// The list's column header. Qt measures header sections in a bold font, in
// case a section is drawn highlighted; the list never highlights one, and a
// bold face of a large CJK font costs megabytes of the process for nothing.
class CListHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit CListHeaderView(QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    // Qt draws an ascending sort as a downward arrow; a file list points it
    // up for ascending and down for descending.
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
};
