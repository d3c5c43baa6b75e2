#pragma once

#include <QString>

// The shell's "open": a file with its registered program, a web page in the browser,
// a mailto: address in the mail program. The outcome is not shown to the user.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual void open(const QString &target) = 0;
};

class QtShell : public Shell
{
public:
    void open(const QString &target) override;
};
