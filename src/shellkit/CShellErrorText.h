#pragma once

#include "shellkit/core/CShellError.h"

// The shell core's failures in the words the user reads.
class CShellErrorText
{
public:
    static QString Message(const CShellError &error);
};
