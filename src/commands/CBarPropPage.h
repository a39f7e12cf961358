#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

// "各種バー": the search bar's history and where the folder pane shows its
// drive bar and the favourites pane its launcher bar. Each control applies
// at once.
class CBarPropPage : public QWidget
{
    Q_OBJECT
public:
    explicit CBarPropPage(QWidget *parent = nullptr);

    QCheckBox *LoadDefaultHistory() const { return m_loadDefault; }
    QPushButton *ClearHistoryButton() const { return m_clearHistory; }
    QPushButton *StoreDefaultButton() const { return m_storeDefault; }
    QComboBox *DriveBarPlace() const { return m_driveBar; }
    QComboBox *LauncherBarPlace() const { return m_launcherBar; }

private:
    void SetLoadDefaultHistory(bool on);
    void ClearHistory();
    void StoreHistoryAsDefault();
    void SetDriveBarPlace(int place);
    void SetLauncherBarPlace(int place);

    QCheckBox *m_loadDefault;
    QPushButton *m_clearHistory;
    QPushButton *m_storeDefault;
    QComboBox *m_driveBar;
    QComboBox *m_launcherBar;
};
