#pragma once

#include <QString>
#include <vector>

class QTextDocument;

// How a document's tables read as plain text. Qt ends every cell with a frame mark; as
// text, a cell followed by another cell of its row ends with a tab, and a row's last
// cell (the end of the row) with a paragraph end, so a table reads row by row, its
// cells in reading order. Text positions count every frame mark as one character, the
// way they count a paragraph end, so only the tab ends differ in length from those.
namespace TableText {

// The document positions of the cell ends that read as a tab, in increasing order;
// empty for a document without tables (found without looking at its text).
std::vector<int> cellTabs(const QTextDocument *document);

// In `raw`, the document's characters from position `from` on, turns the frame marks
// into U+2029 (a paragraph end) or a tab by `tabs` (the document's cellTabs).
void resolveFrameMarks(QString &raw, const QTextDocument *document, const std::vector<int> &tabs,
                       int from = 0);

// The number of tab ends before a document position.
int tabsBefore(const std::vector<int> &tabs, int position);

} // namespace TableText
