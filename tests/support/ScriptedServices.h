#pragma once

#include "platform/CommonDialog.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

// Test doubles of the modal services. Each records what it was asked and answers
// from a script; an unscripted question gets a fixed answer and is counted.

class ScriptedPrompts : public Prompts
{
public:
    struct Call
    {
        QString text;
        int flags = 0; // -1 for an input box
        QString title; // input boxes only
    };
    QList<Call> calls;
    QQueue<int> answers;    // MsgBox answers, in order
    QQueue<QString> inputs; // InputBox answers, in order
    int unscripted = 0;
    int defaultAnswer = Ok; // also used for Yes/No questions when unscripted

    int MsgBox(const QString &text, int flags = OkOnly) override;
    QString InputBox(const QString &prompt, const QString &title = QString(),
                     const QString &defaultText = QString()) override;
    QString lastText() const { return calls.isEmpty() ? QString() : calls.last().text; }
};

class RecordingShell : public Shell
{
public:
    QStringList opened;
    bool canOpen = true; // false: as when no program is set up for the target
    bool open(const QString &target) override
    {
        opened << target;
        return canOpen;
    }
};

class ScriptedDialogs : public DialogBackend
{
public:
    // What the dialog looked like when it was shown.
    struct Shown
    {
        CommonDialog::Kind kind;
        QString fileName;
        QString filter;
        QString defaultExt;
        int flags = 0;
        bool cancelError = false;
        qint32 color = 0;
        QString fontName;
        double fontSize = 0;
    };
    // One scripted answer: nullopt-like "cancel", or a change applied to the dialog.
    using Answer = std::function<bool(CommonDialog &)>;

    QList<Shown> shown;
    QQueue<Answer> answers;
    int unscripted = 0;

    bool run(CommonDialog::Kind kind, CommonDialog &dialog) override;

    // Helpers for the usual answers.
    void cancel();
    void chooseFile(const QString &fileName);
    void chooseColor(qint32 color);
    void accept(); // confirm without changing anything
};

// Installs the doubles for the life of a test and removes them afterwards.
class ScopedScriptedServices
{
public:
    ScopedScriptedServices();
    ~ScopedScriptedServices();
    ScriptedPrompts prompts;
    RecordingShell shell;
    ScriptedDialogs dialogs;
};
