#pragma once

#include <QDialog>

// "バージョン情報 Kestrune": the program icon, the version text and OK.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
