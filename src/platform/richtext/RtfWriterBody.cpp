/*
 * Writes a range of a QTextDocument as the body of an RTF file, one paragraph at a time, then puts
 * the header, font table and colour table in front of it. The body has to be written first,
 * because resolving character formats adds the fonts and colours they use to those tables. Each
 * paragraph restates its format with \pard unless it carries on the list of the paragraph before
 * with the same format. Character properties are written only where they differ from the state
 * last written, and links open and close a field around their text. Table placement and cell ends
 * come from the table writer.
 */
#include "platform/richtext/RtfWriterBody.h"
#include "platform/richtext/BulletIndent.h"

#include "platform/richtext/ListNumbers.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfWriterObject.h"
#include "platform/richtext/RtfWriterPicture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace {

// Every file we write declares Czech as its language (\deflang1029).
constexpr int DefaultLanguage = 1029;

QString defaultFamily(const QTextDocument *document)
{
    // Takes the first family the default font lists, or its single family when it lists none.
    const QStringList families = document->defaultFont().families();
    return families.isEmpty() ? document->defaultFont().family() : families.constFirst();
}

double defaultPointSize(const QTextDocument *document)
{
    // A font sized in pixels has no point size, so 10 points is used in its place.
    const double size = document->defaultFont().pointSizeF();
    return size > 0 ? size : 10.0;
}

bool isBulletStyle(QTextListFormat::Style style)
{
    // Every style except the five numbered ones, ListStyleUndefined included, is written as a
    // bullet.
    switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman: return false;
    default: return true;
    }
}

// Looks at each paragraph that starts before the end of the range, so the font table knows whether
// a bullet list is written.
bool hasBullets(const QTextDocument *document, int from, int to)
{
    for (QTextBlock b = document->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        if (const QTextList *list = b.textList(); list && isBulletStyle(list->format().style()))
            return true;
    }
    return false;
}

int twips(double layout)
{
    return RtfModel::layoutToTwips(layout);
}

} // namespace

RtfWriterBody::RtfWriterBody(const QTextDocument *document, int from, int to)
    : m_document(document), m_from(from), m_to(to), m_defaultPointSize(defaultPointSize(document)),
      m_fonts(defaultFamily(document), from < to && hasBullets(document, from, to)), m_words(m_body),
      m_tables(document, from, to, m_words, m_colors)
{}

QByteArray RtfWriterBody::write()
{
    // An empty range writes no paragraphs, only the header and the font table. For 3000 characters
    // the body reserves 3000 * 4 / 3 + 256 = 4256 bytes.
    if (m_from < m_to) {
        // Our own documents run about a third larger as RTF than as text.
        m_body.reserve(qsizetype(m_to - m_from) * 4 / 3 + 256);
        for (QTextBlock b = m_document->findBlock(m_from); b.isValid() && b.position() < m_to;
             b = b.next())
            writeBlock(b);
    }

    QByteArray out;
    out.reserve(m_body.size() + 1024);
    out.append("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029");
    m_fonts.appendTable(out);
    out.append("\r\n");
    // The colour table is left out when no format used a colour.
    if (!m_colors.isEmpty()) {
        m_colors.appendTable(out);
        out.append("\r\n");
    }
    out.append("\\viewkind4\\uc1");
    out.append(m_body);
    out.append('}');
    return out;
}

RtfWriterBody::ListKind RtfWriterBody::listKind(const QTextList *list)
{
    if (!list)
        return ListKind::None;
    return isBulletStyle(list->format().style()) ? ListKind::Bullet : ListKind::Number;
}

void RtfWriterBody::writeBlock(const QTextBlock &block)
{
    // When the range starts at the document's start, blocks the table writer counts as
    // placeholders are left out.
    if (m_from == 0 && RtfWriterTable::isPlaceholder(block))
        return;
    const RtfWriterTable::Place place = m_tables.enter(block);
    const QTextList *list = block.textList();
    const ListKind kind = listKind(list);
    ParaProps para = paraProps(block);
    para.inTable = place.inTable;

    // The items of one list after its first run on without \pard, as long as nothing of
    // the paragraph format changes; every other paragraph restates its whole format.
    if (kind != ListKind::None && list == m_lastList && para == m_lastPara) {
        writeListText(list, block, kind);
    } else {
        if (para.pageBreak)
            m_words.raw("\\page\r\n");
        m_words.word("\\pard");
        if (place.inTable)
            m_words.word("\\intbl");
        if (kind != ListKind::None)
            writeListStart(list, block, kind);
        writeParaProps(para);
    }
    m_lastList = list;
    m_lastPara = para;

    const int blockStart = block.position();
    const int blockEnd = blockStart + block.length() - 1; // the separator's position
    // Length 1 means the paragraph holds only its separator.
    if (block.length() <= 1 && !block.charFormat().isTableCellFormat()) {
        // An empty paragraph keeps the format of the text typed into it (a cell's first
        // paragraph has the cell's instead).
        switchTo(charProps(block.charFormatIndex(), [&] { return block.charFormat(); }));
    }
    QString text;
    // Each fragment is cut to the range: a fragment at 10..20 with the range 15..30 writes its
    // text from offset 5, 5 characters long.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int fs = fragment.position();
        const int fe = fs + fragment.length();
        const int s = std::max(fs, m_from);
        const int e = std::min(fe, m_to);
        if (s >= e)
            continue;
        const CharProps &props =
            charProps(fragment.charFormatIndex(), [&] { return fragment.charFormat(); });
        // The link switches before images are handled, so an image inside a link is written within
        // the link's field.
        switchLink(props.link);
        if (props.image) {
            const QTextImageFormat image = fragment.charFormat().toImageFormat();
            // Each position of an image fragment is one image; an embedded object is tried first,
            // then a picture, and an image that neither can write leaves no output.
            for (int i = s; i < e; ++i) {
                QByteArray picture;
                if (RtfWriterObject::append(picture, m_document, image) ||
                    RtfWriterPicture::append(picture, m_document, image))
                    m_words.raw(picture);
            }
            continue;
        }
        // Other objects are left out entirely.
        if (props.object)
            continue;
        switchTo(props);
        // The fragment text is kept in a variable declared outside the loop because the view
        // handed to the writer points into it.
        text = fragment.text();
        m_words.text(QStringView(text).mid(s - fs, e - s), m_fonts.isSymbol(props.font));
    }
    // Closes any open link at the paragraph's end, so the field stays within its paragraph.
    switchLink(QString());
    // The paragraph mark is written only when its separator lies inside the range: a range ending
    // in mid-paragraph has no final \par, while the whole document's range takes in the last
    // separator.
    if (blockEnd < m_to) {
        if (place.endsCell)
            m_tables.endCell();
        else
            m_words.raw("\\par\r\n");
    }
}

// A link is a HYPERLINK field around its shown text, which keeps its formatting inside
// the field's result. A field never runs past the end of its paragraph.
void RtfWriterBody::switchLink(const QString &link)
{
    if (link == m_link)
        return;
    // The two braces close the result group and the field group; the group close drops the
    // character properties set inside the link, so the state from before the link is restored to
    // match.
    if (!m_link.isEmpty()) {
        m_words.raw("}}");
        m_state = m_stateBeforeLink;
    }
    m_link = link;
    if (link.isEmpty())
        return;
    m_stateBeforeLink = m_state;
    // In the instruction a quoted argument escapes its quotes and backslashes; a link
    // into the document itself names its bookmark with \l.
    QString argument = link;
    // For example, "#intro" is written as HYPERLINK \l "intro", and a"b as HYPERLINK "a\"b".
    const bool bookmark = argument.startsWith(u'#');
    if (bookmark)
        argument.remove(0, 1);
    argument.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    // Neither group holds a group of its own: our HTML converter reads a brace followed
    // by text as text.
    m_words.raw("{\\field{\\*\\fldinst");
    m_words.text(bookmark ? QStringLiteral(" HYPERLINK \\l \"") : QStringLiteral(" HYPERLINK \""));
    m_words.text(argument);
    m_words.text(u"\"");
    m_words.raw("}{");
    m_words.word("\\fldrslt");
}

void RtfWriterBody::writeListStart(const QTextList *list, const QTextBlock &block, ListKind kind)
{
    // The shown list text comes before the \*\pn destination that describes how the list is
    // numbered.
    writeListText(list, block, kind);
    if (kind == ListKind::Bullet) {
        const QByteArray f = QByteArray::number(m_fonts.symbolIndex());
        m_words.raw("{\\*\\pn\\pnlvlblt\\pnf" + f + "\\pnindent0{\\pntxtb\\'B7}}");
        return;
    }
    const QTextListFormat format = list->format();
    m_words.raw("{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0");
    // Each list's numbering starts from the number of this block, the list's first block to
    // restate its format.
    m_words.word("\\pnstart", ListNumbers::number(list, block));
    switch (format.style()) {
    case QTextListFormat::ListLowerAlpha: m_words.word("\\pnlcltr"); break;
    case QTextListFormat::ListUpperAlpha: m_words.word("\\pnucltr"); break;
    case QTextListFormat::ListLowerRoman: m_words.word("\\pnlcrm"); break;
    case QTextListFormat::ListUpperRoman: m_words.word("\\pnucrm"); break;
    // ListDecimal and any other style fall through to decimal numbers.
    default: m_words.word("\\pndec"); break;
    }
    if (!format.numberPrefix().isEmpty()) {
        m_words.raw("{");
        m_words.word("\\pntxtb");
        m_words.text(format.numberPrefix());
        m_words.raw("}");
    }
    // Qt numbers "1." when the list names no suffix.
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                             : QStringLiteral(".");
    // A suffix the list sets to empty writes no \pntxta group at all.
    if (!suffix.isEmpty()) {
        m_words.raw("{");
        m_words.word("\\pntxta");
        m_words.text(suffix);
        m_words.raw("}");
    }
    m_words.raw("}");
}

void RtfWriterBody::writeListText(const QTextList *list, const QTextBlock &block, ListKind kind)
{
    if (kind == ListKind::Bullet) {
        const QByteArray f = QByteArray::number(m_fonts.symbolIndex());
        m_words.raw("{\\pntext\\f" + f + "\\'B7\\tab}");
        return;
    }
    // A numbered item's shown text is written in font 0, followed by a tab.
    m_words.raw("{");
    m_words.word("\\pntext");
    m_words.word("\\f", 0);
    m_words.text(ListNumbers::text(list, block), m_fonts.isSymbol(0));
    m_words.raw("\\tab}");
}

void RtfWriterBody::writeParaProps(const ParaProps &props)
{
    // \pard has just reset every paragraph property, so zero values are left out.
    if (props.fi)
        m_words.word("\\fi", props.fi);
    if (props.li)
        m_words.word("\\li", props.li);
    if (props.ri)
        m_words.word("\\ri", props.ri);
    if (props.sb)
        m_words.word("\\sb", props.sb);
    if (props.sa)
        m_words.word("\\sa", props.sa);
    // \slmult always goes with \sl, so a reader never keeps a multiple from an earlier paragraph.
    if (props.sl) {
        m_words.word("\\sl", props.sl);
        m_words.word("\\slmult", props.slmult ? 1 : 0);
    }
    switch (props.align) {
    case 1: m_words.word("\\qr"); break;
    case 2: m_words.word("\\qc"); break;
    case 3: m_words.word("\\qj"); break;
    default: break;
    }
    for (const Tab &tab : props.tabs) {
        // Left tabs have no type word; only \tx is written for them.
        switch (tab.type) {
        case QTextOption::RightTab: m_words.word("\\tqr"); break;
        case QTextOption::CenterTab: m_words.word("\\tqc"); break;
        case QTextOption::DelimiterTab: m_words.word("\\tqdec"); break;
        default: break;
        }
        m_words.word("\\tx", tab.position);
    }
}

void RtfWriterBody::switchTo(const CharProps &next)
{
    CharProps &cur = m_state;
    // Only the properties that differ from the last written state are written, and the whole state
    // is stored afterwards.
    if (next.color != cur.color)
        m_words.word("\\cf", next.color);
    if (next.highlight != cur.highlight)
        m_words.word("\\highlight", next.highlight);
    if (next.underline != cur.underline)
        m_words.word(next.underline ? "\\ul" : "\\ulnone");
    if (next.bold != cur.bold)
        m_words.word(next.bold ? "\\b" : "\\b0");
    if (next.italic != cur.italic)
        m_words.word(next.italic ? "\\i" : "\\i0");
    if (next.strike != cur.strike)
        m_words.word(next.strike ? "\\strike" : "\\strike0");
    if (next.vertical != cur.vertical) {
        m_words.word(next.vertical == 1   ? "\\super"
                     : next.vertical == 2 ? "\\sub"
                                          : "\\nosupersub");
    }
    if (next.font != cur.font)
        m_words.word("\\f", next.font);
    if (next.size != cur.size)
        m_words.word("\\fs", next.size);
    // Language 0 stands for the default language, which is written out when switching back to it.
    if (next.lang != cur.lang)
        m_words.word("\\lang", next.lang ? next.lang : DefaultLanguage);
    cur = next;
}

RtfWriterBody::CharProps RtfWriterBody::resolve(const QTextCharFormat &f)
{
    CharProps p;
    // The link is read before the image and object checks return, so images inside links keep
    // their link.
    if (f.isAnchor())
        p.link = f.anchorHref();
    if (f.isImageFormat()) {
        p.image = true;
        return p;
    }
    if (f.objectType() != QTextFormat::NoObject) {
        p.object = true;
        return p;
    }
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        p.color = m_colors.indexOf(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        p.highlight = m_colors.indexOf(f.background().color());
    p.underline = f.fontUnderline();
    // Weights below QFont::Bold, DemiBold among them, are written as not bold.
    p.bold = f.fontWeight() >= QFont::Bold;
    p.italic = f.fontItalic();
    p.strike = f.fontStrikeOut();
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: p.vertical = 1; break;
    case QTextCharFormat::AlignSubScript: p.vertical = 2; break;
    default: break;
    }
    p.font = m_fonts.indexOf(RtfModel::fontName(f));
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : m_defaultPointSize;
    // Font sizes are half points: 10.5 points gives \fs21.
    p.size = int(std::lround(points * 2));
    if (f.hasProperty(RtfModel::Language))
        p.lang = f.intProperty(RtfModel::Language);
    // The default language is stored as 0, so text in it matches the starting state and needs no
    // \lang word.
    if (p.lang == DefaultLanguage)
        p.lang = 0;
    return p;
}

RtfWriterBody::ParaProps RtfWriterBody::paraProps(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    ParaProps p;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // Justify is checked first, then centre, then right; any other alignment stays 0 and writes no
    // word.
    if (a & Qt::AlignJustify)
        p.align = 3;
    else if (a & Qt::AlignHCenter)
        p.align = 2;
    else if (a & Qt::AlignRight)
        p.align = 1;
    p.fi = twips(BulletIndent::firstLine(f));
    p.li = twips(f.leftMargin());
    p.ri = twips(f.rightMargin());
    p.sb = twips(f.topMargin());
    p.sa = twips(f.bottomMargin());
    // The line spacing properties are copied as stored, with no conversion to twips.
    p.sl = f.property(RtfModel::LineSpacing).toInt();
    p.slmult = f.property(RtfModel::LineSpacingMultiple).toBool();
    p.pageBreak = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    for (const QTextOption::Tab &tab : tabs)
        p.tabs.append(Tab{int(tab.type), twips(tab.position)});
    return p;
}
