#pragma once

#include "platform/richtext/RtfWriterColors.h"
#include "platform/richtext/RtfWriterFonts.h"
#include "platform/richtext/RtfWriterTable.h"
#include "platform/richtext/RtfWriterText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextOption>
#include <optional>
#include <vector>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextList;

// One pass of the writer over a range of a document: walks its blocks and fragments,
// writes each change of format as flat control words against the state written so far,
// and collects the fonts and colours the range uses for the header written before it.
class RtfWriterBody
{
public:
    // [from, to) in QTextDocument positions; a paragraph ends with \par when its
    // separator lies in the range.
    RtfWriterBody(const QTextDocument *document, int from, int to);

    QByteArray write();

private:
    struct CharProps
    {
        int color = 0;
        int highlight = 0;
        bool underline = false;
        bool bold = false;
        bool italic = false;
        bool strike = false;
        int vertical = 0; // 1 superscript, 2 subscript
        int font = -1;    // -1 and size -1: not written yet
        int size = -1;    // half points
        int lang = 0;     // \lang, 0: the document's default language
        bool image = false;
        bool object = false;
        QString link; // the address of a link, empty outside links
    };
    struct Tab
    {
        int type; // QTextOption::TabType
        int position;
        bool operator==(const Tab &) const = default;
    };
    struct ParaProps
    {
        int align = 0; // 0 left, 1 right, 2 centre, 3 justified
        int fi = 0;
        int li = 0;
        int ri = 0;
        int sb = 0;
        int sa = 0;
        int sl = 0;
        bool slmult = false;
        QList<Tab> tabs;
        bool pageBreak = false; // the paragraph starts a new page
        bool inTable = false;
        bool operator==(const ParaProps &) const = default;
    };
    enum class ListKind { None, Bullet, Number };

    // The properties of a character format, resolved once per format of the document.
    template <typename FormatOf> const CharProps &charProps(int formatIndex, FormatOf formatOf)
    {
        if (formatIndex < 0)
            formatIndex = 0;
        if (size_t(formatIndex) >= m_charCache.size())
            m_charCache.resize(size_t(formatIndex) + 1);
        auto &slot = m_charCache[size_t(formatIndex)];
        if (!slot)
            slot = resolve(formatOf());
        return *slot;
    }
    CharProps resolve(const QTextCharFormat &format);
    static ParaProps paraProps(const QTextBlock &block);
    static ListKind listKind(const QTextList *list);

    void writeBlock(const QTextBlock &block);
    void writeListStart(const QTextList *list, const QTextBlock &block, ListKind kind);
    void writeListText(const QTextList *list, const QTextBlock &block, ListKind kind);
    void writeParaProps(const ParaProps &props);
    void switchTo(const CharProps &next);
    void switchLink(const QString &link);

    const QTextDocument *m_document;
    int m_from;
    int m_to;
    double m_defaultPointSize;
    RtfWriterFonts m_fonts;
    RtfWriterColors m_colors;
    QByteArray m_body;
    RtfWriterText::Words m_words;
    RtfWriterTable m_tables;
    CharProps m_state;
    std::vector<std::optional<CharProps>> m_charCache;
    const QTextList *m_lastList = nullptr; // the list of the paragraph written last
    ParaProps m_lastPara;
    // The link whose field is open, and the character state from before it: the field's
    // groups give that state back when they close.
    QString m_link;
    CharProps m_stateBeforeLink;
};
