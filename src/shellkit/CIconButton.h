#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>

// A button that is only an icon, stretched to the button over an optional
// solid background; it shows inverted while the mouse rests on it and the
// icon moves one pixel right and down while it is pressed.
class CIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CIconButton(QWidget *parent = nullptr);

    void SetIcon(const QIcon &icon);
    QIcon GetIcon() const { return m_icon; }
    // An invalid colour: no background, the parent shows through.
    void SetBackgroundColor(const QColor &color);
    QColor GetBackgroundColor() const { return m_backgroundColor; }

    bool IsHover() const { return m_hover; }
    bool IsTracking() const { return m_tracking; }

    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    // The whole face; derived buttons call it first and draw over it.
    virtual void DrawItem(QPainter &painter);

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void StartTracking();
    void OnHover();

    QIcon m_icon;
    bool m_hover = false;
    bool m_tracking = false;
    QColor m_backgroundColor;
};
