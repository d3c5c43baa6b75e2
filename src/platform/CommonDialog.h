#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class DialogBackend;

// The frame's common dialog: one object for every open, save, colour, font and
// printer dialog. Its properties keep their values from one use to the next.
// Each Show... returns true when the user confirmed; a cancel returns false, and
// when CancelError is on the cancel is also recorded as the cancel error 32755.
class CommonDialog
{
public:
    enum Kind { OpenDialog, SaveDialog, ColorDialog, FontDialog, PrinterDialog };
    enum Flag {
        OverwritePrompt = 2, // save: ask before an existing file is replaced
        HideReadOnly = 4,
    };
    static constexpr int CancelErrorNumber = 32755;

    QString FileName;
    QString Filter; // "description|pattern|description|pattern..."
    int FilterIndex = 1;
    QString DefaultExt;
    int Flags = 0;
    qint32 Color = 0; // OleColor value
    bool CancelError = false;
    QString DialogTitle;
    QString InitDir; // the folder the open and save dialogs start in; empty: FileName's
    int FromPage = 0;
    int ToPage = 0;
    int Min = 0;
    int Max = 0;
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowFont();
    bool ShowPrinter();

    // 32755 after a cancel with CancelError on, otherwise 0.
    int lastError() const { return m_lastError; }

    // Qt's name filters for Filter ("desc (pattern)" entries).
    QStringList nameFilters() const;

private:
    bool show(Kind kind);
    int m_lastError = 0;
};

// What actually shows a dialog: Qt's dialogs in the program, a script in tests.
// It reads the properties it needs from the dialog and writes back the results.
class DialogBackend
{
public:
    virtual ~DialogBackend() = default;
    virtual bool run(CommonDialog::Kind kind, CommonDialog &dialog) = 0;
};

class QtDialogBackend : public DialogBackend
{
public:
    bool run(CommonDialog::Kind kind, CommonDialog &dialog) override;
};
