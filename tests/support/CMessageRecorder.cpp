/*
 * The installed hook captures this, so the destructor must replace it with an empty one before the
 * recorder's texts and answers are gone.
 */
#include "CMessageRecorder.h"

CMessageRecorder::CMessageRecorder()
{
    CMessageBox::SetHook([this](const CMessageBox::Request &request) {
        m_texts.append(request.text);
        return m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
    });
}

CMessageRecorder::~CMessageRecorder()
{
    CMessageBox::SetHook({});
}
