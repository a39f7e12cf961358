#pragma once

#include <QDialog>

class CColorPropPage;
class CKRColorSettings;
class QListWidget;
class QPushButton;

// The view's settings sheet "設定": a list of pages on the left (one, "色"),
// the page on the right, and OK, Cancel and Apply. OK and Apply store the
// page into the maps; Cancel keeps what the last Apply stored.
class CKRViewPropSheet : public QDialog
{
    Q_OBJECT

public:
    CKRViewPropSheet(CKRColorSettings &colors, QWidget *owner);

    void SetListWidth(int width);
    int ListWidth() const;
    CColorPropPage *ColorPage() const { return m_colorPage; }
    QPushButton *ApplyButton() const { return m_apply; }

    void accept() override;

private:
    QListWidget *m_pages;
    CColorPropPage *m_colorPage;
    QPushButton *m_apply;
};
