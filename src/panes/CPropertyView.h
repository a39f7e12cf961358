#pragma once

#include "panes/CZDockablePane.h"

#include <QPointer>

// The property pane "プロパティ": hosts the settings sheet, one pixel in from
// the left, right and bottom edges, and passes the focus to it.
class CPropertyView : public CZDockablePane
{
    Q_OBJECT
public:
    static constexpr int Id = 224;

    explicit CPropertyView(QWidget *parent = nullptr);

    // The sheet's widget; the pane takes it as a child and shows it. Until a
    // sheet is set an empty page stands in its place.
    void SetSheet(QWidget *sheet);
    QWidget *Sheet() const { return m_sheet; }

protected:
    void LayoutClient() override;

private:
    QPointer<QWidget> m_sheet;
};
