#pragma once

#include <QLoggingCategory>
#include <QWidget>

class CMainFrame;

// "kr.sheet" (info): the page shown and each change a page makes to a store.
Q_DECLARE_LOGGING_CATEGORY(lcSheet)
class QLineEdit;
class QListWidget;
class QStackedWidget;

// The settings sheet: a list of page titles at the left and the active page
// beside it, with no OK or Cancel; each page applies by its own rule. The
// frame keeps one for the whole run in the property pane.
class CPropSheet : public QWidget
{
    Q_OBJECT
public:
    // The list is 100 pixels wide unless the owner asks for another width
    // (the property pane asks for 150).
    explicit CPropSheet(QWidget *parent = nullptr, int listWidth = 100);

    // Appends a page under its title; the sheet takes it.
    void AddPage(QWidget *page, const QString &title);
    int PageCount() const;
    QWidget *Page(int index) const;
    int ActivePage() const;
    void SetActivePage(int index);
    QListWidget *NavigationList() const { return m_list; }

    // The five pages of the frame's sheet, in their order.
    void AddFramePages();

    // The main frame, or null after telling the user "MainFrame is not
    // created"; pages read and change the frame only through this.
    static CMainFrame *Frame(QWidget *parent);

    // A box that takes at most nine digits, so its value always fits an int;
    // an empty box counts as 0.
    static QLineEdit *NewDigitBox(const QString &objectName);
    static int DigitValue(const QLineEdit *box);

private:
    void LogPlaces() const;

    QListWidget *m_list;
    QStackedWidget *m_stack;
};
