#pragma once

#include "platform/richtext/DocumentFile.h"
#include "platform/richtext/FormattedRun.h"

#include <QFont>
#include <QRect>
#include <QTextEdit>
#include <optional>

class QPaintDevice;
class QPainter;
class QTextLayout;

// The program's rich text control (the rich edit control of the design), offered in
// the control's own terms. Positions are 0-based indexes into Text(), where every
// paragraph break counts two characters (CR LF); a picture counts one character. A
// table reads row by row: a cell is followed by a tab when another cell of its row
// comes next, and the row ends with CR LF.
// Selection formats read as an empty optional ("Null") when the selection mixes values.
class RichTextBox : public QTextEdit
{
    Q_OBJECT

public:
    enum FileType { RtfFile = 0, TextFile = 1 };
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
    enum FindOptions { MatchCase = 4, WholeWord = 2, NoHighlight = 8 };

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // Content
    QString Text() const;              // cached per document revision
    void SetText(const QString &text); // replaces everything; CR LF, LF or CR end paragraphs
    bool IsEmpty() const;              // without building Text()
    int TextLength() const;            // length of Text()
    QByteArray TextRTF() const;
    void SetTextRTF(const QByteArray &rtf);

    // Selection (positions over Text())
    int SelStart() const;
    void SetSelStart(int pos); // empties the selection
    int SelLength() const;
    void SetSelLength(int length); // from SelStart
    void Select(int start, int length);
    QString SelText() const;
    void SetSelText(const QString &text); // replaces the selection, caret after it
    QByteArray SelRTF() const;
    void SetSelRTF(const QByteArray &rtf); // replaces the selection by the RTF's content

    // Character format of the selection (at the caret: of the text typed next)
    std::optional<bool> SelBold() const;
    void SetSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void SetSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void SetSelUnderline(bool on);
    std::optional<bool> SelStrikeThru() const;
    void SetSelStrikeThru(bool on);
    std::optional<QString> SelFontName() const;
    void SetSelFontName(const QString &name);
    std::optional<double> SelFontSize() const; // points
    void SetSelFontSize(double points);
    std::optional<qint32> SelColor() const; // OleColor value (direct colour)
    void SetSelColor(qint32 color);

    // Paragraph format of the paragraphs the selection touches
    std::optional<int> SelAlignment() const; // a justified paragraph reads as Null
    void SetSelAlignment(int alignment);
    std::optional<bool> SelBullet() const;
    void SetSelBullet(bool on);
    std::optional<int> SelIndent() const; // twips: first line from the left edge
    void SetSelIndent(int twips);
    std::optional<int> SelHangingIndent() const; // twips: other lines from the first line
    void SetSelHangingIndent(int twips);
    std::optional<int> SelRightIndent() const; // twips from the right edge
    void SetSelRightIndent(int twips);

    // Default font and background of the control
    QFont Font() const;
    void SetFont(const QFont &font); // the family name is kept as requested
    qint32 BackColor() const;
    void SetBackColor(qint32 color); // OleColor value, system colours included

    QString Tag; // the modified marker: "*" or ""

    // Files, read and written by DocumentFile. On failure they return false and
    // errorString() describes it.
    bool LoadFile(const QString &path);
    bool SaveFile(const QString &path, int type = RtfFile);
    QString errorString() const { return m_error; }
    // How a plain-text file was read (kept for writing it back).
    const PlainText::Format &plainTextFormat() const { return m_file.plainTextFormat(); }
    void setPlainTextFormat(const PlainText::Format &format) { m_file.setPlainTextFormat(format); }

    // Search: selects the match and returns its position, or -1. end < 0: to the end.
    int Find(const QString &text, int start = 0, int end = -1, int options = 0);
    // Stretch the selection forward or back over characters of `set` (negate: not in set).
    void Span(const QString &set, bool forward = true, bool negate = false);
    // Move the caret forward or back up to the first character in `set` (negate: not in set).
    void UpTo(const QString &set, bool forward = true, bool negate = false);

    // Line queries over the laid-out lines (a wrapped paragraph has several).
    int GetLineCount() const;
    // The line count without laying out what is not laid out yet: paragraphs not
    // laid out count one line each. When it is not `complete`, the rest is counted
    // while the program waits for input, and LinesCounted reports the end.
    int LinesSoFar(bool *complete = nullptr) const;
    int GetLineFromChar(int pos) const; // pos < 0: the selection start
    int GetLineIndex(int line) const;   // first position of a 0-based line, -1 past the end

    // The selection is hidden while the control does a series of programmatic edits.
    void HideSelection(bool hide);

    // A series of programmatic edits made as one: Change and SelChange are still raised
    // for every edit, but while the batch lasts Batching() is true, so that their
    // handlers leave what needs the laid-out text (the caret report, the command
    // states) to BatchDone, raised once when the outermost batch ends. Meanwhile the
    // view is neither repainted nor scrolled to the caret.
    class Batch
    {
    public:
        // Without `showCaret` the view stays where it is at the end.
        explicit Batch(RichTextBox *box, bool showCaret = true);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        RichTextBox *m_box;
        bool m_showCaret;
    };
    bool Batching() const;

    // Every content change, formatting included, starts a new revision.
    quint64 Revision() const;

    // Page cutting for printing and preview. Lays the text out from `firstChar` into
    // `textRect` (twips, relative to the page) for the resolution of `device`; when
    // `painter` is given, draws it on the painter's device, scaled to that device's
    // resolution when it differs (a printer's page shown on the screen). Returns the
    // first character that did not fit, or TextLength() when everything did. Layouts
    // are cached until FormatRangeDone().
    int FormatRange(QPaintDevice *device, QPainter *painter, const QRect &textRectTwips,
                    const QRect &pageRectTwips, int firstChar, int lastChar = -1);
    void FormatRangeDone();

    // Clipboard and embedded content at the selection.
    void PasteFromClipboard();               // the clipboard's content, formatting included
    void PastePlainText();                   // the clipboard's text only
    bool InsertPicture(const QImage &image); // as a picture at the selection
    bool InsertPictureFile(const QString &path);

    // Plain-text position <-> QTextDocument position (CR LF counted as two).
    int toDocPos(int pos) const;
    int fromDocPos(int docPos) const;

    // Any QTextEdit method that edits the document also raises Change().

    // What the last edit through the keyboard, SetSelText or a paste was about to remove,
    // kept with its formatting (pos over Text()); taken once.
    struct Removal
    {
        int pos = 0;
        FormattedRun run;
    };
    std::optional<Removal> takeRemoval();

signals:
    void Change();
    void SelChange();
    void BatchDone();
    void LinesCounted();
    // Virtual-key code and shift state (1 Shift, 2 Ctrl, 4 Alt); set keyCode to 0 to cancel.
    void KeyDown(int &keyCode, int shift);
    void KeyUp(int &keyCode, int shift);
    void MouseUp(int button, int shift, int x, int y);
    // Files dropped on the box (from a file manager): they are for opening, not inserting.
    void FilesDropped(const QStringList &files);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // Keeps the document content between two document positions as the coming removal.
    void noteRemoval(int docStart, int docEnd);
    void noteRemovalFor(const QKeyEvent *event);
    // The link under a point of the viewport that a Ctrl+click opens, or an empty text.
    QString linkAt(const QPoint &viewportPos, Qt::KeyboardModifiers modifiers) const;

    struct Private;
    Private *d;
    std::optional<Removal> m_removal;
    QString m_error;
    DocumentFile m_file;
};
