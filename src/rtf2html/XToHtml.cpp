/*
 * Converts RTF text to simple HTML in one pass of an XSARTF reader with group collection on. Its
 * tokens reach m_XSARtf_OnNextToken, which starts the body at the first paragraph or table mark,
 * turns formatting words into tags in m_Paragraph and moves each finished paragraph into m_HTML.
 * Each innermost group reaches m_XSARtf_OnNextSection whole; pictures, font and colour table
 * entries and hyperlink fields are read again by readSection with a second reader whose tokens
 * m_rtfSection_OnNextToken sorts by m_SectionKind. The tables fill m_Fonts and m_Colors, keyed by
 * the control word (\f1, \cf1) that selects them later. ConvertRTF runs first; HTML then closes
 * the open tags.
 */
#include "rtf2html/XToHtml.h"

#include "platform/Cp1250.h"
#include "platform/LinkAddress.h"
#include "platform/Twips.h"

#include <cmath>
#include <stdexcept>

namespace {

// Which kind of group readSection is reading; it chooses the branch in m_rtfSection_OnNextToken.
enum SectionKind {
    NoSection = 0,
    PictureSection = 1,
    FontSection = 2,
    ColorSection = 3,
    TextSection = 4,
};

// A whole number as the design's numeric conversion reads it: spaces around, an
// optional sign, decimal digits. False for anything else, empty text included.
bool wholeNumber(QStringView text, qint64 *value)
{
    text = text.trimmed();
    bool ok = false;
    // toLongLong accepts a leading sign and fails on empty text, on any other character and on a
    // value beyond 64 bits.
    const qint64 v = text.toLongLong(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

// The number after the first `skip` characters of a control word of a section; one
// that cannot be read is an error of the section reader.
qint64 numberAfter(QStringView token, qsizetype skip)
{
    qint64 value = 0;
    // For example, \picwgoal1440 with skip 9 gives 1440; the exception is caught by the section
    // reader's Start, which ends that reading with its failure message.
    if (!wholeNumber(token.size() > skip ? token.sliced(skip) : QStringView(), &value))
        throw std::runtime_error("control word without a number");
    return value;
}

// Halves go to the even neighbour.
qint64 roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which by default is to nearest with halves to
    // even: 10.5 gives 10, 11.5 gives 12.
    return qint64(std::nearbyint(value));
}

QString hexByte(qint64 value)
{
    // 0 gives "00" and 255 gives "FF"; a negative value is written as its low 32 bits, so -1 gives
    // "FFFFFFFF".
    QString hex =
        QString::number(value < 0 ? quint64(quint32(value)) : quint64(value), 16).toUpper();
    if (hex.size() == 1)
        hex.prepend(u'0');
    return hex;
}

// The character of a hex escape: its last two characters read as a hexadecimal number,
// as many leading hexadecimal digits as there are (none gives 0), in Windows-1250.
QChar hexCharacter(QStringView token)
{
    // \'e9 yields "e9", that is 0xE9; a cut-short \'4 yields "'4", whose first character stops the
    // loop at once and gives 0.
    const QStringView digits = token.size() > 2 ? token.last(2) : token;
    unsigned code = 0;
    for (QChar c : digits) {
        unsigned v;
        if (c >= u'0' && c <= u'9')
            v = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            v = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            v = c.unicode() - u'A' + 10;
        else
            break;
        code = code * 16 + v;
    }
    return Cp1250::toUnicode(static_cast<unsigned char>(code));
}

// Appends text with the four characters that could end an attribute or open a tag
// written as entities, so that nothing from the document becomes markup.
void appendMarkupSafe(QString &out, QStringView text)
{
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out.append(u"&amp;"); break;
        case u'<': out.append(u"&lt;"); break;
        case u'>': out.append(u"&gt;"); break;
        case u'"': out.append(u"&quot;"); break;
        default: out.append(c); break;
        }
    }
}

} // namespace

XToHtml::XToHtml() = default;
XToHtml::~XToHtml() = default;

bool XToHtml::ConvertRTF(const QString &varRTF)
{
    m_Fonts.clear();
    m_Colors.clear();
    m_BodyStarted = false;
    m_InList = false;
    m_FontTableDone = false;
    m_ColorTableDone = false;
    m_FontOpen = false;
    m_SizeOpen = false;
    m_ColorOpen = false;
    m_SectionKind = NoSection;
    m_HTML.clear();
    m_Paragraph.clear();
    m_Failures.clear();
    m_InLink = false;

    bool result = false;
    try {
        // A fresh reader for each conversion; its handlers capture this, and the reset below ends
        // it before ConvertRTF returns.
        m_XSARtf = std::make_unique<XSARTF>();
        m_XSARtf->OnNextToken = [this](QStringView t, TokenKind k) { m_XSARtf_OnNextToken(t, k); };
        m_XSARtf->OnNextSection = [this](const QString &s) { m_XSARtf_OnNextSection(s); };
        m_XSARtf->OpenRTF(varRTF);
        result = m_XSARtf->Start();
        // Failures from readSection were added while Start ran, so the reader's own message comes
        // after them.
        if (!result)
            m_Failures.append(m_XSARtf->errorString());
    } catch (...) {
        result = false;
    }
    m_XSARtf.reset();
    return result;
}

QString XToHtml::HTML()
{
    // Closed as colour, size, then font; the flags are cleared, so a second call adds nothing.
    // Text still in m_Paragraph, not yet ended by \par or a cell mark, is not part of the result.
    if (m_ColorOpen) {
        m_ColorOpen = false;
        m_HTML.append(u"</font>");
    }
    if (m_SizeOpen) {
        m_SizeOpen = false;
        m_HTML.append(u"</span>");
    }
    if (m_FontOpen) {
        m_FontOpen = false;
        m_HTML.append(u"</font>");
    }
    return m_HTML;
}

void XToHtml::endParagraph()
{
    // List items go out as <li>; other paragraphs as <p> with m_Align 1 right, 2 center and
    // anything else left. The alignment returns to left for the next paragraph.
    if (m_InList) {
        m_HTML.append(u"<li>");
        m_HTML.append(m_Paragraph);
        m_HTML.append(u"</li>");
    } else {
        m_HTML.append(u"<p align=\"");
        m_HTML.append(m_Align == 1 ? u"right" : m_Align == 2 ? u"center" : u"left");
        m_HTML.append(u"\">");
        m_HTML.append(m_Paragraph);
        m_HTML.append(u"</p>");
    }
    m_Paragraph.resize(0);
    m_Align = 0;
}

// "&" first, then a leading space, then "<", ">" and the double quote, then the
// copyright and registered signs; done in one pass, which gives the same result.
void XToHtml::appendEscaped(QStringView text)
{
    // Runs between entities are copied as slices; only a space at index 0 of the token becomes
    // &nbsp;, so " a<b" gives "&nbsp;a&lt;b".
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t *entity = nullptr;
        switch (c) {
        case u'&': entity = u"&amp;"; break;
        case u' ':
            if (i == 0)
                entity = u"&nbsp;";
            break;
        case u'<': entity = u"&lt;"; break;
        case u'>': entity = u"&gt;"; break;
        case u'"': entity = u"&quot;"; break;
        case 0x00A9: entity = u"&copy;"; break;
        case 0x00AE: entity = u"&reg;"; break;
        default: break;
        }
        if (!entity)
            continue;
        m_Paragraph.append(text.sliced(done, i - done));
        m_Paragraph.append(QStringView(entity));
        done = i + 1;
    }
    m_Paragraph.append(text.sliced(done));
}

void XToHtml::m_XSARtf_OnNextToken(QStringView strToken, TokenKind lngToken)
{
    const QStringView t = strToken;
    switch (lngToken) {
    case tkControl: break;
    case tkHexChar: {
        // Unlike plain text, a decoded character is kept even before the body has started.
        const QChar c = hexCharacter(t);
        appendMarkupSafe(m_Paragraph, QStringView(&c, 1));
        return;
    }
    case tkText:
        // Text before the body has started is dropped.
        if (m_BodyStarted)
            appendEscaped(t);
        return;
    default: return;
    }

    // \pard also passes the \par test below; the list is closed first, so the pending paragraph is
    // written after </ul> as an ordinary <p>.
    if (t.startsWith(u"\\pard") && m_InList) {
        m_InList = false;
        m_HTML.append(u"</ul>");
    }
    // Every control word beginning with \par starts the body, \pard included; an empty paragraph
    // writes nothing.
    if (t.startsWith(u"\\par")) {
        m_BodyStarted = true;
        if (!m_Paragraph.isEmpty())
            endParagraph();
    }
    // A table's rows start the body as a paragraph does, and every cell's text shows as a
    // paragraph of its own.
    if (t == u"\\trowd" || t == u"\\intbl")
        m_BodyStarted = true;
    if (t == u"\\cell" || t == u"\\nestcell" || t == u"\\row" || t == u"\\nestrow") {
        m_BodyStarted = true;
        if (!m_Paragraph.isEmpty())
            endParagraph();
    }
    if (!m_BodyStarted)
        return;

    if (t == u"\\line") {
        m_Paragraph.append(u"<br>");
        return;
    }

    // Alignment words set the value endParagraph reads for the paragraph in progress.
    if (t == u"\\ql")
        m_Align = 0;
    else if (t == u"\\qc")
        m_Align = 2;
    else if (t == u"\\qr")
        m_Align = 1;

    if (t == u"\\b")
        m_Paragraph.append(u"<strong>");
    else if (t == u"\\b0")
        m_Paragraph.append(u"</strong>");
    else if (t == u"\\i")
        m_Paragraph.append(u"<em>");
    else if (t == u"\\i0")
        m_Paragraph.append(u"</em>");
    else if (t == u"\\ul")
        m_Paragraph.append(u"<u>");
    else if (t == u"\\ulnone")
        m_Paragraph.append(u"</u>");

    // \f with a number selects a table font: \f1 closes an open font tag and opens <font
    // face="..."> with the table's name. \fs is left to the size branch below, and other \f words
    // find no key.
    if (m_FontTableDone && t.startsWith(u"\\f") && !(t.size() > 2 && t[2] == u's')) {
        const auto it = m_Fonts.constFind(t.toString());
        if (it != m_Fonts.constEnd()) {
            if (m_FontOpen)
                m_Paragraph.append(u"</font>");
            m_Paragraph.append(u"<font face=\"");
            appendMarkupSafe(m_Paragraph, it.value());
            m_Paragraph.append(u"\">");
            m_FontOpen = true;
        }
    }

    if (t.startsWith(u"\\fs")) {
        qint64 n = 0;
        // \fs24 gives 12pt, and \fs21 gives 10.5 and so 10pt; \fs with no number is ignored.
        if (wholeNumber(t.sliced(3), &n)) {
            if (m_SizeOpen)
                m_Paragraph.append(u"</span>");
            m_Paragraph.append(u"<span style=\"font-size: ");
            m_Paragraph.append(QString::number(roundHalfEven(double(n) / 2)));
            m_Paragraph.append(u"pt;\">");
            m_SizeOpen = true;
        }
    }

    if (m_ColorTableDone && t.startsWith(u"\\cf")) {
        // \cf0 writes a closing tag; an unknown colour number writes nothing and leaves
        // m_ColorOpen as it was.
        if (t == u"\\cf0") {
            m_Paragraph.append(u"</font>");
        } else {
            const auto it = m_Colors.constFind(t.toString());
            if (it == m_Colors.constEnd())
                return;
            m_Paragraph.append(u"<font color=\"");
            appendMarkupSafe(m_Paragraph, it.value());
            m_Paragraph.append(u"\">");
        }
        m_ColorOpen = true;
    }
}

bool XToHtml::readSection(const QString &strSection, int kind)
{
    // The second reader has collection off, so every token, braces included, reaches
    // m_rtfSection_OnNextToken; a number there that cannot be read throws, Start catches it, and
    // the failure message is recorded.
    m_SectionKind = kind;
    m_SectionText.clear();
    m_rtfSection = std::make_unique<XSARTF>();
    m_rtfSection->setSection(true);
    m_rtfSection->OnNextToken = [this](QStringView t, TokenKind k) {
        m_rtfSection_OnNextToken(t, k);
    };
    m_rtfSection->OpenRTF(strSection);
    const bool ok = m_rtfSection->Start();
    if (!ok)
        m_Failures.append(m_rtfSection->errorString());
    m_rtfSection.reset();
    return ok;
}

// The groups of a HYPERLINK field arrive as they close: the instruction (the \fldinst
// group or a group inside it), then the result and the groups inside it, then the field's
// group, when the result's text is shown.
bool XToHtml::linkSection(const QString &strSection)
{
    const QString &s = strSection;
    // Inside a link a picture is not consumed here, so it gets the ordinary picture handling.
    if (m_InLink && s.startsWith(u"{\\pict"))
        return false;
    // The field's own group closes last and writes the collected result text, as a link only when
    // LinkAddress accepts the address and as plain escaped text otherwise.
    if (m_InLink && s.startsWith(u"{\\field")) {
        m_InLink = false;
        const bool link = LinkAddress::isOpenable(m_LinkAddress);
        if (link) {
            m_Paragraph.append(u"<a href=\"");
            appendMarkupSafe(m_Paragraph, m_LinkAddress);
            m_Paragraph.append(u"\">");
        }
        appendEscaped(m_LinkText);
        if (link)
            m_Paragraph.append(u"</a>");
        return true;
    }
    // A further instruction group inside the link adds nothing.
    if (m_InLink && s.startsWith(u"{\\*\\fldinst"))
        return true;
    // Outside a link, only a group that mentions HYPERLINK, in any letter case, can start one.
    if (!m_InLink && !s.contains(u"HYPERLINK", Qt::CaseInsensitive))
        return false;
    // A failed reading leaves the group to the ordinary handling.
    if (!readSection(s, TextSection))
        return false;
    QString text = m_SectionText;
    if (s.startsWith(u"{\\*\\fldinst"))
        text = text.trimmed();
    if (!m_InLink) {
        // An instruction in which no address is found starts no link.
        const QString address = LinkAddress::fromFieldInstruction(text.trimmed());
        if (address.isEmpty())
            return false;
        m_InLink = true;
        m_LinkAddress = address;
        m_LinkText.clear();
        return true;
    }
    // Each result group that closes inside the link adds its text, in closing order.
    m_LinkText.append(text);
    return true;
}

void XToHtml::m_XSARtf_OnNextSection(const QString &strSection)
{
    const QString &s = strSection;
    // Links are handled only once the body has started; a consumed group skips the handling below.
    if (m_BodyStarted && linkSection(s)) {
        m_SectionKind = NoSection;
        return;
    }
    try {
        if (s.startsWith(u"{\\pict")) {
            readSection(s, PictureSection);
            // The goal size is in twips; at 15 twips per pixel, 1440 gives 96. A picture without
            // \picwgoal or \pichgoal reuses the previous picture's value.
            const double tpp = Twips::twipsPerPixel();
            m_Paragraph.append(u"<img src=\"\" border=\"0\" width=\"");
            m_Paragraph.append(QString::number(roundHalfEven(double(m_PicWidth) / tpp)));
            m_Paragraph.append(u"\" height=\"");
            m_Paragraph.append(QString::number(roundHalfEven(double(m_PicHeight) / tpp)));
            m_Paragraph.append(u"\">");
        } else if (s.startsWith(u"{\\*\\pn")) {
            m_InList = true;
            // Appended straight to m_HTML, ahead of the paragraph still being built.
            m_HTML.append(u"<UL>");
        } else if (s.compare(u"{\\fonttbl}", Qt::CaseInsensitive) == 0) {
            m_FontTableDone = true;
        } else if (s.startsWith(u"{\\f")) {
            readSection(s, FontSection);
            // {\f1\fswiss Name;} gives key \f1 and name "Name"; the last text run in the group is
            // taken as the name.
            if (m_FontName.endsWith(u';'))
                m_FontName.chop(1);
            const QString key = m_FontKey.toLower();
            // A font number already in the table keeps its first entry.
            if (!m_Fonts.contains(key))
                m_Fonts.insert(key, m_FontName);
        } else if (s.startsWith(u"{\\colortbl")) {
            // Colour lookup is turned on even when the table's reading failed.
            readSection(s, ColorSection);
            m_ColorTableDone = true;
        }
    } catch (...) {
        // A section that cannot be handled is left out; the conversion goes on.
        m_rtfSection.reset();
        return;
    }
    m_SectionKind = NoSection;
}

void XToHtml::m_rtfSection_OnNextToken(QStringView strToken, TokenKind lngToken)
{
    const QStringView t = strToken;
    switch (m_SectionKind) {
    case TextSection:
        // Text, decoded hex characters and tabs make up a link's text; other control words are
        // dropped.
        if (lngToken == tkText)
            m_SectionText.append(t);
        else if (lngToken == tkHexChar)
            m_SectionText.append(hexCharacter(t));
        else if (lngToken == tkControl && t == u"\\tab")
            m_SectionText.append(u'\t');
        return;
    case PictureSection:
        if (lngToken != tkControl)
            return;
        if (t.startsWith(u"\\picwgoal"))
            m_PicWidth = numberAfter(t, 9);
        else if (t.startsWith(u"\\pichgoal"))
            m_PicHeight = numberAfter(t, 9);
        return;
    case FontSection:
        // A control word whose third character is a digit, such as \f12, is the key; \fswiss or
        // \fcharset238 are not.
        if (lngToken == tkControl && t.size() > 2 && t[2] >= u'0' && t[2] <= u'9')
            m_FontKey = t.toString();
        else if (lngToken == tkText)
            m_FontName = t.toString();
        return;
    case ColorSection:
        if (lngToken != tkControl)
            return;
        if (t.startsWith(u"\\red")) {
            m_Red = numberAfter(t, 4);
        } else if (t.startsWith(u"\\green")) {
            m_Green = numberAfter(t, 6);
        } else if (t.startsWith(u"\\blue")) {
            // The ";" that ends the colour goes first.
            m_Blue = numberAfter(t.chopped(1), 5);
            // Each \blue completes one entry, numbered from 1 in order, so the first colour that
            // has a \blue is \cf1; \red255\green0\blue0 gives "#FF0000". A missing \red or \green
            // keeps the previous entry's value.
            const QString key = QStringLiteral("\\cf") + QString::number(m_Colors.size() + 1);
            if (!m_Colors.contains(key))
                m_Colors.insert(key, QLatin1Char('#') + hexByte(m_Red) + hexByte(m_Green) +
                                         hexByte(m_Blue));
        }
        return;
    default: return;
    }
}
