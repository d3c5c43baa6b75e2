/*
 * Reads a document's tables as plain text by turning Qt's cell-end frame marks into tabs or
 * paragraph ends. cellTabs walks the frame tree and collects, sorted, the end position of every
 * cell followed by another cell in its row. resolveFrameMarks then rewrites the marks of a text
 * slice against that list, and tabsBefore counts tab ends by binary search. The list and the text
 * must come from the same state of the document.
 */
#include "platform/richtext/TableText.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

namespace TableText {

namespace {

// Masking the lowest bit off with 0xFFFE matches both marks in one compare.
constexpr char16_t BeginningOfFrame = 0xFDD0; // and 0xFDD1, the end of a frame

void collect(const QTextFrame *frame, std::vector<int> &tabs)
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (const QTextFrame *child : children) {
        if (const auto *table = qobject_cast<const QTextTable *>(child)) {
            const int rows = table->rows();
            const int columns = table->columns();
            for (int r = 0; r < rows; ++r) {
                // A cell's end is pushed only when a later anchored cell follows in the row: cells
                // ending at 10, 14 and 18 push 10 and 14, and 18 reads as a paragraph end.
                int previousEnd = -1;
                for (int c = 0; c < columns; ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c)
                        continue; // covered by a merged cell
                    if (previousEnd >= 0)
                        tabs.push_back(previousEnd);
                    previousEnd = cell.lastPosition();
                }
            }
        }
        // Recurses into every child, tables included, so tables nested in cells are collected too.
        collect(child, tabs);
    }
}

} // namespace

std::vector<int> cellTabs(const QTextDocument *document)
{
    std::vector<int> tabs;
    if (document->rootFrame()->childFrames().isEmpty())
        return tabs;
    collect(document->rootFrame(), tabs);
    // Recursion gives frame order, not position order, when tables nest; lower_bound in the other
    // functions needs ascending order.
    std::sort(tabs.begin(), tabs.end());
    return tabs;
}

void resolveFrameMarks(QString &raw, const QTextDocument *document, const std::vector<int> &tabs,
                       int from)
{
    const qsizetype n = raw.size();
    // A document without frames holds no frame marks: its text is not looked at.
    if (n == 0 || document->rootFrame()->childFrames().isEmpty())
        return;
    // Starts at the first tab not before `from`; since marks are met in increasing position, the
    // iterator only moves forward.
    auto tab = std::lower_bound(tabs.begin(), tabs.end(), from);
    char16_t *s = reinterpret_cast<char16_t *>(raw.data());
    for (qsizetype i = 0; i < n; ++i) {
        if ((s[i] & 0xFFFE) != BeginningOfFrame) [[likely]]
            continue;
        const int position = from + int(i);
        while (tab != tabs.end() && *tab < position)
            ++tab;
        // Example: with tabs {10, 14} and from 8, a mark at index 2 (position 10) becomes a tab
        // and one at position 18 a paragraph end.
        s[i] = tab != tabs.end() && *tab == position ? u'\t' : char16_t(0x2029);
    }
}

int tabsBefore(const std::vector<int> &tabs, int position)
{
    return int(std::lower_bound(tabs.begin(), tabs.end(), position) - tabs.begin());
}

} // namespace TableText
