#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class CColorTabBar;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// One row of group tabs: a header bar over (or under) a stack of pages, a
// close button on the current header only and a button listing the row's
// pages. It knows nothing about what the pages show.
class CGroupTabRow : public QWidget
{
    Q_OBJECT
public:
    explicit CGroupTabRow(QWidget *parent = nullptr);

    int Count() const { return int(m_pages.size()); }
    QWidget *Page(int index) const;
    int IndexOf(const QWidget *page) const;
    int CurrentIndex() const;
    QWidget *CurrentPage() const { return Page(CurrentIndex()); }
    void SetCurrentIndex(int index);

    // Takes the page into the row's stack (it becomes the row's child).
    void InsertPage(int index, QWidget *page, const QString &label);
    // Removes the header at once; the page stays alive, hidden, still a
    // child of the row until someone re-parents or deletes it.
    QWidget *TakePage(int index);

    void SetLabel(int index, const QString &label);
    QString Label(int index) const;
    void SetHeaderColors(int index, const QColor &text, const QColor &background);
    QColor HeaderTextColor(int index) const;
    QColor HeaderBackgroundColor(int index) const;

    void SetHeadersOnTop(bool top);
    bool HeadersOnTop() const { return m_onTop; }

    // The header under a point in screen coordinates, or -1.
    int HeaderAt(const QPoint &globalPos) const;
    QRect HeaderRect(int index) const; // screen coordinates
    CColorTabBar *TabBar() const { return m_bar; }
    QToolButton *DocumentsButton() const { return m_documents; }

Q_SIGNALS:
    void CurrentPageChanged(QWidget *page);
    void CloseRequested(QWidget *page);
    void ContextMenuRequested(int index, const QPoint &globalPos);
    // The user pressed on the row's headers.
    void Pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnCurrentChanged(int index);
    void OnTabMoved(int from, int to);
    void UpdateCloseButtons();
    void FillDocumentsMenu();

    CColorTabBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_header = nullptr;
    QToolButton *m_documents = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<QWidget *> m_pages; // in header order
    QPointer<QWidget> m_lastCurrent;
    bool m_onTop = true;
    bool m_rightDown = false;
};
