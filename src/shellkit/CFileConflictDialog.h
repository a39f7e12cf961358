#pragma once

#include "shellkit/core/CFileOperation.h"

#include <QDialog>

class QCheckBox;

// Asks what to do with an item whose name is taken in the destination:
// 上書き, スキップ or 名前を変更, optionally for all further conflicts.
class CFileConflictDialog : public QDialog
{
    Q_OBJECT

public:
    CFileConflictDialog(const FILECONFLICT &conflict, QWidget *parent = nullptr);

    FILECONFLICTANSWER Ask();
    static QString QuestionText(const FILECONFLICT &conflict);

private:
    QCheckBox *m_all;
    FILECONFLICTANSWER::Choice m_choice = FILECONFLICTANSWER::Cancel;
};
