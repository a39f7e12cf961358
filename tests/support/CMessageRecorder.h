#pragma once

#include "platform/CMessageBox.h"

#include <QList>
#include <QStringList>

// Records every message box and answers from a script (Ok when it runs out).
class CMessageRecorder
{
public:
    CMessageRecorder();
    ~CMessageRecorder();

    void Answer(QMessageBox::StandardButton button) { m_answers.append(button); }
    const QStringList &Texts() const { return m_texts; }

private:
    QStringList m_texts;
    QList<QMessageBox::StandardButton> m_answers;
};
