#pragma once

#include <QColor>
#include <QString>
#include <QTreeWidget>

class CColorButton;
class QComboBox;

// A two-column list of named properties, each value edited in place: colours
// by a swatch button, option lists by a combo box. Names are shown as they
// were given, in the order they were added; two properties may have the same
// name.
class CPropertyGrid : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CPropertyGrid(QWidget *parent = nullptr);

    // Appends a colour property whose palette offers otherText.
    void AddColorProperty(const QString &name, const QColor &color, const QString &otherText);
    // Appends a property choosing one of options; a current text that is
    // not among them selects nothing.
    void AddOptionProperty(const QString &name, const QStringList &options, const QString &current);
    int PropertyCount() const { return topLevelItemCount(); }
    QString PropertyName(int index) const;
    QColor PropertyColor(int index) const;
    CColorButton *ColorEditor(int index) const;
    // The chosen option's text ("" with none chosen or for a colour row).
    QString PropertyText(int index) const;
    QComboBox *OptionEditor(int index) const;
    // -1 when none is selected.
    int SelectedProperty() const;
    void RemoveProperty(int index);
};
