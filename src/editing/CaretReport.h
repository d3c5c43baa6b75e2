#pragma once

#include <QString>
#include <functional>

class Host;
class QAction;
class RichTextBox;
class Ruler;

// The caret report: whenever the caret or the selection moves, the status bar, the
// ruler's markers, the edit commands and the format toolbar follow the selection.
// Everything is given to it, so it is tested without a frame: with no host only the
// ruler and the commands follow.
class CaretReport
{
public:
    // A document window's menu item by name ("mEcut"); nullptr for none.
    using MenuItems = std::function<QAction *(const QString &name)>;

    CaretReport(const RichTextBox *box, Ruler *ruler, MenuItems items);
    CaretReport(const CaretReport &) = delete;
    CaretReport &operator=(const CaretReport &) = delete;

    // Reports the caret. full: also the commands and the format toolbar (off while undo
    // or redo edits the text, or the window is loading).
    void run(Host *host, bool full) const;
    // The paste commands take what the clipboard offers now; the frame's paste button
    // too while this is the active document. Runs by itself after every change of the
    // clipboard.
    void followClipboard(Host *host) const;

    // The figures shown in the status bar.
    static int GetTotalLines(const RichTextBox *RTF);
    static int GetCurrentLine(const RichTextBox *RTF);
    static int GetColumnIndex(const RichTextBox *RTF);
    static QString caretText(const RichTextBox *RTF);
    static QString linesText(const RichTextBox *RTF);

private:
    const RichTextBox *m_box;
    Ruler *m_ruler;
    MenuItems m_items;
};
