#pragma once

#include <QColor>
#include <QTabBar>

// A tab bar whose labels are plain text ('&' is shown, never a mnemonic),
// with a text and background colour per tab (an invalid colour leaves the
// style's own), an optional fixed tab width and the current label in bold.
class CColorTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit CColorTabBar(QWidget *parent = nullptr);

    int InsertLabel(int index, const QString &label);
    void SetLabel(int index, const QString &label);
    QString Label(int index) const;

    void SetColors(int index, const QColor &text, const QColor &background);
    QColor TextColor(int index) const;
    QColor BackgroundColor(int index) const;

    // 0: every tab as wide as its label needs.
    void SetFixedTabWidth(int width);
    int FixedTabWidth() const { return m_fixedWidth; }
    void SetBoldCurrent(bool bold);
    // Extra room at each label's end (for a button shown over the tab).
    void SetTrailingSpace(int pixels);

    // Headers above the pages (true) or below them.
    void SetOnTop(bool top);

Q_SIGNALS:
    // The tabs were laid out again: a label, the width or the bar's size changed.
    void LayoutChanged();

protected:
    void tabLayoutChange() override;
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_fixedWidth = 0;
    bool m_boldCurrent = false;
    int m_trailing = 0;
    QSize m_laidOutHint; // the hint at the last tab layout
};
