#pragma once

#include <QList>
#include <QString>
#include <QTextCursor>

class QTextDocument;

// The help as the help window reads it: its contents, taken from its headings, and
// finding a piece of text in it.
namespace HelpText {

struct Heading
{
    int level = 0;    // 1 for <h1>, 2 for <h2>, ...
    QString title;    // the heading's text, without surrounding spaces
    int position = 0; // where the heading starts in the document
};

// The headings of levels 2 and 3, in the order of the text (level 1 is the title).
QList<Heading> headings(const QTextDocument &doc);

// The next occurrence of text after position from, without regard to letter case or
// accents ("napoveda" finds "Nápověda"); past the end the search goes on from the start.
// A null cursor when the text is not there.
QTextCursor find(const QTextDocument &doc, const QString &text, int from);

} // namespace HelpText
