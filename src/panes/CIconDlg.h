#pragma once

#include "panes/CControlLayoutInfoArray.h"

#include <QDialog>
#include <QString>

class CIconListCtrl;
class QCheckBox;
class QListWidget;
class QPushButton;

// The icon dialog "アイコン": picks a file and an icon index from the places
// stored under "Icon"/"IconFiles" of Kestrune.ini. Every stored place is
// checked when it opens; all places (checked or not) are stored again when it
// closes, whichever way. Results are texts: after OK the selected icon's file
// (relative when inside the program folder) and index, or both empty with no
// selection; after cancelling both empty.
class CIconDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CIconDlg(QWidget *parent = nullptr);

    QString ResultFile() const { return m_resultFile; }
    QString ResultIndex() const { return m_resultIndex; }

    CIconListCtrl *IconList() const { return m_icons; }
    QListWidget *Places() const { return m_places; }

    // What "ファイル選択" and "フォルダ選択" do with the chosen path: added
    // unchecked in caseless order unless already there (exactly: names on
    // Linux differ by case). A folder inside the program folder is kept
    // relative to it, the program folder itself as "".
    void AddChosenFile(const QString &path);
    void AddChosenFolder(const QString &path);

    // The path without a leading program folder; the folder itself gives "".
    static QString WithoutProgramFolder(const QString &path);

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CIconListCtrl *m_icons = nullptr;
    QListWidget *m_places = nullptr;
    QCheckBox *m_largeIcons = nullptr;
    QCheckBox *m_all = nullptr;
    QString m_resultFile;
    QString m_resultIndex;
    CControlLayoutInfoArray m_layout;
    bool m_stored = false;

    void AddPlace(const QString &text, bool checked);
    void ChooseFile();
    void ChooseFolder();
    void RemovePlace();
    void Refresh();
    void StorePlaces();
};
