#pragma once

#include <QColor>
#include <QString>
#include <QTreeWidget>

class CColorButton;

// A two-column list of named properties, each value edited in place. Names
// are shown as they were given, in the order they were added; two
// properties may have the same name.
class CPropertyGrid : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CPropertyGrid(QWidget *parent = nullptr);

    // Appends a colour property whose palette offers otherText.
    void AddColorProperty(const QString &name, const QColor &color, const QString &otherText);
    int PropertyCount() const { return topLevelItemCount(); }
    QString PropertyName(int index) const;
    QColor PropertyColor(int index) const;
    CColorButton *ColorEditor(int index) const;
    // -1 when none is selected.
    int SelectedProperty() const;
    void RemoveProperty(int index);
};
