/*
 * Stacks header rows in a splitter and keeps one active row and one active page across them. Pages
 * are found by asking the rows in turn, so no map from page to row has to be kept in step. Changes
 * of row, of a row's current page and of keyboard focus end in NotifyActivePage, which compares
 * with the page reported last and emits only on a difference. Colours are remembered by page here
 * but given to headers by position, so a row whose pages were added or taken needs ApplyColors
 * again.
 */
#include "CGroupTabArea.h"

#include "CGroupTabRow.h"

#include <QApplication>

CGroupTabArea::CGroupTabArea(QWidget *parent) : QSplitter(Qt::Vertical, parent)
{
    setChildrenCollapsible(false);
    // ActiveRow falls back on row 0, so one row has to exist from the start; DropRowIfEmpty keeps
    // the last one alive.
    InsertRow(-1);
    connect(qApp, &QApplication::focusChanged, this, &CGroupTabArea::OnFocusChanged);
}

CGroupTabArea::~CGroupTabArea()
{
    // Children go after this object's own signals are gone; nothing may
    // report into a half-destroyed area.
    disconnect(qApp, nullptr, this, nullptr);
    for (int i = 0; i < count(); ++i)
        Row(i)->disconnect(this);
}

CGroupTabRow *CGroupTabArea::Row(int index) const
{
    return qobject_cast<CGroupTabRow *>(widget(index));
}

int CGroupTabArea::IndexOfRow(const CGroupTabRow *row) const
{
    return row ? indexOf(const_cast<CGroupTabRow *>(row)) : -1;
}

CGroupTabRow *CGroupTabArea::ActiveRow() const
{
    // The pointer turns null when the row is deleted, and the index check turns down a row that
    // has left the splitter but still waits for its deletion.
    if (m_activeRow && IndexOfRow(m_activeRow) >= 0)
        return m_activeRow;
    return Row(0);
}

CGroupTabRow *CGroupTabArea::InsertRow(int index)
{
    auto *row = new CGroupTabRow;
    // Asked before the insert: at index 0 the new row would itself be Row(0) and be its own model.
    if (CGroupTabRow *model = Row(0))
        row->SetHeadersOnTop(model->HeadersOnTop());
    insertWidget(index < 0 ? count() : index, row);
    connect(row, &CGroupTabRow::CurrentPageChanged, this, [this, row] { OnRowPageChanged(row); });
    connect(row, &CGroupTabRow::CloseRequested, this, &CGroupTabArea::CloseRequested);
    connect(row, &CGroupTabRow::Pressed, this, [this, row] { SetActiveRow(row); });
    connect(row, &CGroupTabRow::ContextMenuRequested, this,
        [this, row](int tab, const QPoint &pos) { Q_EMIT HeaderContextMenu(row, tab, pos); });
    // Rows share the height evenly when one is added.
    QList<int> sizes;
    const int total = orientation() == Qt::Vertical ? height() : width();
    // The lower bound keeps a share from becoming 0 while the area has little or no height; 300
    // pixels and three rows give 100 each.
    for (int i = 0; i < count(); ++i)
        sizes.append(qMax(1, total / count()));
    setSizes(sizes);
    return row;
}

void CGroupTabArea::AddPage(QWidget *page, const QString &label, CGroupTabRow *row)
{
    if (!page || Contains(page))
        return;
    // A row that is not in this area counts as none given.
    if (!row || IndexOfRow(row) < 0)
        row = ActiveRow();
    row->InsertPage(-1, page, label);
    ApplyColors(row);
    SetActivePage(page);
}

bool CGroupTabArea::RemovePage(QWidget *page)
{
    CGroupTabRow *row = RowOf(page);
    if (!row)
        return false;
    // The page stays a descendant of the row it left, and a row dropped below is deleted later
    // with its children, so a caller that keeps the page must re-parent it before then.
    row->TakePage(row->IndexOf(page));
    m_colors.removeIf([page](const Colors &c) { return !c.page || c.page == page; });
    ApplyColors(row);
    DropRowIfEmpty(row);
    NotifyActivePage();
    return true;
}

bool CGroupTabArea::MovePage(QWidget *page, CGroupTabRow *target)
{
    CGroupTabRow *source = RowOf(page);
    if (!source || !target || source == target || IndexOfRow(target) < 0)
        return false;
    // The label lives in the header only and is gone after TakePage.
    const QString label = source->Label(source->IndexOf(page));
    source->TakePage(source->IndexOf(page));
    // Inserting re-parents the page into the target, so the source row can go without taking the
    // page along.
    target->InsertPage(-1, page, label);
    ApplyColors(source);
    ApplyColors(target);
    DropRowIfEmpty(source);
    SetActivePage(page);
    Q_EMIT PageMovedToRow(page);
    return true;
}

QList<QWidget *> CGroupTabArea::Pages() const
{
    QList<QWidget *> pages;
    for (int r = 0; r < count(); ++r) {
        for (int i = 0; i < Row(r)->Count(); ++i)
            pages.append(Row(r)->Page(i));
    }
    return pages;
}

CGroupTabRow *CGroupTabArea::RowOf(const QWidget *page) const
{
    if (!page)
        return nullptr;
    for (int r = 0; r < count(); ++r) {
        if (Row(r)->IndexOf(page) >= 0)
            return Row(r);
    }
    return nullptr;
}

QWidget *CGroupTabArea::ActivePage() const
{
    CGroupTabRow *row = ActiveRow();
    return row ? row->CurrentPage() : nullptr;
}

void CGroupTabArea::SetActivePage(QWidget *page)
{
    CGroupTabRow *row = RowOf(page);
    if (!row)
        return;
    // The page is made current before its row is made active. The other way round, the row's
    // former current page would be announced first as the active one.
    row->SetCurrentIndex(row->IndexOf(page));
    SetActiveRow(row);
}

void CGroupTabArea::SetLabel(QWidget *page, const QString &label)
{
    if (CGroupTabRow *row = RowOf(page))
        row->SetLabel(row->IndexOf(page), label);
}

QString CGroupTabArea::Label(const QWidget *page) const
{
    CGroupTabRow *row = RowOf(page);
    return row ? row->Label(row->IndexOf(page)) : QString();
}

void CGroupTabArea::SetHeaderColors(QWidget *page, const QColor &text, const QColor &background)
{
    // Entries of pages that have died are swept out on the way. The new entry is kept even for a
    // page in no row yet; AddPage applies it later.
    m_colors.removeIf([page](const Colors &c) { return !c.page || c.page == page; });
    m_colors.append({page, text, background});
    if (CGroupTabRow *row = RowOf(page))
        ApplyColors(row);
}

void CGroupTabArea::SetAutoColor(bool on)
{
    m_autoColor = on;
    for (int r = 0; r < count(); ++r)
        ApplyColors(Row(r));
}

QColor CGroupTabArea::AutoColorAt(int index)
{
    // Light hues that keep black text readable, in a fixed order.
    static const QColor palette[] = {{166, 202, 240}, {196, 230, 170}, {250, 216, 160},
        {226, 190, 236}, {250, 190, 190}, {180, 230, 226}, {236, 236, 170}, {210, 210, 210}};
    const int n = int(std::size(palette));
    // The second modulo brings negative places into range: 9 gives 1, and -1 gives 7.
    return palette[((index % n) + n) % n];
}

CGroupTabArea::Header CGroupTabArea::HeaderAt(const QPoint &globalPos) const
{
    for (int r = 0; r < count(); ++r) {
        const int index = Row(r)->HeaderAt(globalPos);
        if (index >= 0)
            return {Row(r), index};
    }
    return {};
}

void CGroupTabArea::SetActiveRow(CGroupTabRow *row)
{
    if (row && IndexOfRow(row) >= 0)
        m_activeRow = row;
    NotifyActivePage();
}

void CGroupTabArea::OnRowPageChanged(CGroupTabRow *)
{
    // A press on a header has made its row the active one already.
    NotifyActivePage();
}

void CGroupTabArea::OnFocusChanged(QWidget *, QWidget *now)
{
    // Climbs from the focused widget to the nearest row and stops there, even if that row belongs
    // to another area. With no focus widget the active row stays as it is.
    for (QWidget *w = now; w; w = w->parentWidget()) {
        if (auto *row = qobject_cast<CGroupTabRow *>(w)) {
            if (IndexOfRow(row) >= 0)
                SetActiveRow(row);
            return;
        }
    }
}

void CGroupTabArea::DropRowIfEmpty(CGroupTabRow *row)
{
    if (row->Count() > 0 || count() < 2 || IndexOfRow(row) < 0)
        return;
    const int index = IndexOfRow(row);
    // The row above takes over, or for row 0 the one below it. It is chosen while the old indexes
    // still hold.
    if (m_activeRow == row)
        m_activeRow = Row(index > 0 ? index - 1 : 1);
    // Leaving the parent takes the row out of count() and IndexOfRow at once, while the deferred
    // delete lets calls still running inside the row finish.
    row->disconnect(this);
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
}

void CGroupTabArea::ApplyColors(CGroupTabRow *row)
{
    for (int i = 0; i < row->Count(); ++i) {
        QColor text;
        QColor background;
        if (m_autoColor) {
            text = QColor(Qt::black);
            background = AutoColorAt(i);
        } else {
            // A page without an entry gets two invalid colours, which clear whatever its place had
            // before.
            for (const Colors &c : m_colors) {
                if (c.page == row->Page(i)) {
                    text = c.text;
                    background = c.background;
                }
            }
        }
        row->SetHeaderColors(i, text, background);
    }
}

void CGroupTabArea::NotifyActivePage()
{
    QWidget *page = ActivePage();
    if (page == m_lastActivePage)
        return;
    // Stored before the signal, so a listener that calls back in does not set off the same report
    // again.
    m_lastActivePage = page;
    Q_EMIT ActivePageChanged(page);
}
