#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextList>

class QTextImageFormat;

// Which list a paragraph belongs to. Paragraphs with equal keys in a row share one
// QTextList; keys of \ls lists (id > 0) also continue their list after other paragraphs,
// and so does a \pn list whose start is the next number of an earlier one.
struct RtfListKey
{
    int style = 0; // a QTextListFormat::Style, 0 when the paragraph is not in a list
    int id = 0;    // the \ls number, 0 for \pn lists
    int level = 0;
    int start = 1;
    bool operator==(const RtfListKey &) const = default;
};

// Appends paragraphs, runs of text and pictures at a cursor inside one edit block.
// Text is gathered into runs of one format and inserted once per run; a paragraph is
// only created when its first content (or its end) arrives, so a final \par adds no
// empty paragraph.
class RtfDocumentBuilder
{
public:
    enum Mode { Replace, Insert };

    // Takes the content in place of the document while it is set (a table's cells are
    // gathered before their table is built).
    class Capture
    {
    public:
        virtual ~Capture() = default;
        virtual void openParagraph(const QTextBlockFormat &format,
                                   const QTextCharFormat &charFormat, const RtfListKey &list) = 0;
        virtual void updateParagraph(const QTextBlockFormat &format) = 0;
        virtual void closeParagraph(bool explicitBreak) = 0;
        virtual void appendText(QStringView text, const QTextCharFormat &format,
                                quint64 serial) = 0;
        virtual void appendImage(const QTextImageFormat &format) = 0;
    };

    RtfDocumentBuilder(const QTextCursor &cursor, Mode mode);
    ~RtfDocumentBuilder();

    bool paragraphOpen() const { return m_open; }
    void openParagraph(const QTextBlockFormat &format, const QTextCharFormat &charFormat,
                       const RtfListKey &list);
    // The paragraph's own properties changed after it was opened (they count at its end).
    void updateParagraph(const QTextBlockFormat &format);
    // explicitBreak: the RTF ended the paragraph (\par), not just the content.
    void closeParagraph(bool explicitBreak = true);

    // `serial` identifies the format: text with the serial of the run being gathered
    // joins that run without comparing formats.
    void appendText(QStringView text, const QTextCharFormat &format, quint64 serial);
    void appendImage(const QTextImageFormat &format);
    void finish();

    QTextDocument *document() const { return m_cursor.document(); }
    int position() const { return m_cursor.position(); }

    // Tables: content goes to `capture` while it is set; a table is inserted at cursor(),
    // its cells filled from the start of each (enterCell; `append`: after what the cell
    // holds), and the content goes on after it (leaveTable).
    void setCapture(Capture *capture);
    QTextCursor &cursor();
    void enterCell(int position, bool append = false);
    void leaveTable(int position);

private:
    void flushRun();
    void joinList(const RtfListKey &key);
    QTextList *continuedList(const RtfListKey &key);
    void rememberList(const RtfListKey &key, QTextList *list);

    QTextCursor m_cursor;
    Mode m_mode;
    Capture *m_capture = nullptr;
    bool m_open = false;
    bool m_first = true;
    bool m_endedWithBreak = false;
    bool m_formatApplied = false;
    QTextBlockFormat m_targetFormat;
    QString m_run;
    QTextCharFormat m_runFormat;
    quint64 m_runSerial = 0;
    // Qt deletes a list once its last paragraph leaves it (a paragraph that ends after
    // \pard does), so the lists are held by guarded pointers.
    QPointer<QTextList> m_lastList;
    RtfListKey m_lastKey;
    QHash<quint64, QPointer<QTextList>> m_numberedLists; // by \ls number and level
    // The last \pn lists by style and level, the latest last.
    QHash<quint64, QList<QPointer<QTextList>>> m_pnLists;
};
