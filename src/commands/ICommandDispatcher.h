#pragma once

class QString;

// Runs one command name ("View:Copy", "GroupTab:Close", ...) where its
// context belongs. The frame is the program's dispatcher; tests give their
// own.
class ICommandDispatcher
{
public:
    // 1 when the owner of the command's context handled it, 0 otherwise.
    virtual int DispatchCommand(const QString &command) = 0;

protected:
    ~ICommandDispatcher() = default;
};
