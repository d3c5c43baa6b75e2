#pragma once

#include <QList>
#include <QString>

// The text search behind Find and Replace, over a document's plain text (positions
// are indexes into it). No widgets: the commands hand in the text and the caret and
// select what comes back.
class TextSearch
{
public:
    enum Direction { Up = 0, Down = 1 };

    // The locale's upper case with every character kept in its place, so positions
    // and lengths stay those of the original: a character whose upper case has another
    // length (ß, ŉ, ligatures) takes its one-to-one upper case instead.
    static QString upper(const QString &text);

    // One Find next step. `continuing`: the caret has not moved since the last search,
    // so the search goes on past the start of the previous match. Down: the first
    // occurrence at the start or later. Up (any direction but Down): candidates from
    // two before the start downwards, so a new upward search skips an occurrence that
    // begins just before the caret. Returns the index found or -1. Ignoring case, it
    // finds what a search of upper(pattern) in upper(text) finds, comparing each
    // character's upper case as it gets there (no converted copy of the text).
    static int next(const QString &text, const QString &pattern, int selStart, bool continuing,
                    bool matchCase, int direction);

    // The first occurrence beginning at `from` or later, or -1.
    static int indexDown(const QString &subject, const QString &pattern, int from);
    // The last occurrence beginning at `from` or earlier, or -1.
    static int indexUp(const QString &subject, const QString &pattern, int from);

    // Where Replace all puts the replacement, each index in the text as it stands after
    // the replacements before it. The search runs forward from the top; after each
    // replacement it goes on after the inserted text (at least one character on), so a
    // replacement that contains the pattern is not replaced again. Case is ignored as
    // the rich text box's own Find ignores it.
    static QList<int> replaceAllPositions(const QString &text, const QString &pattern,
                                          int replacementLength, bool matchCase);
};
