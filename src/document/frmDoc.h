#pragma once

#include "editing/CaretReport.h"
#include "editing/Formatter.h"
#include "editing/SpellMarks.h"
#include "editing/UndoHistory.h"
#include "host/CommandTable.h"
#include "host/Host.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QWidget>
#include <optional>

class QAction;
class QMdiSubWindow;
class QMenu;
class RichTextBox;
class Ruler;

// A document window: the ruler over the rich text box, its own menu bar (shown in
// the frame while it is active), the modified marker and the undo history.
// The caption is the document's identity: "Dokument N" until it has a file, then
// the file's full path. The logic lives in plain objects it owns: the undo history,
// the caret report and the formatter.
class frmDoc : public QWidget, public HostDocument
{
    Q_OBJECT

public:
    frmDoc();
    ~frmDoc() override;

    RichTextBox *rtbText() const override { return m_rtbText; }
    Ruler *picRuler() const { return m_picRuler; }
    UndoHistory &history() { return m_history; }
    const UndoHistory &history() const { return m_history; }

    QMdiSubWindow *subWindow() const { return m_subWindow; }
    void setSubWindow(QMdiSubWindow *sub);
    QWidget *documentWindow() const override;

    QString caption() const override;
    void setCaption(const QString &caption);
    // False while the caption starts with "Dokument": the document has no file yet.
    bool hasFile() const;

    // The modified marker ("*" or "") kept in the rich text box's Tag.
    bool isModified() const;
    void setMarker(const QString &marker);

    // The window's file as it last read or wrote it. A change by another program is
    // reported when the window is next activated: an unmodified document offers to read
    // the file again, a modified one warns that saving overwrites the other changes.
    void rememberDiskState();
    // Asks about such a change now; true when there was one.
    bool checkDiskState();

    // Lifecycle
    void Load();     // the Editor settings, the caret report, the first undo snapshot
    void Activate(); // frame toolbars, check marks, file-size and modified panels

    // The window's own menus (their order is the menu bar's).
    const QList<QMenu *> &menus() const { return m_menus; }
    QMenu *menu(const QString &name) const;
    QAction *menuItem(const QString &name) const;

    // Undo and redo
    static QString Change(const QString &lParam1, const QString &lParam2, int startSearch)
    {
        return UndoHistory::Change(lParam1, lParam2, startSearch);
    }
    void Undo();
    void Redo();
    void UpdateUndoRedoCommands();
    // A file was loaded into the window: its history starts with the loaded text.
    void startHistory();
    void rtbText_Change(); // records the change and marks the document modified

    // The caret report and its line arithmetic
    void rtbText_SelChange() override;
    int GetTotalLines(const RichTextBox *RTF) const { return CaretReport::GetTotalLines(RTF); }
    int GetCurrentLine(const RichTextBox *RTF) const { return CaretReport::GetCurrentLine(RTF); }
    int GetColumnIndex(const RichTextBox *RTF) const { return CaretReport::GetColumnIndex(RTF); }

    // Formatting
    void TBold() { m_formatter.TBold(); }
    void TItalic() { m_formatter.TItalic(); }
    void TUnderline() { m_formatter.TUnderline(); }
    void TextFontColor() { m_formatter.TextFontColor(); }
    void TLeft() { m_formatter.TLeft(); }
    void TCenter() { m_formatter.TCenter(); }
    void TRight() { m_formatter.TRight(); }
    void TBullets() { m_formatter.TBullets(); }
    void TBarFormatUn() { m_formatter.TBarFormatUn(); }
    void FontDialog() { m_formatter.FontDialog(); }
    void UpperCase() { m_formatter.UpperCase(); }
    void LowerCase() { m_formatter.LowerCase(); }

    // Search
    void FindNextWord();
    void ReplaceWord();
    void ReplaceNextWord();

    // Spell checking as the user types: on when the settings say so and a dictionary is
    // installed; the menu item tells when none is.
    SpellMarks &spelling() { return m_spelling; }
    void setSpellCheck(bool on);
    static bool spellCheckSetting();
    static void writeSpellCheckSetting(bool on);
    void NextMisspelling(); // selects the next misspelled word
    // The language of the selection's paragraphs (the caret's paragraph when nothing is
    // selected), as its Windows number: recorded as one change that undo takes back, and
    // checked again at once.
    void SetTextLanguage(int number);

    // Editor keys
    void rtbText_KeyDown(int &keyCode, int shift);
    void rtbText_KeyUp(int &keyCode, int shift);
    void rtbText_MouseUp(int button, int shift, int x, int y);

signals:
    void closed(frmDoc *doc);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Who asks for the caret report: a direct call, the change handler, or the caret
    // moving (the box's SelChange).
    enum class ReportBy { Call, Change, Move };
    // The report for the caret and text as they are now. One edit raises both Change
    // and SelChange; the second of them finds the report already made for the same
    // text, caret and layout and does not run it again.
    void reportCaret(ReportBy by);
    // The box's caret moved; during a batch of edits only noted.
    void rtbText_Moved();
    // A batch of edits ended: the commands and the caret report follow what it did.
    void rtbText_BatchDone();
    void updateUndoRedoItems();

    void buildMenus();
    void addMenuItems(QMenu *menu, const QList<CommandTable::Item> &items, bool submenu);
    void layoutChildren();
    int windowStateCode() const;

    Ruler *m_picRuler = nullptr;
    RichTextBox *m_rtbText = nullptr;
    UndoHistory m_history;
    Formatter m_formatter;
    CaretReport m_caretReport;
    SpellMarks m_spelling;
    struct ReportedCaret
    {
        ReportBy by = ReportBy::Call;
        quint64 revision = 0;
        int anchor = 0;
        int position = 0;
        bool full = false;
        qreal width = 0;
        QFont font;
    };
    std::optional<ReportedCaret> m_lastReport;
    // Changes and caret moves seen during a batch of edits, reported at its end.
    bool m_batchChanged = false;
    bool m_batchMoved = false;
    QMdiSubWindow *m_subWindow = nullptr;
    QList<QMenu *> m_menus;
    struct DiskState
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const DiskState &) const = default;
    };
    static DiskState diskState(const QString &path);
    DiskState m_disk;
    bool m_checkingDisk = false;
};
