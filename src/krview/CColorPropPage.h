#pragma once

#include <QWidget>

class CColorButton;
class CKRColorSettings;
class CPropertyGrid;
class QLineEdit;

// The page "色" of the settings sheet: the nine state colours and one
// background colour per extension. It edits copies; the maps change only
// in Apply.
class CColorPropPage : public QWidget
{
    Q_OBJECT

public:
    explicit CColorPropPage(CKRColorSettings &colors, QWidget *parent = nullptr);

    // Stores the buttons' colours and replaces the extension map by the
    // grid's properties in grid order, the last of a name winning.
    void Apply();

    // "追加": the edit box's text exactly as typed, in white. Names the
    // settings file could not keep as written are refused with a message.
    void AddExtension();
    // "削除": the selected property, if any.
    void DeleteExtension();

    CColorButton *StateButton(const QString &key) const;
    CPropertyGrid *Grid() const { return m_grid; }
    QLineEdit *ExtensionEdit() const { return m_edit; }

private:
    CKRColorSettings &m_colors;
    QList<QPair<QString, CColorButton *>> m_buttons;
    CPropertyGrid *m_grid;
    QLineEdit *m_edit;
};
