/*
 * Implements the scripted test doubles: each call is recorded first, then answered with the next
 * queued answer or, once the queue is empty, counted in unscripted and given a fixed fallback. A
 * dialog answer is a function that edits the dialog and returns whether it was accepted, so the
 * helpers below only enqueue such functions. ScopedScriptedServices installs all three doubles
 * with PlatformServices and clears them again.
 */
#include "ScriptedServices.h"

#include "platform/PlatformServices.h"

int ScriptedPrompts::MsgBox(const QString &text, int flags)
{
    calls.append({text, flags, QString()});
    if (answers.isEmpty()) {
        ++unscripted;
        // Only the low three bits select the button set. An unscripted Yes/No question returns
        // defaultAnswer, except that Ok becomes No, and any other kind returns Ok.
        if ((flags & 7) == YesNo)
            return defaultAnswer == Ok ? No : defaultAnswer;
        return Ok;
    }
    return answers.dequeue();
}

QString ScriptedPrompts::InputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText)
{
    calls.append({prompt, -1, title});
    if (inputs.isEmpty()) {
        ++unscripted;
        return defaultText;
    }
    return inputs.dequeue();
}

bool ScriptedDialogs::run(CommonDialog::Kind kind, CommonDialog &d)
{
    // The snapshot is taken before the answer runs, so it holds what the caller set up, not what
    // the script changes.
    shown.append({kind, d.FileName, d.Filter, d.DefaultExt, d.Flags, d.CancelError, d.Color,
                  d.FontName, d.FontSize});
    if (answers.isEmpty()) {
        ++unscripted;
        // An unscripted dialog acts as cancelled.
        return false;
    }
    return answers.dequeue()(d);
}

void ScriptedDialogs::cancel()
{
    answers.enqueue([](CommonDialog &) { return false; });
}

void ScriptedDialogs::chooseFile(const QString &fileName)
{
    answers.enqueue([fileName](CommonDialog &d) {
        d.FileName = fileName;
        return true;
    });
}

void ScriptedDialogs::chooseColor(qint32 color)
{
    answers.enqueue([color](CommonDialog &d) {
        d.Color = color;
        return true;
    });
}

void ScriptedDialogs::accept()
{
    answers.enqueue([](CommonDialog &) { return true; });
}

ScopedScriptedServices::ScopedScriptedServices()
{
    PlatformServices::setPrompts(&prompts);
    PlatformServices::setShell(&shell);
    PlatformServices::setDialogs(&dialogs);
}

ScopedScriptedServices::~ScopedScriptedServices()
{
    PlatformServices::setPrompts(nullptr);
    PlatformServices::setShell(nullptr);
    PlatformServices::setDialogs(nullptr);
}
