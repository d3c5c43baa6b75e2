#pragma once

#include <QList>
#include <QTextCharFormat>

class QTextDocument;

// The character formats over a stretch of a document, run by run, and the paragraphs' own
// character formats (what text typed into an empty paragraph takes). A change of formats
// alone is undone by putting back the formats kept before it, and redone by putting back
// those kept before the undo.
class CharFormats
{
public:
    // Between two document positions; the paragraphs that the stretch touches.
    static CharFormats copy(const QTextDocument *doc, int start, int end);

    // Puts the formats back over the same positions, as one edit. Positions past the
    // document's end (the text drifted) are left alone.
    void restore(QTextDocument *doc) const;

    bool isEmpty() const { return m_runs.isEmpty() && m_paragraphs.isEmpty(); }
    int start() const { return m_start; }
    int end() const { return m_end; }

private:
    struct Run
    {
        int pos = 0;
        int length = 0;
        QTextCharFormat format;
    };
    struct Paragraph
    {
        int pos = 0; // the paragraph's first position
        QTextCharFormat format;
    };
    QList<Run> m_runs;
    QList<Paragraph> m_paragraphs;
    int m_start = 0;
    int m_end = 0;
};
