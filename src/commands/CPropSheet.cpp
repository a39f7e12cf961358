/*
 * Pairs a list of titles with a stack of pages, so that choosing a row shows the page of the same
 * index. AddPage appends to both, and the indexes taken or returned here rely on that match. Page
 * changes go through the list, whose currentRowChanged moves the stack. The static helpers give
 * pages the main frame and digit-only boxes.
 */
#include "CPropSheet.h"

#include "app/CMainFrame.h"
#include "commands/CBarPropPage.h"
#include "commands/CBasicPropPage.h"
#include "commands/CKeyCommandPropPage.h"
#include "commands/CMouseGesturePropPage.h"
#include "commands/CToolBarPropPage.h"
#include "platform/CMessageBox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

// Info output stays off unless a logging rule enables it, as the default level is warnings.
Q_LOGGING_CATEGORY(lcSheet, "kr.sheet", QtWarningMsg)

CPropSheet::CPropSheet(QWidget *parent, int listWidth)
    : QWidget(parent), m_list(new QListWidget(this)), m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("PropSheet"));
    m_list->setObjectName(QStringLiteral("PropSheetList"));
    m_list->setFixedWidth(listWidth);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    layout->addWidget(m_stack, 1);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_stack->setCurrentIndex(row);
        if (QListWidgetItem *item = m_list->item(row))
            qCInfo(lcSheet).noquote() << "sheet page" << item->text();
        // Where the page's named controls lie, once it is laid out.
        if (lcSheet().isInfoEnabled())
            QTimer::singleShot(0, this, &CPropSheet::LogPlaces);
    });
}

// Positions are centres relative to the window, and children that are unnamed or not visible are
// left out.
void CPropSheet::LogPlaces() const
{
    const QWidget *page = Page(m_stack->currentIndex());
    if (!page)
        return;
    for (const QWidget *child : page->findChildren<QWidget *>()) {
        if (child->objectName().isEmpty() || !child->isVisible())
            continue;
        const QPoint centre = child->mapTo(child->window(), child->rect().center());
        qCInfo(lcSheet).noquote().nospace()
            << "sheet control " << child->objectName() << ' ' << centre.x() << ' ' << centre.y();
    }
}

void CPropSheet::AddPage(QWidget *page, const QString &title)
{
    // A pane narrower than a page scrolls it rather than squeezing the view.
    auto *scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(page);
    // The stack gets its page before the list gets the row, because selecting the first row below
    // switches the stack at once.
    m_stack->addWidget(scroller);
    m_list->addItem(title);
    if (m_list->currentRow() < 0)
        m_list->setCurrentRow(0);
}

int CPropSheet::PageCount() const
{
    return m_stack->count();
}

QWidget *CPropSheet::Page(int index) const
{
    const auto *scroller = qobject_cast<QScrollArea *>(m_stack->widget(index));
    // Unwraps the scroller from AddPage; an index without a page makes the cast yield null, and so
    // does this.
    return scroller ? scroller->widget() : nullptr;
}

int CPropSheet::ActivePage() const
{
    return m_stack->currentIndex();
}

void CPropSheet::SetActivePage(int index)
{
    m_list->setCurrentRow(index);
}

void CPropSheet::AddFramePages()
{
    // The gesture and tool bar pages ask for the frame in their constructors, so it has to exist
    // before this runs or they come up without its data.
    AddPage(new CBasicPropPage, QStringLiteral("基本設定"));
    AddPage(new CKeyCommandPropPage, QStringLiteral("ショートカットキー"));
    AddPage(new CToolBarPropPage, QStringLiteral("ツールバー"));
    AddPage(new CMouseGesturePropPage, QStringLiteral("マウスジェスチャ"));
    AddPage(new CBarPropPage, QStringLiteral("各種バー"));
}

CMainFrame *CPropSheet::Frame(QWidget *parent)
{
    CMainFrame *frame = CMainFrame::Instance();
    if (!frame)
        CMessageBox::Show(parent, QStringLiteral("MainFrame is not created"), QMessageBox::Ok);
    return frame;
}

QLineEdit *CPropSheet::NewDigitBox(const QString &objectName)
{
    auto *box = new QLineEdit;
    box->setObjectName(objectName);
    // Nine digits reach at most 999999999, below the int limit of 2147483647.
    box->setMaxLength(9);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), box));
    return box;
}

int CPropSheet::DigitValue(const QLineEdit *box)
{
    return box->text().toInt();
}
