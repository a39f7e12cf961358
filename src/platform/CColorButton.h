#pragma once

#include <QColor>
#include <QString>
#include <QToolButton>

// A button showing a colour swatch. A click opens a palette of common
// colours with one more entry (SetOtherText) that opens the full colour
// dialog.
class CColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CColorButton(QWidget *parent = nullptr);

    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    void SetOtherText(const QString &text) { m_otherText = text; }
    QString OtherText() const { return m_otherText; }

    // The palette's colours, row by row.
    static const QList<QColor> &Palette();
    // Opens the palette below the button, as a click does.
    void Choose();

Q_SIGNALS:
    void ColorChanged(const QColor &color);

private:
    void UpdateSwatch();

    QColor m_color = Qt::black;
    QString m_otherText = QStringLiteral("その他");
};
