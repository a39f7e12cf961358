#pragma once

#include <QWidget>

class CPropertyGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "基本設定": the single-instance flag, the default plug-in, the tab colours
// and placements, folder-tab naming and width. Shows the frame's values as
// they were when the page was made; "更新" stores them in the frame and
// applies them to every open row, strip and the docking tabs.
class CBasicPropPage : public QWidget
{
    Q_OBJECT
public:
    explicit CBasicPropPage(QWidget *parent = nullptr);

    // Row order of the two grids.
    enum ColorRow {
        ActiveTabText,
        ActiveTabBk,
        TabText,
        TabBk,
        GroupTabBk,
        GroupTabText,
    };
    enum PlaceRow { DockingWindowPlace, GroupTabPlace, TabPlace };

    static QString TopText();
    static QString BottomText();
    // Only "下に表示" is 0; any other text counts as on top.
    static int PlacementValue(const QString &text);

    CPropertyGrid *Colors() const { return m_colors; }
    CPropertyGrid *Placements() const { return m_placements; }
    QCheckBox *Singleton() const { return m_singleton; }
    QComboBox *DefaultPlugin() const { return m_plugin; }
    QCheckBox *AutoColor() const { return m_autoColor; }
    QCheckBox *GroupUseDefaultColor() const { return m_groupDefault; }
    QCheckBox *TabUseDefaultColor() const { return m_tabDefault; }
    QCheckBox *AutoNameChange() const { return m_autoName; }
    QLineEdit *TabWidth() const { return m_width; }
    QPushButton *UpdateButton() const { return m_update; }

    void Apply();

private:
    void Fill();

    QCheckBox *m_singleton;
    QComboBox *m_plugin;
    QCheckBox *m_autoColor;
    CPropertyGrid *m_colors;
    QCheckBox *m_groupDefault;
    QCheckBox *m_tabDefault;
    CPropertyGrid *m_placements;
    QCheckBox *m_autoName;
    QLineEdit *m_width;
    QPushButton *m_update;
};
