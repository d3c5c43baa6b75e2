#pragma once

#include <QString>
#include <QUrl>

// The shell's "open": a file with its registered program, a web page in the browser,
// a mailto: address in the mail program. It tells whether the desktop could open the
// target (false: no program is set up for it); it shows nothing itself.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual bool open(const QString &target) = 0;

    // What open() hands to the desktop. A target that starts with a URL scheme
    // ("mailto:", "https:", ...) is that URL, whatever files the working folder holds;
    // only a target without one is a local file (relative to the working folder).
    static QUrl urlFor(const QString &target);
};

class QtShell : public Shell
{
public:
    bool open(const QString &target) override;
};
