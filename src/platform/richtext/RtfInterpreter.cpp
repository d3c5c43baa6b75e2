/*
 * Reads an RTF byte stream into a QTextDocument through RtfDocumentBuilder, with RtfTableBuilder
 * gathering table rows. RtfTokenizer yields braces, words, symbols, text, hex bytes and \bin data.
 * A stack of State keeps one entry per open group, each pushed as a copy of its parent, so
 * property and destination changes end with their closing brace. Closing a group commits font,
 * style and list override entries, pictures, \pn numbering and objects. 8-bit text is buffered and
 * decoded with one code page whenever a word, brace or destination change flushes it.
 */
#include "platform/richtext/RtfInterpreter.h"

#include "platform/LinkAddress.h"
#include "platform/richtext/RtfCodePages.h"
#include "platform/richtext/RtfControlWords.h"
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfObject.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfProperties.h"
#include "platform/richtext/RtfTableBuilder.h"
#include "platform/richtext/RtfTokenizer.h"
#include "platform/richtext/RtfUndeclaredUtf8.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextListFormat>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Cw = RtfControl;

// Bounds that keep hostile input from growing anything without limit.
constexpr int MaxTwips = 31680; // 22 inches
// Counted per paragraph; further \tx stops are dropped.
constexpr int MaxTabs = 64;
// Once a table holds this many entries, new ones are dropped; it also bounds the colour and \ls
// numbers that a run may name.
constexpr int MaxTableEntries = 100000; // fonts, colours, styles, lists, fields
// Levels kept per list definition; \ilvl is clamped to 0..MaxListLevels-1.
constexpr int MaxListLevels = 9;
// The limit is checked before each append, so the last piece added may pass it; the same holds for
// MaxListText.
constexpr qsizetype MaxInstruction = 4096;
constexpr qsizetype MaxListText = 256;

// Where the text and words of a group go. Each State has its own, so a destination lasts until its
// group closes, and a nested group starts in its parent's destination.
enum class Dest : quint8 {
    Body,
    Skip,
    FontTable,
    ColorTable,
    StyleSheet,
    ListTable,
    ListOverrideTable,
    Pict,
    Field,
    FieldInst,
    Pn,
    ListText,
    Object,
    NestedObject, // an object inside another one's result: only its result counts
    ObjClass,
    ObjName,
    ObjData,
};

// One entry per open brace group, pushed by groupOpen as a copy of its parent.
struct State
{
    Dest dest = Dest::Body;
    RtfCharProps cp;
    RtfParaProps pp;
    int uc = 1;
    // Index into fields of the \field this group is in; -1 when there is none or the table was
    // full.
    int field = -1;
    // -1 marks an entry that is not stored (\cs, \ds, \ts); 0 or more is the \s number it is
    // stored under when its group closes.
    int styleEntry = -2; // -2: not a style sheet entry
};

struct FontEntry
{
    QString name;
    // 0 leaves the document's code page in force for text in this font.
    int codePage = 0;
    bool symbol = false; // private-use U+F0xx shows the font's symbol
};

struct ListLevel
{
    // A QTextListFormat::Style; 0 puts the paragraph in no list.
    int style = QTextListFormat::ListDisc;
    int start = 1;
};

struct ListDef
{
    // The \listid; levels are kept in the order their \listlevel words came.
    int id = 0;
    std::vector<ListLevel> levels;
};

struct Field
{
    QString instruction;
    // Index into links; stays -1 until \fldrslt finds a target in the instruction.
    int link = -1;
};

// Characters that would end a paragraph or stand for an object are not text in a
// document: `s` without them (kept in `buffer` when any was taken out).
QStringView textOnly(QStringView s, QString &buffer)
{
    buffer = QString();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if ((c < 0x20 && c != u'\t') || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC ||
            c == 0x7F) {
            if (buffer.isNull())
                buffer = s.first(i).toString();
            continue;
        }
        if (!buffer.isNull())
            buffer.append(QChar(c));
    }
    return buffer.isNull() ? s : QStringView(buffer);
}

// Hex digits into bytes, other characters passed over; false once `max` bytes are held
// (the rest is dropped).
bool appendHexDigits(QByteArrayView digits, QByteArray &out, bool &highNibble, uchar &byte,
                     qsizetype max)
{
    // highNibble and byte live in the caller between calls, so a byte whose two digits arrive in
    // different text tokens is still assembled. Example: "4" then "1" first stores 0x40 in byte,
    // then appends 0x41.
    bool fits = true;
    for (const char c : digits) {
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        if (v < 0)
            continue;
        if (highNibble) {
            byte = uchar(v << 4);
        } else if (out.size() < max) {
            out.append(char(byte | v));
        } else {
            fits = false;
        }
        highNibble = !highNibble;
    }
    return fits;
}

// Negative values stay allowed, so first-line and side indents may be negative, within ±MaxTwips.
int clampTwips(int v)
{
    return std::clamp(v, -MaxTwips, MaxTwips);
}

// Packs the \ls number into the high 32 bits and the level into the low 32. Going through quint32
// stops a negative number's sign from spreading into the other half. Example: ls 2, level 1 gives
// 0x0000000200000001.
quint64 listLevelKey(int ls, int level)
{
    return (quint64(quint32(ls)) << 32) | quint32(level);
}

// \levelnfc codes not listed fall back to decimal; 255 gives 0, which listKey reads as no list.
int listStyleForNfc(int nfc)
{
    switch (nfc) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 23: return QTextListFormat::ListDisc;
    case 255: return 0;
    default: return QTextListFormat::ListDecimal;
    }
}

} // namespace

// Everything one run needs. Constructing the builder here opens its edit block, which
// builder.finish closes.
struct RtfInterpreter::Private
{
    Private(const QTextCursor &cursor, bool replace)
        : builder(cursor, replace ? RtfDocumentBuilder::Replace : RtfDocumentBuilder::Insert)
    {
        // The table builder reads colour indices from this same list, so it also sees colours
        // committed later.
        tables.setColors(&colors);
    }

    RtfDocumentBuilder builder;
    RtfTableBuilder tables;
    RtfCodePages codePages;
    std::vector<State> states;
    // A skipped destination pushes no State for its inner groups; this count pairs their closing
    // braces instead.
    int skipGroups = 0; // groups opened inside a skipped destination
    // Groups past MaxDepth share the deepest State; this count pairs their closing braces.
    int flatGroups = 0; // groups opened beyond the depth limit
    // A \* came; the next word or text decides whether the group is skipped.
    bool starPending = false;
    int skipCount = 0; // \uc fallback characters still to skip

    // document
    int ansiCodePage = RtfCodePages::Default;
    bool undeclaredUtf8 = false; // every 8-bit byte is text in UTF-8
    // The \deff number, used for a run whose font is negative (none named).
    int defaultFont = -1;
    QHash<int, FontEntry> fonts;
    QList<QColor> colors; // an invalid colour is the automatic one
    // Maps an \s number to the properties its style sheet entry set; a later entry with the same
    // number replaces an earlier one.
    QHash<int, std::pair<RtfCharProps, RtfParaProps>> styles;
    std::vector<ListDef> lists;
    QHash<int, int> overrides; // \ls -> \listid
    QHash<quint64, int> overrideStarts; // \ls and level -> the start number it sets
    QHash<int, int> listById;  // \listid -> index in lists
    // Indexed by State::field; entries stay for the whole run.
    std::vector<Field> fields;
    // Link targets taken from field instructions, indexed by RtfCharProps::link and Field::link.
    QStringList links;

    // table entries being read
    int fontNumber = -1;
    FontEntry fontEntry;
    // The \fcharset of the entry being read; -1 when none came.
    int fontCharset = -1;
    // An \f started an entry that is not yet committed.
    bool fontOpen = false;
    int red = 0, green = 0, blue = 0;
    // False when no \red, \green or \blue came since the last ';', which makes that entry the
    // automatic colour.
    bool colorSet = false;
    int overrideListId = 0, overrideLs = 0;
    bool overrideOpen = false;
    size_t overrideDepth = 0; // the \listoverride group's depth
    int overrideLevel = -1;   // the \lfolevel being read
    bool overrideLevelStarts = false; // the \lfolevel restarts its level
    QList<std::pair<int, int>> overrideStartList; // level, start of the open override
    // The \pn group being read; finishPn copies these into the enclosing group's paragraph
    // properties.
    int pnStyle = 0, pnLevel = 0, pnStart = 1;
    bool pnBullet = false;
    RtfPicture pict;
    // Shared by \pict and \objdata hex, and reset when either starts.
    bool pictHighNibble = true;
    uchar pictByte = 0;
    // the \object group being read: its depth in `states` (0: none), its words and
    // data, and the first picture of its result, which becomes its character
    RtfObject object;
    int objectDepth = 0;
    int objectResultStart = -1;    // the builder's position when its \result began
    bool objectResultText = false; // its result showed text
    bool objectTooLarge = false;
    std::optional<QTextImageFormat> objectPicture;

    // text
    QByteArray bytes; // undecoded bytes of the current run
    // The code page in force when the first buffered byte came; the whole buffer is decoded with
    // it.
    int bytesCodePage = RtfCodePages::Default;
    QString decoded;
    char16_t highSurrogate = 0;
    QString listText; // \pntext or \listtext of the coming paragraph
    RtfCharProps listTextProps;
    bool haveListText = false;
    // A \cell or \nestcell came outside a captured table; the next text starts with a tab.
    bool pendingCell = false;
    // Set by \page; the next paragraph opened gets a page break before it.
    bool pageBreakPending = false;

    // formats built for the last properties seen
    RtfCharProps formatProps;
    QTextCharFormat format;
    // Bumped each time format is rebuilt; the builder joins text with the same serial into one
    // run.
    quint64 formatSerial = 0;
    bool formatValid = false; // false once a font or colour changes meaning
    // The paragraph properties at the moment the open paragraph was opened, compared with those at
    // its end.
    RtfParaProps openedPara;

    // Needs a State on the stack; run dispatches tokens only after the first brace has pushed one.
    State &top() { return states.back(); }

    void run(QByteArrayView rtf);
    void groupOpen();
    void groupClose();
    void word(const RtfTokenizer::Token &t);
    void symbol(char c);
    void text(QByteArrayView data);
    void binary(QByteArrayView data);
    void flushBytes();
    void deliver(QStringView s);
    void deliverBody(QStringView s);
    void unicode(int value);
    void setDestination(Dest dest);
    bool wordForDestination(Cw cw, int param, bool hasParam);

    int codePageOfFont(int font) const;
    bool isSymbolFont(int font) const;
    int currentCodePage() const;
    const QTextCharFormat &charFormat(const RtfCharProps &cp);
    QTextBlockFormat blockFormat(const RtfParaProps &pp) const;
    RtfListKey listKey(const RtfParaProps &pp) const;
    void ensureParagraph();
    void endParagraph(bool explicitBreak = true);
    void emitPendingCell();
    void commitFont();
    void commitColor();
    void finishPicture();
    bool objectWord(const RtfTokenizer::Token &t, bool star);
    void finishObject();
    void appendPictureCharacter(const QTextImageFormat &f);
    void finishPn(State &parent);
};

RtfInterpreter::RtfInterpreter(const QTextCursor &cursor, bool replace)
    : d(std::make_unique<Private>(cursor, replace))
{}

RtfInterpreter::~RtfInterpreter() = default;

void RtfInterpreter::run(QByteArrayView rtf)
{
    d->run(rtf);
}

// The position of the builder's cursor in the document.
int RtfInterpreter::position() const
{
    return d->builder.position();
}

void RtfInterpreter::Private::run(QByteArrayView rtf)
{
    RtfTokenizer tokenizer(rtf);
    // Decided once over the whole input before any token is read; when set, it overrides every
    // code page in currentCodePage.
    undeclaredUtf8 = RtfUndeclaredUtf8::holds(rtf);
    states.reserve(64);
    for (;;) {
        const RtfTokenizer::Token t = tokenizer.next();
        if (t.kind == RtfTokenizer::End)
            break;
        if (states.empty()) {
            // Nothing before the document's first brace counts.
            if (t.kind == RtfTokenizer::GroupOpen)
                states.push_back(State{});
            continue;
        }
        switch (t.kind) {
        case RtfTokenizer::GroupOpen: groupOpen(); break;
        case RtfTokenizer::GroupClose: groupClose(); break;
        case RtfTokenizer::Text: text(t.data); break;
        case RtfTokenizer::Hex:
            if (top().dest == Dest::Skip)
                break;
            if (skipCount > 0) {
                --skipCount;
                break;
            }
            // Unlike text, an escaped byte after \* clears the star without skipping the group.
            starPending = false;
            if (top().dest == Dest::Pict || top().dest == Dest::ObjData)
                break;
            if (bytes.isEmpty())
                bytesCodePage = currentCodePage();
            bytes.append(char(t.byte));
            break;
        case RtfTokenizer::Binary: binary(t.data); break;
        case RtfTokenizer::Word: word(t); break;
        case RtfTokenizer::Symbol: symbol(t.symbol); break;
        case RtfTokenizer::End: break;
        }
        if (states.empty())
            break; // the document's last brace
    }
    // A truncated document keeps what it held.
    flushBytes();
    if (highSurrogate) {
        highSurrogate = 0;
        // A high surrogate left at the end becomes U+FFFD, but only while a State exists for
        // deliver to use.
        if (!states.empty())
            deliver(u"\uFFFD");
    }
    // Groups left open are closed so their commits still happen; the outermost one stays for
    // endParagraph and the table builder.
    while (states.size() > 1)
        groupClose();
    // Ended without an explicit break, so Insert mode adds no block after the last paragraph.
    if (builder.paragraphOpen())
        endParagraph(false);
    tables.finish();
    builder.finish();
}

void RtfInterpreter::Private::groupOpen()
{
    // Bytes buffered so far belong to the enclosing group's format and destination, so they are
    // decoded first.
    flushBytes();
    skipCount = 0;
    starPending = false;
    if (top().dest == Dest::Skip) {
        ++skipGroups;
        return;
    }
    if (int(states.size()) >= MaxDepth) {
        ++flatGroups;
        return;
    }
    State next = top();
    // The first group inside \stylesheet is one entry and starts from default properties, not from
    // the surrounding text's. Deeper groups inside an entry keep its properties, since styleEntry
    // is then no longer -2.
    if (next.dest == Dest::StyleSheet && next.styleEntry == -2) {
        // A style sheet entry starts from plain properties.
        next.styleEntry = 0;
        next.cp = RtfCharProps{};
        next.pp = RtfParaProps{};
    }
    states.push_back(std::move(next));
}

void RtfInterpreter::Private::groupClose()
{
    flushBytes();
    skipCount = 0;
    starPending = false;
    // Both counters are checked first, so braces of skipped or flattened groups pop nothing and
    // commit nothing.
    if (skipGroups > 0) {
        --skipGroups;
        return;
    }
    if (flatGroups > 0) {
        --flatGroups;
        return;
    }
    State closed = std::move(states.back());
    states.pop_back();
    // The outermost brace: nothing is committed, and run stops.
    if (states.empty())
        return;
    // objectDepth is the stack size when \object was read in its group, so the stack falling below
    // it means that group has closed. Example: \object read with 3 States; its brace leaves 2, and
    // 3 > 2 finishes the object before the parent's destination is looked at.
    if (objectDepth > int(states.size()))
        finishObject();
    State &parent = top();
    switch (closed.dest) {
    case Dest::FontTable:
        // Only a group nested inside the font table commits, which also ends an entry that had no
        // ';'.
        if (parent.dest == Dest::FontTable && fontOpen)
            commitFont();
        break;
    case Dest::StyleSheet:
        // Entries marked -1 or -2 are dropped.
        if (closed.styleEntry >= 0 && styles.size() < MaxTableEntries)
            styles.insert(closed.styleEntry, {closed.cp, closed.pp});
        break;
    // overrideDepth is the count when \listoverride was read. Its own brace leaves one fewer,
    // while an inner \lfolevel group's brace leaves exactly that many.
    case Dest::ListOverrideTable:
        // Only the \listoverride group ends the entry, not a \lfolevel inside it.
        if (parent.dest == Dest::ListOverrideTable && overrideOpen &&
            states.size() < overrideDepth) {
            overrideOpen = false;
            // An override without an \ls number is dropped along with its starts.
            if (overrides.size() < MaxTableEntries && overrideLs != 0) {
                overrides.insert(overrideLs, overrideListId);
                for (const auto &[level, start] : overrideStartList)
                    overrideStarts.insert(listLevelKey(overrideLs, level), start);
            }
        }
        break;
    case Dest::Pict:
        // Groups inside a \pict inherit Dest::Pict; only the outermost one's brace finishes the
        // picture.
        if (parent.dest != Dest::Pict)
            finishPicture();
        break;
    case Dest::Pn:
        // Likewise, only the outermost \pn group sets the paragraph's numbering.
        if (parent.dest != Dest::Pn)
            finishPn(parent);
        break;
    default: break;
    }
}

// Buffered bytes go to the old destination before the switch.
void RtfInterpreter::Private::setDestination(Dest dest)
{
    flushBytes();
    top().dest = dest;
}

// A negative font means \deff. A font not in the table, or one with code page 0, uses the
// document's code page.
int RtfInterpreter::Private::codePageOfFont(int font) const
{
    const auto it = fonts.constFind(font >= 0 ? font : defaultFont);
    if (it != fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return ansiCodePage;
}

bool RtfInterpreter::Private::isSymbolFont(int font) const
{
    const auto it = fonts.constFind(font >= 0 ? font : defaultFont);
    return it != fonts.constEnd() && it->symbol;
}

// Inside the font table the entry being read decides, so its name is decoded in its own charset:
// its \cpg, else its \fcharset, else the document's.
int RtfInterpreter::Private::currentCodePage() const
{
    if (undeclaredUtf8)
        return 65001;
    const State &s = states.back();
    if (s.dest == Dest::FontTable) {
        if (fontEntry.codePage != 0)
            return fontEntry.codePage;
        // A charset with no code page (0) falls back to the document's.
        if (const int cp = fontCharset >= 0 ? RtfCodePages::forCharset(fontCharset) : 0)
            return cp;
        return ansiCodePage;
    }
    return codePageOfFont(s.cp.font);
}

void RtfInterpreter::Private::text(QByteArrayView data)
{
    const Dest dest = top().dest;
    if (dest == Dest::Skip)
        return;
    if (skipCount > 0) {
        const qsizetype n = std::min<qsizetype>(skipCount, data.size());
        skipCount -= int(n);
        data = data.sliced(n);
        if (data.isEmpty())
            return;
    }
    if (starPending) {
        starPending = false;
        // Text right after \* means the starred destination is unknown; the text is lost with the
        // group.
        setDestination(Dest::Skip);
        return;
    }
    if (dest == Dest::Pict) {
        // Bytes past the limit are dropped without notice; only object data records the overflow.
        appendHexDigits(data, pict.data, pictHighNibble, pictByte, RtfPicture::MaxDataBytes);
        return;
    }
    if (dest == Dest::ObjData) {
        if (!appendHexDigits(data, object.data, pictHighNibble, pictByte, RtfObject::MaxDataBytes))
            objectTooLarge = true;
        return;
    }

    // The code page is taken when the buffer starts, so one run decodes with a single code page.
    if (bytes.isEmpty())
        bytesCodePage = currentCodePage();
    bytes.append(data);
}

void RtfInterpreter::Private::binary(QByteArrayView data)
{
    flushBytes();
    if (top().dest == Dest::Skip)
        return;
    if (skipCount > 0) {
        --skipCount;
        return;
    }
    if (top().dest == Dest::Pict) {
        const qsizetype room = RtfPicture::MaxDataBytes - pict.data.size();
        pict.data.append(data.first(std::min(room, data.size())));
    } else if (top().dest == Dest::ObjData) {
        const qsizetype room = RtfObject::MaxDataBytes - object.data.size();
        if (room < data.size())
            objectTooLarge = true;
        object.data.append(data.first(std::min(room, data.size())));
    }
}

// decoded is kept as a member so its storage is reused between flushes; deliver reads it through a
// view.
void RtfInterpreter::Private::flushBytes()
{
    if (bytes.isEmpty())
        return;
    decoded.resize(0);
    codePages.decode(bytesCodePage, bytes, decoded);
    bytes.resize(0);
    deliver(decoded);
}

void RtfInterpreter::Private::unicode(int value)
{
    if (value < 0)
        value += 65536;
    char16_t unit = value >= 0 && value <= 0xFFFF ? char16_t(value) : char16_t(0xFFFD);
    // A second high surrogate in a row turns the first into U+FFFD.
    if (QChar::isHighSurrogate(unit)) {
        if (highSurrogate) {
            highSurrogate = 0;
            deliver(u"\uFFFD");
        }
        highSurrogate = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        if (highSurrogate) {
            const char16_t pair[2] = {highSurrogate, unit};
            highSurrogate = 0;
            deliver(QStringView(pair, 2));
        } else {
            // A low half with no high half before it.
            deliver(u"\uFFFD");
        }
        return;
    }
    // A list's text takes the format of its first character, so its font decides.
    const int font = top().dest == Dest::ListText && haveListText ? listTextProps.font
                                                                   : top().cp.font;
    // Private-use U+F020..U+F0FF in a symbol font is mapped by its low byte: 0xF0B7 goes to
    // symbolChar(0xB7).
    if (unit >= 0xF020 && unit <= 0xF0FF && isSymbolFont(font))
        unit = RtfCodePages::symbolChar(uchar(unit & 0xFF)).unicode();
    deliver(QStringView(&unit, 1));
}

// Routes text by the current group's destination; destinations not listed, such as Pict or Field,
// drop it.
void RtfInterpreter::Private::deliver(QStringView s)
{
    if (s.isEmpty())
        return;
    if (highSurrogate) {
        // A high surrogate not followed by its low half.
        highSurrogate = 0;
        // The recursive call finds highSurrogate cleared, so it goes only one level deep.
        deliver(u"\uFFFD");
    }
    State &st = top();
    switch (st.dest) {
    case Dest::Body: deliverBody(s); break;
    case Dest::FontTable:
        // Each ';' ends an entry. Characters go to the name only while an \f entry is open, up to
        // 256 of them.
        for (const QChar c : s) {
            if (c == u';') {
                commitFont();
            } else if (fontOpen && fontEntry.name.size() < 256) {
                fontEntry.name.append(c);
            }
        }
        break;
    case Dest::ColorTable:
        // Only ';' counts; the components come as \red, \green and \blue words. Example:
        // "\red255\green0\blue0;" adds one colour, and a bare ";" adds the automatic one.
        for (const QChar c : s) {
            if (c == u';')
                commitColor();
        }
        break;
    case Dest::FieldInst:
        if (st.field >= 0 && fields[st.field].instruction.size() < MaxInstruction)
            fields[st.field].instruction.append(s);
        break;
    case Dest::ObjClass:
    case Dest::ObjName: {
        QString &name = st.dest == Dest::ObjClass ? object.className : object.name;
        // Names stop at exactly MaxNameLength, with the last piece cut to fit.
        if (name.size() < RtfObject::MaxNameLength)
            name.append(s.first(std::min(s.size(), RtfObject::MaxNameLength - name.size())));
        break;
    }
    case Dest::ListText:
        if (listText.size() < MaxListText) {
            // The first piece's properties stand for the whole list text.
            if (!haveListText)
                listTextProps = st.cp;
            haveListText = true;
            listText.append(s);
        }
        break;
    default: break;
    }
}

void RtfInterpreter::Private::deliverBody(QStringView s)
{
    const State &st = top();
    // Hidden (\v) text is dropped before anything opens a paragraph.
    if (st.cp.hidden)
        return;
    QString clean;
    const QStringView out = textOnly(s, clean);
    if (out.isEmpty())
        return;
    // The paragraph is opened first so that a pending cell's tab lands in it.
    ensureParagraph();
    emitPendingCell();
    const QTextCharFormat &f = charFormat(st.cp);
    builder.appendText(out, f, formatSerial);
    // Text while an object's \result is read marks the result as text. When no picture came in the
    // result, finishObject then keeps the text and drops the object.
    objectResultText = objectResultStart >= 0;
}

const QTextCharFormat &RtfInterpreter::Private::charFormat(const RtfCharProps &cp)
{
    // Only the last properties are cached. A rebuild happens when they differ, or when a font or
    // colour change cleared formatValid, and each rebuild bumps formatSerial so the builder starts
    // a new run. The returned reference changes with the next rebuild. Example: text alternating
    // bold and plain rebuilds at every switch.
    if (formatValid && cp == formatProps)
        return format;
    formatValid = true;
    formatProps = cp;
    ++formatSerial;
    const auto font = fonts.constFind(cp.font >= 0 ? cp.font : defaultFont);
    const auto colour = [&](int index) {
        // An index outside the colour table gives an invalid colour, the automatic one.
        return index >= 0 && index < colors.size() ? colors[index] : QColor();
    };
    const QTextCharFormat f =
        cp.toFormat(font != fonts.constEnd() ? font->name : QString(), colour(cp.fg), colour(cp.bg),
                    cp.link >= 0 && cp.link < links.size() ? links[cp.link] : QString());
    format = f;
    return format;
}

QTextBlockFormat RtfInterpreter::Private::blockFormat(const RtfParaProps &pp) const
{
    QTextBlockFormat b = pp.toFormat();
    // A \page before this paragraph puts a page break before it.
    if (pageBreakPending)
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return b;
}

RtfListKey RtfInterpreter::Private::listKey(const RtfParaProps &pp) const
{
    // \ls resolves through the override table to a \listid, then to the list definition and the
    // level. Example: \ls2\ilvl1, with override 2 naming list id 7, takes level 1 of the list
    // whose \listid is 7. A missing override or list, or a level of style 0, gives a key with
    // style 0, which means no list.
    RtfListKey key;
    if (pp.ls != 0) {
        const auto ov = overrides.constFind(pp.ls);
        if (ov == overrides.constEnd())
            return key;
        // By id: a table may hold as many lists as there are paragraphs.
        const auto index = listById.constFind(*ov);
        if (index == listById.constEnd())
            return key;
        const ListDef *list = &lists[size_t(*index)];
        const int level = std::clamp(pp.ilvl, 0, MaxListLevels - 1);
        ListLevel lv;
        // A level past those defined uses the last one; a list with no levels keeps the default
        // bullet.
        if (level < int(list->levels.size()))
            lv = list->levels[level];
        else if (!list->levels.empty())
            lv = list->levels.back();
        if (lv.style == 0)
            return key;
        key.style = lv.style;
        key.id = pp.ls;
        key.level = level;
        // An override's restart for this \ls and level wins over the level's own start.
        key.start = overrideStarts.value(listLevelKey(pp.ls, level), lv.start);
        return key;
    }
    // Old-style \pn numbering counts only when the paragraph has no \ls.
    if (pp.pnStyle != 0) {
        key.style = pp.pnStyle;
        key.level = pp.pnLevel;
        key.start = pp.pnStart;
    }
    return key;
}

void RtfInterpreter::Private::ensureParagraph()
{
    if (builder.paragraphOpen())
        return;
    const State &st = top();
    // A paragraph outside the table being read ends it; one in a row starts one.
    const bool inRow = tables.paragraphInRow(st.pp.inTable);
    if (tables.capturing() && !inRow)
        tables.finish();
    else if (!tables.capturing() && inRow)
        tables.startCapture(builder);
    // The key is worked out before opening, since the builder joins the paragraph to its list
    // there.
    const RtfListKey key = listKey(st.pp);
    builder.openParagraph(blockFormat(st.pp), charFormat(st.cp), key);
    openedPara = st.pp;
    pageBreakPending = false;
    // List text that came before this paragraph is used once and then cleared.
    if (haveListText) {
        // The rendered number of a list the reader did not understand stays as text.
        if (key.style == 0 && !listTextProps.hidden) {
            const QTextCharFormat &f = charFormat(listTextProps);
            QString clean;
            builder.appendText(textOnly(listText, clean), f, formatSerial);
        }
        listText.clear();
        haveListText = false;
    }
}

void RtfInterpreter::Private::emitPendingCell()
{
    // A pending \cell outside a captured table shows as a tab between the cells' texts.
    if (!pendingCell)
        return;
    pendingCell = false;
    const QTextCharFormat &f = charFormat(top().cp);
    builder.appendText(u"\t", f, formatSerial);
}

void RtfInterpreter::Private::endParagraph(bool explicitBreak)
{
    // A dangling high surrogate becomes U+FFFD in this paragraph before it closes.
    if (highSurrogate) {
        highSurrogate = 0;
        deliverBody(u"\uFFFD");
    }
    // A \par with no paragraph open still makes one, so empty paragraphs are kept.
    ensureParagraph();
    pendingCell = false;
    // The stack is empty only when run ends a paragraph after the last brace. The paragraph is
    // then open, so ensureParagraph returned before using top().
    const RtfParaProps &pp = states.empty() ? openedPara : top().pp;
    // Paragraph properties count at the paragraph's end, so changes made since it opened are
    // applied now.
    if (!(pp == openedPara))
        builder.updateParagraph(blockFormat(pp));
    builder.closeParagraph(explicitBreak);
}

void RtfInterpreter::Private::commitFont()
{
    // Entries without a number, or past the table limit, are dropped; the reset below happens in
    // every case.
    if (fontOpen && fontNumber >= 0 && fonts.size() < MaxTableEntries) {
        fontEntry.name = fontEntry.name.trimmed();
        // \fcharset1 leaves the code page at 0, so the document's applies.
        if (fontEntry.codePage == 0 && fontCharset >= 0 && fontCharset != 1)
            fontEntry.codePage = RtfCodePages::forCharset(fontCharset);
        // Our writer gives these fonts the symbol charset by their name, so a file
        // that gives them another one must read the same as what we write of it.
        fontEntry.symbol = fontEntry.codePage == RtfCodePages::Symbol ||
                           RtfCodePages::isSymbolFontName(fontEntry.name);
        // The first entry with a given number wins.
        if (!fonts.contains(fontNumber))
            fonts.insert(fontNumber, fontEntry);
        // Cached formats may name this font, so the next run rebuilds its format.
        formatValid = false;
    }
    fontOpen = false;
    fontEntry = FontEntry{};
    fontNumber = -1;
    fontCharset = -1;
}

void RtfInterpreter::Private::commitColor()
{
    // Entries are appended in order, so a colour's index is its position in \colortbl.
    if (colors.size() < MaxTableEntries)
        colors.append(colorSet ? QColor(red, green, blue) : QColor());
    red = green = blue = 0;
    colorSet = false;
    formatValid = false;
}

void RtfInterpreter::Private::finishPn(State &parent)
{
    // Runs as the outermost \pn group closes. Its values go into the enclosing group's paragraph
    // properties, since the \pn group's own State is gone. \pnlvlblt wins over any number style.
    int style = 0;
    if (pnBullet)
        style = QTextListFormat::ListDisc;
    else if (pnStyle != 0)
        style = pnStyle;
    parent.pp.pnStyle = style;
    parent.pp.pnLevel = pnLevel;
    parent.pp.pnStart = pnStart;
}

void RtfInterpreter::Private::finishPicture()
{
    // The picture is taken and reset first, so the next \pict starts empty even when this one is
    // not shown.
    RtfPicture p = std::move(pict);
    pict = RtfPicture{};
    pictHighNibble = true;
    const State &st = top();
    // A picture in a hidden run or outside the body text is dropped.
    if (st.dest != Dest::Body || st.cp.hidden)
        return;
    QImage image = p.decode();
    const QSizeF size = p.displaySize(image.size());
    // An image that cannot be decoded shows as a placeholder of the picture's size.
    if (image.isNull())
        image = RtfPicture::placeholder(size);
    QTextDocument *doc = builder.document();
    // Names are unique in the process, so pasting never meets an earlier picture's name.
    static std::atomic<quint64> counter{0};
    QUrl name;
    do {
        name = QUrl(QStringLiteral("rtfpict://%1").arg(++counter));
    } while (doc->resource(QTextDocument::ImageResource, name).isValid());
    doc->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat f;
    // The picture takes the run's character properties, then its own name and size.
    f.merge(charFormat(st.cp));
    f.setName(name.toString());
    f.setWidth(size.width());
    f.setHeight(size.height());
    // The raw data, kind and sizes travel along as properties of the image format.
    f.setProperty(RtfModel::PictKind, p.kind);
    f.setProperty(RtfModel::PictData, p.data);
    f.setProperty(RtfModel::PictWidth, p.picw);
    f.setProperty(RtfModel::PictHeight, p.pich);
    f.setProperty(RtfModel::PictGoalWidth, p.goalWidth);
    f.setProperty(RtfModel::PictGoalHeight, p.goalHeight);
    // The first picture of an object's result is the object's own character.
    if (objectDepth > 0 && objectResultStart >= 0 && !objectPicture) {
        objectPicture = f;
        return;
    }
    appendPictureCharacter(f);
}

void RtfInterpreter::Private::appendPictureCharacter(const QTextImageFormat &f)
{
    ensureParagraph();
    emitPendingCell();
    builder.appendImage(f);
}

// The words of an \object group's own header; false for the words read as anywhere else.
bool RtfInterpreter::Private::objectWord(const RtfTokenizer::Token &t, bool star)
{
    const QByteArrayView name = t.name;
    // These run before word's \* check, so {\*\objdata ...} reads its data instead of being
    // skipped. Hex reading restarts on a byte boundary.
    if (name == "objdata" || name == "objclass" || name == "objname") {
        setDestination(name == "objdata"    ? Dest::ObjData
                       : name == "objclass" ? Dest::ObjClass
                                            : Dest::ObjName);
        pictHighNibble = true;
        return true;
    }
    // Left to wordForDestination, which starts the result or a nested object.
    if (name == "result" || name == "object")
        return false;
    if (RtfObject::isKindWord(name)) {
        object.kind = QString::fromLatin1(name);
        return true;
    }
    const int param = t.param;
    if (name == "objw" || name == "objh") {
        (name == "objw" ? object.width : object.height) = std::clamp(param, 0, 1 << 20);
        return true;
    }
    if (name == "objscalex" || name == "objscaley") {
        (name == "objscalex" ? object.scaleX : object.scaleY) = std::clamp(param, 1, 10000);
        return true;
    }
    // Any other starred group in the header is skipped.
    if (star) {
        setDestination(Dest::Skip);
        return true;
    }
    // Placement, cropping and how the result was made go back as they came.
    if (name.startsWith("obj") || name.startsWith("rslt")) {
        if (object.extraWords.size() < RtfObject::MaxExtraWords) {
            object.extraWords.append('\\').append(name);
            // The word keeps its number, so a word with a parameter, such as \objsetsize, goes
            // back as it came.
            if (t.hasParam)
                object.extraWords.append(QByteArray::number(t.param));
        }
        return true;
    }
    return false;
}

void RtfInterpreter::Private::finishObject()
{
    objectDepth = 0;
    RtfObject o = std::move(object);
    object = RtfObject{};
    o.className = o.className.trimmed();
    o.name = o.name.trimmed();
    // The object's state is taken and reset first, so a following \object starts empty.
    std::optional<QTextImageFormat> picture = std::move(objectPicture);
    objectPicture.reset();
    // The result counts as shown when it gave text or moved the builder's position, as a directly
    // appended picture does.
    const bool resultShown =
        objectResultText || (objectResultStart >= 0 && builder.position() != objectResultStart);
    objectResultStart = -1;
    objectResultText = false;
    const bool tooLarge = std::exchange(objectTooLarge, false);
    const State &st = top();
    if (tooLarge || (!picture && resultShown)) {
        // Data cut short cannot go back as it came, and a result of text stays text:
        // the object is not kept, what it showed is.
        if (picture)
            appendPictureCharacter(*picture);
        return;
    }
    // An object in a hidden run or outside the body adds nothing.
    if (st.dest != Dest::Body || st.cp.hidden)
        return;
    QTextImageFormat f;
    if (picture) {
        f = *picture;
        o.hasResult = true;
    } else {
        // With no picture and no data, there is nothing to keep.
        if (o.data.isEmpty())
            return;
        // No picture came with it: a neutral box of the object's size stands in.
        const auto side = [](int twips) {
            // Example: a width of 0 twips gives 32; a positive width is converted and held between
            // 8 and RtfPicture::MaxLayoutSide.
            return twips > 0
                       ? std::clamp(RtfModel::twipsToLayout(twips), 8.0, RtfPicture::MaxLayoutSide)
                       : 32.0;
        };
        const QSizeF size(side(o.width), side(o.height));
        QTextDocument *doc = builder.document();
        static std::atomic<quint64> counter{0};
        QUrl name;
        do {
            name = QUrl(QStringLiteral("rtfobject://%1").arg(++counter));
        } while (doc->resource(QTextDocument::ImageResource, name).isValid());
        doc->addResource(QTextDocument::ImageResource, name, RtfPicture::placeholder(size));
        f.merge(charFormat(st.cp));
        f.setName(name.toString());
        f.setWidth(size.width());
        f.setHeight(size.height());
        o.hasResult = false;
    }
    // The object's words, data and names go into the image format.
    o.toFormat(f);
    appendPictureCharacter(f);
}

void RtfInterpreter::Private::symbol(char c)
{
    // \* is noted even while fallback characters are being skipped; symbols not listed below
    // produce nothing.
    if (c == '*') {
        if (top().dest != Dest::Skip)
            starPending = true;
        return;
    }
    if (top().dest == Dest::Skip)
        return;
    if (skipCount > 0) {
        --skipCount;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}': {
        const char16_t ch = char16_t(c);
        // Bytes before the symbol are decoded first, so the characters keep their order.
        flushBytes();
        deliver(QStringView(&ch, 1));
        break;
    }
    case '~':
        flushBytes();
        deliver(u"\u00A0");
        break;
    case '-':
        flushBytes();
        deliver(u"\u00AD");
        break;
    case '_':
        flushBytes();
        deliver(u"\u2011");
        break;
    case '\t':
        flushBytes();
        deliver(u"\t");
        break;
    default: break;
    }
}

// Destination words: returns true when the word was one.
bool RtfInterpreter::Private::wordForDestination(Cw cw, int param, bool hasParam)
{
    State &st = top();
    const Dest dest = st.dest;
    switch (cw) {
    case Cw::Fonttbl: setDestination(Dest::FontTable); return true;
    case Cw::Colortbl: setDestination(Dest::ColorTable); return true;
    case Cw::Stylesheet:
        setDestination(Dest::StyleSheet);
        // -2 here means that groups opened directly inside start style entries.
        top().styleEntry = -2;
        return true;
    case Cw::Listtable: setDestination(Dest::ListTable); return true;
    case Cw::Listoverridetable: setDestination(Dest::ListOverrideTable); return true;
    case Cw::List:
        // \list and \listlevel count only in the list table; elsewhere they fall through to word's
        // switch, which has no case for them.
        if (dest != Dest::ListTable)
            return false;
        if (lists.size() < size_t(MaxTableEntries))
            lists.push_back(ListDef{});
        return true;
    case Cw::Listlevel:
        if (dest != Dest::ListTable)
            return false;
        if (!lists.empty() && lists.back().levels.size() < size_t(MaxListLevels))
            lists.back().levels.push_back(ListLevel{});
        return true;
    case Cw::Listoverride:
        if (dest != Dest::ListOverrideTable)
            return false;
        overrideOpen = true;
        overrideListId = 0;
        overrideLs = 0;
        // Kept to tell this group's closing brace from those of its \lfolevel groups.
        overrideDepth = states.size();
        overrideLevel = -1;
        overrideStartList.clear();
        return true;
    case Cw::Pict:
        // A picture outside body text is skipped along with its group.
        if (dest != Dest::Body) {
            setDestination(Dest::Skip);
            return true;
        }
        setDestination(Dest::Pict);
        pict = RtfPicture{};
        pictHighNibble = true;
        return true;
    case Cw::Shppict: return true; // shown through: its picture or result is the one to show
    case Cw::Field:
        if (dest != Dest::Body) {
            // A field in another destination keeps that destination; a field inside an instruction
            // is skipped.
            setDestination(dest == Dest::FieldInst ? Dest::Skip : dest);
            return true;
        }
        flushBytes();
        if (fields.size() < size_t(MaxTableEntries)) {
            fields.push_back(Field{});
            st.field = int(fields.size() - 1);
        } else {
            st.field = -1;
        }
        // Set directly, since bytes were flushed just above.
        st.dest = Dest::Field;
        return true;
    case Cw::Fldinst:
        setDestination(dest == Dest::Field ? Dest::FieldInst : Dest::Skip);
        return true;
    case Cw::Fldrslt: {
        if (dest != Dest::Field) {
            setDestination(Dest::Skip);
            return true;
        }
        // The result is body text. The link is worked out once per field and kept in Field::link,
        // so later \fldrslt groups reuse it.
        setDestination(Dest::Body);
        State &s = top();
        if (s.field >= 0) {
            Field &f = fields[s.field];
            if (f.link < 0) {
                const QString target = LinkAddress::fromFieldInstruction(f.instruction);
                if (!target.isEmpty() && links.size() < MaxTableEntries) {
                    links.append(target);
                    f.link = int(links.size() - 1);
                }
            }
            if (f.link >= 0)
                s.cp.link = f.link;
        }
        return true;
    }
    case Cw::Pn:
        if (dest != Dest::Body) {
            setDestination(Dest::Skip);
            return true;
        }
        setDestination(Dest::Pn);
        pnStyle = 0;
        pnLevel = 0;
        pnStart = 1;
        pnBullet = false;
        return true;
    case Cw::Pntext:
    case Cw::Listtext:
        if (dest != Dest::Body) {
            setDestination(Dest::Skip);
            return true;
        }
        setDestination(Dest::ListText);
        // A new \pntext or \listtext drops an earlier one not yet used.
        if (haveListText) {
            listText.clear();
            haveListText = false;
        }
        return true;
    case Cw::Object:
        // An object inside another one, or outside body text, only shows its result.
        if (dest != Dest::Body || objectDepth > 0) {
            setDestination(Dest::NestedObject);
            return true;
        }
        setDestination(Dest::Object);
        object = RtfObject{};
        // The stack size now includes the \object group; groupClose compares against it.
        objectDepth = int(states.size());
        objectResultStart = -1;
        objectResultText = false;
        objectTooLarge = false;
        objectPicture.reset();
        return true;
    case Cw::Result:
        if (dest == Dest::Object || dest == Dest::NestedObject) {
            setDestination(Dest::Body);
            // Only the first \result of the object records where its result began.
            if (dest == Dest::Object && objectResultStart < 0)
                objectResultStart = builder.position();
            return true;
        }
        return false;
    case Cw::SkipDest: setDestination(Dest::Skip); return true;
    default: break;
    }
    Q_UNUSED(param);
    Q_UNUSED(hasParam);
    return false;
}

void RtfInterpreter::Private::word(const RtfTokenizer::Token &t)
{
    flushBytes();
    State &st0 = top();
    if (st0.dest == Dest::Skip)
        return;
    const RtfControlWord *entry = RtfControlWord::find(t.name);
    // The star is taken before the fallback check, so a word eaten as fallback still clears it.
    const bool star = starPending;
    starPending = false;
    if (skipCount > 0) {
        --skipCount;
        return;
    }
    // Object header words are handled before the table lookup, so names the table does not hold
    // still reach the object.
    if (st0.dest == Dest::Object && objectWord(t, star))
        return;
    if (!entry) {
        // An unknown starred word skips its group; an unknown plain word is ignored.
        if (star)
            setDestination(Dest::Skip);
        return;
    }
    const Cw cw = entry->control;
    const int param = t.param;
    const bool has = t.hasParam;
    if (wordForDestination(cw, param, has))
        return;
    // A starred word that the reader knows but that is not a destination still skips the group.
    if (star) {
        setDestination(Dest::Skip);
        return;
    }
    State &st = top();
    const Dest dest = st.dest;
    RtfCharProps &cp = st.cp;
    RtfParaProps &pp = st.pp;
    // \b and \b1 turn on, \b0 turns off.
    const bool on = !has || param != 0;
    switch (cw) {
    // document
    case Cw::Ansi: break;
    // \mac, \pc and \pca set fixed document code pages; \ansi keeps the one in force.
    case Cw::Mac: ansiCodePage = 10000; break;
    case Cw::Pc: ansiCodePage = 437; break;
    case Cw::Pca: ansiCodePage = 850; break;
    case Cw::Ansicpg:
        if (has && param > 0)
            ansiCodePage = param;
        break;
    case Cw::Deff:
        if (has && param >= 0)
            defaultFont = param;
        break;
    case Cw::Uc:
        if (has)
            st.uc = std::clamp(param, 0, 16);
        break;
    case Cw::U:
        if (has) {
            unicode(param);
            skipCount = top().uc;
        }
        break;
    // tables
    case Cw::F:
        if (!has)
            break;
        // In the font table \f starts an entry, committing any open one; elsewhere it selects a
        // font, and negative numbers are ignored.
        if (dest == Dest::FontTable) {
            if (fontOpen)
                commitFont();
            fontOpen = true;
            fontNumber = param;
            fontEntry = FontEntry{};
            fontCharset = -1;
        } else if (param >= 0) {
            cp.font = param;
        }
        break;
    case Cw::Fcharset:
        if (dest == Dest::FontTable && has)
            fontCharset = param;
        break;
    case Cw::Cpg:
        if (dest == Dest::FontTable && has && param > 0)
            fontEntry.codePage = param;
        break;
    case Cw::Red:
        // Components are held in 0..255.
        red = std::clamp(param, 0, 255);
        colorSet = true;
        break;
    case Cw::Green:
        green = std::clamp(param, 0, 255);
        colorSet = true;
        break;
    case Cw::Blue:
        blue = std::clamp(param, 0, 255);
        colorSet = true;
        break;
    // character
    case Cw::Plain: {
        // \plain keeps the field link, so a field result stays a link.
        const int link = cp.link;
        cp = RtfCharProps{};
        cp.link = link;
        break;
    }
    case Cw::B: cp.bold = on; break;
    case Cw::I: cp.italic = on; break;
    case Cw::Ul: cp.underline = on; break;
    case Cw::UlOn: cp.underline = true; break;
    case Cw::Ulnone: cp.underline = false; break;
    case Cw::Strike: cp.strike = on; break;
    case Cw::Super: cp.vertical = 1; break;
    case Cw::Sub: cp.vertical = 2; break;
    case Cw::Nosupersub: cp.vertical = 0; break;
    // Sizes are in half points: no number or 0 gives 24 (12 pt), and sizes stop at 3276.
    case Cw::Fs: cp.halfPoints = has && param > 0 ? std::min(param, 3276) : 24; break;
    // -1 is the automatic colour.
    case Cw::Cf: cp.fg = has ? std::clamp(param, -1, MaxTableEntries) : -1; break;
    case Cw::Highlight:
    // \cb0 and \highlight0 mean no background.
    case Cw::Cb: cp.bg = has && param > 0 ? std::min(param, MaxTableEntries) : -1; break;
    case Cw::V: cp.hidden = on; break;
    // caps is 1 for all caps, 2 for small caps and 0 for none.
    case Cw::Caps: cp.caps = on ? 1 : 0; break;
    case Cw::Scaps: cp.caps = on ? 2 : 0; break;
    case Cw::Lang: cp.lang = std::clamp(param, 0, 0xFFFF); break;
    // paragraph
    case Cw::Pard: pp = RtfParaProps{}; break;
    // Alignment codes: 0 left, 1 right, 2 centre, 3 justified.
    case Cw::Ql: pp.align = 0; break;
    case Cw::Qr: pp.align = 1; break;
    case Cw::Qc: pp.align = 2; break;
    case Cw::Qj: pp.align = 3; break;
    case Cw::Fi: pp.fi = clampTwips(param); break;
    case Cw::Li: pp.li = clampTwips(param); break;
    case Cw::Ri: pp.ri = clampTwips(param); break;
    case Cw::Sb: pp.sb = std::clamp(param, 0, MaxTwips); break;
    case Cw::Sa: pp.sa = std::clamp(param, 0, MaxTwips); break;
    case Cw::Sl: pp.sl = clampTwips(param); break;
    case Cw::Slmult: pp.slMult = on; break;
    case Cw::Tqr: pp.tabType = 1; break;
    case Cw::Tqc: pp.tabType = 2; break;
    case Cw::Tqdec: pp.tabType = 3; break;
    case Cw::Tx:
        // A stop is stored as position * 4 + type, the type coming from the \tqr, \tqc or \tqdec
        // before it. Example: \tqc\tx1440 stores 1440 * 4 + 2 = 5762, and the type then resets to
        // 0.
        if (has && param >= 0 && pp.tabs.size() < MaxTabs)
            pp.tabs.append(std::min(param, MaxTwips) * 4 + pp.tabType);
        pp.tabType = 0;
        break;
    case Cw::Intbl: pp.inTable = true; break;
    // \itap0 leaves the table; any positive level is in one.
    case Cw::Itap: pp.inTable = has && param > 0; break;
    case Cw::Rtlpar: pp.rtl = true; break;
    case Cw::Ltrpar: pp.rtl = false; break;
    case Cw::S:
        if (dest == Dest::StyleSheet) {
            // Within the sheet, \s gives the entry its number; outside an entry (-2) it does
            // nothing.
            if (st.styleEntry != -2)
                st.styleEntry = has ? param : 0;
        } else if (has) {
            // A style replaces both property sets but keeps whether the paragraph is in a table,
            // and keeps the field link.
            const auto style = styles.constFind(param);
            if (style != styles.constEnd()) {
                const bool inTable = pp.inTable;
                const int link = cp.link;
                pp = style->second;
                pp.inTable = inTable;
                cp = style->first;
                cp.link = link;
            }
        }
        break;
    case Cw::Cs:
        if (dest == Dest::StyleSheet && st.styleEntry != -2)
            st.styleEntry = -1; // character and section styles are not kept
        break;
    case Cw::Ls:
        // In the override table, \ls numbers the override being read.
        if (dest == Dest::ListOverrideTable) {
            overrideLs = param;
            break;
        }
        pp.ls = has ? std::clamp(param, -MaxTableEntries, MaxTableEntries) : 0;
        break;
    case Cw::Ilvl: pp.ilvl = std::clamp(param, 0, MaxListLevels - 1); break;
    // \pn
    case Cw::Pnlvlblt: pnBullet = true; break;
    // \pnlvlbody and \pnlvl imply decimal when no style came.
    case Cw::Pnlvlbody:
        pnBullet = false;
        if (pnStyle == 0)
            pnStyle = QTextListFormat::ListDecimal;
        break;
    case Cw::Pnlvl:
        pnLevel = std::clamp(param, 0, MaxListLevels);
        if (pnStyle == 0)
            pnStyle = QTextListFormat::ListDecimal;
        break;
    case Cw::Pnlvlcont:
        // \pnlvlcont ends numbering for the paragraph.
        pnStyle = 0;
        pnBullet = false;
        break;
    case Cw::Pndec: pnStyle = QTextListFormat::ListDecimal; break;
    case Cw::Pnucltr: pnStyle = QTextListFormat::ListUpperAlpha; break;
    case Cw::Pnlcltr: pnStyle = QTextListFormat::ListLowerAlpha; break;
    case Cw::Pnucrm: pnStyle = QTextListFormat::ListUpperRoman; break;
    case Cw::Pnlcrm: pnStyle = QTextListFormat::ListLowerRoman; break;
    case Cw::Pnstart: pnStart = std::clamp(param, 0, 32767); break;
    // list table
    case Cw::Levelnfc:
        if (dest == Dest::ListTable && !lists.empty() && !lists.back().levels.empty())
            lists.back().levels.back().style = listStyleForNfc(param);
        break;
    case Cw::Levelstartat:
        // In an override, a start counts only after \listoverridestartat in the same \lfolevel,
        // and at most MaxListLevels starts are kept.
        if (dest == Dest::ListTable && !lists.empty() && !lists.back().levels.empty())
            lists.back().levels.back().start = std::clamp(param, 0, 32767);
        else if (dest == Dest::ListOverrideTable && overrideOpen && overrideLevelStarts &&
                 overrideStartList.size() < MaxListLevels &&
                 overrideLevel >= 0 && overrideLevel < MaxListLevels)
            overrideStartList.append({overrideLevel, std::clamp(param, 0, 32767)});
        break;
    // an override that restarts a level of its list
    case Cw::Lfolevel:
        // Each \lfolevel moves to the next level, starting at 0, and resets whether that level
        // restarts.
        if (dest == Dest::ListOverrideTable && overrideOpen) {
            ++overrideLevel;
            overrideLevelStarts = false;
        }
        break;
    case Cw::Listoverridestartat:
        if (dest == Dest::ListOverrideTable)
            overrideLevelStarts = true;
        break;
    case Cw::Listid:
        // The first list with a given id is the one that \ls reaches.
        if (dest == Dest::ListTable && !lists.empty()) {
            lists.back().id = param;
            if (!listById.contains(param))
                listById.insert(param, int(lists.size() - 1));
        } else if (dest == Dest::ListOverrideTable)
            overrideListId = param;
        break;
    // characters and breaks
    case Cw::Par:
        if (dest != Dest::Body)
            break;
        // A \par of a table paragraph while nothing is captured first tries to start the table. If
        // the table builder still does not capture, the break becomes a line separator, so the row
        // stays one paragraph.
        if (pp.inTable && !tables.capturing()) {
            ensureParagraph(); // a paragraph of a row starts the table
            if (!tables.capturing()) {
                deliverBody(u"\u2028"); // a paragraph inside a cell keeps its row together
                break;
            }
        }
        endParagraph();
        break;
    // \line stays inside the paragraph as a line separator.
    case Cw::Line: deliver(u"\u2028"); break;
    case Cw::Tab: deliver(u"\t"); break;
    // A word standing for one character delivers it to the current destination.
    case Cw::Char: {
        const char16_t ch = entry->ch;
        deliver(QStringView(&ch, 1));
        break;
    }
    case Cw::Page:
    case Cw::Sect:
        if (dest != Dest::Body)
            break;
        // \page and \sect end an open paragraph without opening an empty one.
        if (builder.paragraphOpen())
            endParagraph();
        if (cw == Cw::Page)
            pageBreakPending = true;
        break;
    case Cw::Cell:
    case Cw::Nestcell:
        if (dest != Dest::Body)
            break;
        ensureParagraph();
        emitPendingCell();
        // In a captured table, \cell ends both the cell's paragraph and the cell.
        if (cw == Cw::Cell && tables.capturing()) {
            endParagraph();
            tables.endCell();
            break;
        }
        // A nested table's cells are text of the cell that holds it.
        pendingCell = true;
        break;
    case Cw::Row:
        if (dest != Dest::Body)
            break;
        pendingCell = false;
        // A row with an open paragraph first closes its last cell.
        if (tables.capturing()) {
            if (builder.paragraphOpen()) {
                endParagraph();
                tables.endCell();
            }
            tables.endRow();
            break;
        }
        // Outside a table \row ends the paragraph its cells are in; with none open it
        // ends nothing.
        tables.endRow();
        if (builder.paragraphOpen())
            endParagraph();
        break;
    case Cw::Nestrow:
        if (dest != Dest::Body)
            break;
        pendingCell = false;
        if (tables.capturing()) {
            endParagraph(); // the nested row's cells are a paragraph of the cell
            break;
        }
        // Outside a captured table, a nested row becomes a line separator.
        deliverBody(u"\u2028");
        break;
    case Cw::Trowd:
    case Cw::Cellx:
    case Cw::Trgaph:
    case Cw::Trleft:
    case Cw::Trql:
    case Cw::Trqc:
    case Cw::Trqr:
    case Cw::Clbrdr:
    case Cw::BrdrOther:
    case Cw::Brdrstyle:
    case Cw::Brdrw:
    case Cw::Brdrcf:
    case Cw::Clcbpat:
    case Cw::Clcfpat:
    case Cw::Clshdng:
    case Cw::Clmgf:
    case Cw::Clmrg:
    case Cw::Clvmgf:
    case Cw::Clvmrg:
    case Cw::Clvertal:
        // Row and cell words go to the table builder only in body text, with the argument taken
        // from ch.
        if (dest == Dest::Body)
            tables.word(cw, param, has, entry->ch);
        break;
    // pictures
    case Cw::Picw: pict.picw = std::clamp(param, 0, 1 << 20); break;
    case Cw::Pich: pict.pich = std::clamp(param, 0, 1 << 20); break;
    case Cw::Picwgoal: pict.goalWidth = std::clamp(param, 0, 1 << 20); break;
    case Cw::Pichgoal: pict.goalHeight = std::clamp(param, 0, 1 << 20); break;
    case Cw::Picscalex: pict.scaleX = std::clamp(param, 1, 10000); break;
    case Cw::Picscaley: pict.scaleY = std::clamp(param, 1, 10000); break;
    case Cw::Piccropl: pict.cropLeft = clampTwips(param); break;
    case Cw::Piccropr: pict.cropRight = clampTwips(param); break;
    case Cw::Piccropt: pict.cropTop = clampTwips(param); break;
    case Cw::Piccropb: pict.cropBottom = clampTwips(param); break;
    case Cw::Blip:
        if (dest == Dest::Pict) {
            // The kind is the word plus its number. Example: \wmetafile8 gives "wmetafile8".
            pict.kind = QString::fromLatin1(t.name);
            if (has)
                pict.kind += QString::number(param);
        }
        break;
    case Cw::Wbmbitspixel: pict.bitsPerPixel = std::clamp(param, 0, 32); break;
    case Cw::Wbmwidthbytes: pict.widthBytes = std::clamp(param, 0, 1 << 20); break;
    default: break;
    }
}
