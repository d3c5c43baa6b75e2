#pragma once

#include <QString>

// The message box and the input box. Every message box is titled "Pelvano Text".
// Button and icon flags and the answers have the classic message-box values.
class Prompts
{
public:
    enum Flags { OkOnly = 0, YesNoCancel = 3, YesNo = 4, Question = 32 };
    // Escape and the close box answer Cancel where the box has that button.
    enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~Prompts() = default;
    virtual int MsgBox(const QString &text, int flags = OkOnly) = 0;
    // The text entered, or an empty text when the box was cancelled. An empty title
    // gives the application title.
    virtual QString InputBox(const QString &prompt, const QString &title = QString(),
                             const QString &defaultText = QString()) = 0;

    static QString title();
};

class QtPrompts : public Prompts
{
public:
    int MsgBox(const QString &text, int flags = OkOnly) override;
    QString InputBox(const QString &prompt, const QString &title = QString(),
                     const QString &defaultText = QString()) override;
};
