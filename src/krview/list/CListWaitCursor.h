#pragma once

#include <QApplication>

// The wait cursor for the life of a scope.
class CListWaitCursor
{
public:
    CListWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CListWaitCursor() { QApplication::restoreOverrideCursor(); }
    CListWaitCursor(const CListWaitCursor &) = delete;
    CListWaitCursor &operator=(const CListWaitCursor &) = delete;
};
