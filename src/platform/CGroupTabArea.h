#pragma once

#include <QColor>
#include <QPointer>
#include <QSplitter>

class CGroupTabRow;

// Rows of group tabs one above the other. One row is the active row; its
// current page is the active page. Pages move between rows; a row that
// loses its last page goes away unless it is the only one.
class CGroupTabArea : public QSplitter
{
    Q_OBJECT
public:
    explicit CGroupTabArea(QWidget *parent = nullptr);
    ~CGroupTabArea() override;

    int RowCount() const { return count(); }
    CGroupTabRow *Row(int index) const;
    int IndexOfRow(const CGroupTabRow *row) const;
    CGroupTabRow *ActiveRow() const;
    // A new, empty row at index (the end for -1).
    CGroupTabRow *InsertRow(int index);

    // Appends the page to a row (the active one for null) and activates it.
    void AddPage(QWidget *page, const QString &label, CGroupTabRow *row = nullptr);
    // Takes the page's header out of its row at once; the page is not
    // deleted. False when the page is not in any row.
    bool RemovePage(QWidget *page);
    // Moves the page to the end of another row and activates it there.
    bool MovePage(QWidget *page, CGroupTabRow *target);

    QList<QWidget *> Pages() const;
    bool Contains(const QWidget *page) const { return RowOf(page) != nullptr; }
    CGroupTabRow *RowOf(const QWidget *page) const;
    QWidget *ActivePage() const;
    void SetActivePage(QWidget *page);

    void SetLabel(QWidget *page, const QString &label);
    QString Label(const QWidget *page) const;

    // Colours one header keeps wherever it goes; invalid: the style's own.
    void SetHeaderColors(QWidget *page, const QColor &text, const QColor &background);
    // Automatic colours replace the header colours with a palette by place.
    void SetAutoColor(bool on);
    bool AutoColor() const { return m_autoColor; }
    static QColor AutoColorAt(int index);

    // The row and header under a point in screen coordinates.
    struct Header
    {
        CGroupTabRow *row = nullptr;
        int index = -1;
    };
    Header HeaderAt(const QPoint &globalPos) const;

Q_SIGNALS:
    void ActivePageChanged(QWidget *page);
    void PageMovedToRow(QWidget *page);
    void CloseRequested(QWidget *page);
    void HeaderContextMenu(CGroupTabRow *row, int index, const QPoint &globalPos);

private:
    void SetActiveRow(CGroupTabRow *row);
    void OnRowPageChanged(CGroupTabRow *row);
    void OnFocusChanged(QWidget *old, QWidget *now);
    void DropRowIfEmpty(CGroupTabRow *row);
    void ApplyColors(CGroupTabRow *row);
    void NotifyActivePage();

    struct Colors
    {
        QPointer<QWidget> page;
        QColor text;
        QColor background;
    };
    QList<Colors> m_colors;
    QPointer<CGroupTabRow> m_activeRow;
    QPointer<QWidget> m_lastActivePage;
    bool m_autoColor = false;
};
