#pragma once

#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <functional>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// A run of a document's content kept with its formatting, so that an edit that removed
// it can put it back as it was: characters with their character formats, pictures, and
// paragraph breaks with the paragraph (and list) format of the paragraph after them.
class FormattedRun
{
public:
    // The content between two document positions.
    static FormattedRun copy(const QTextDocument *doc, int start, int end);

    // Walks the content between two document positions in order: each run of one
    // character format (its position, text and format), and each paragraph break in the
    // range (the paragraph that follows it).
    using RunVisitor = std::function<void(int pos, const QString &text, const QTextCharFormat &)>;
    using BreakVisitor = std::function<void(const QTextBlock &next)>;
    static void walk(const QTextDocument *doc, int start, int end, const RunVisitor &run,
                     const BreakVisitor &paragraphBreak = {});

    // Inserts the run at the cursor, replacing its selection; the cursor ends after it.
    void insert(QTextCursor &cursor) const;

    bool isEmpty() const { return m_pieces.isEmpty(); }
    // Its length and its text as the text box's Text() gives them (a paragraph break is
    // CR LF, a line break a vertical tab).
    int textLength() const { return m_textLength; }
    QString plainText() const;

private:
    struct Piece
    {
        QString text; // empty for a paragraph break
        QTextCharFormat format;
        QTextBlockFormat blockFormat;
        QTextListFormat listFormat;
        bool inList = false;
    };
    QList<Piece> m_pieces;
    int m_textLength = 0;
};
