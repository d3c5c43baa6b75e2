#include "platform/richtext/RtfInterpreter.h"

#include "platform/richtext/RtfCodePages.h"
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfTokenizer.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextListFormat>
#include <QUrl>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Bounds that keep hostile input from growing anything without limit.
constexpr int MaxTwips = 31680; // 22 inches
constexpr int MaxTabs = 64;
constexpr int MaxTableEntries = 100000; // fonts, colours, styles, lists, fields
constexpr int MaxListLevels = 9;
constexpr qsizetype MaxInstruction = 4096;
constexpr qsizetype MaxListText = 256;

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
};

enum class Cw {
    // destinations
    Fonttbl,
    Colortbl,
    Stylesheet,
    Listtable,
    Listoverridetable,
    List,
    Listlevel,
    Listoverride,
    Pict,
    Shppict,
    Field,
    Fldinst,
    Fldrslt,
    Pn,
    Pntext,
    Listtext,
    Object,
    Result,
    SkipDest,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    Ansicpg,
    Deff,
    Uc,
    U,
    // font and colour tables
    F,
    Fcharset,
    Cpg,
    Red,
    Green,
    Blue,
    // character
    Plain,
    B,
    I,
    Ul,
    UlOn,
    Ulnone,
    Strike,
    Super,
    Sub,
    Nosupersub,
    Fs,
    Cf,
    Highlight,
    Cb,
    V,
    Caps,
    Scaps,
    // paragraph
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Fi,
    Li,
    Ri,
    Sb,
    Sa,
    Sl,
    Slmult,
    Tx,
    Tqr,
    Tqc,
    Tqdec,
    Intbl,
    Itap,
    Rtlpar,
    Ltrpar,
    S,
    Cs,
    Ls,
    Ilvl,
    // old-style list numbering
    Pnlvlblt,
    Pnlvlbody,
    Pnlvl,
    Pnlvlcont,
    Pndec,
    Pnucltr,
    Pnlcltr,
    Pnucrm,
    Pnlcrm,
    Pnstart,
    // list table
    Levelnfc,
    Levelstartat,
    Listid,
    // characters and breaks
    Par,
    Line,
    Tab,
    Page,
    Sect,
    Cell,
    Row,
    Nestcell,
    Nestrow,
    Char,
    // pictures
    Picw,
    Pich,
    Picwgoal,
    Pichgoal,
    Picscalex,
    Picscaley,
    Piccropl,
    Piccropr,
    Piccropt,
    Piccropb,
    Blip,
    Wbmbitspixel,
    Wbmwidthbytes,
};

struct CwEntry
{
    Cw cw;
    char16_t ch = 0; // Cw::Char: the character the word stands for
};

const std::unordered_map<std::string_view, CwEntry> &controlWords()
{
    static const std::unordered_map<std::string_view, CwEntry> table = [] {
        std::unordered_map<std::string_view, CwEntry> t{
            {"fonttbl", {Cw::Fonttbl}},
            {"colortbl", {Cw::Colortbl}},
            {"stylesheet", {Cw::Stylesheet}},
            {"listtable", {Cw::Listtable}},
            {"listoverridetable", {Cw::Listoverridetable}},
            {"list", {Cw::List}},
            {"listlevel", {Cw::Listlevel}},
            {"listoverride", {Cw::Listoverride}},
            {"pict", {Cw::Pict}},
            {"shppict", {Cw::Shppict}},
            {"field", {Cw::Field}},
            {"fldinst", {Cw::Fldinst}},
            {"fldrslt", {Cw::Fldrslt}},
            {"pn", {Cw::Pn}},
            {"pntext", {Cw::Pntext}},
            {"listtext", {Cw::Listtext}},
            {"object", {Cw::Object}},
            {"result", {Cw::Result}},
            {"ansi", {Cw::Ansi}},
            {"mac", {Cw::Mac}},
            {"pc", {Cw::Pc}},
            {"pca", {Cw::Pca}},
            {"ansicpg", {Cw::Ansicpg}},
            {"deff", {Cw::Deff}},
            {"uc", {Cw::Uc}},
            {"u", {Cw::U}},
            {"f", {Cw::F}},
            {"fcharset", {Cw::Fcharset}},
            {"cpg", {Cw::Cpg}},
            {"red", {Cw::Red}},
            {"green", {Cw::Green}},
            {"blue", {Cw::Blue}},
            {"plain", {Cw::Plain}},
            {"b", {Cw::B}},
            {"i", {Cw::I}},
            {"ul", {Cw::Ul}},
            {"ulnone", {Cw::Ulnone}},
            {"strike", {Cw::Strike}},
            {"striked", {Cw::Strike}},
            {"super", {Cw::Super}},
            {"sub", {Cw::Sub}},
            {"nosupersub", {Cw::Nosupersub}},
            {"fs", {Cw::Fs}},
            {"cf", {Cw::Cf}},
            {"highlight", {Cw::Highlight}},
            {"cb", {Cw::Cb}},
            {"chcbpat", {Cw::Cb}},
            {"v", {Cw::V}},
            {"caps", {Cw::Caps}},
            {"scaps", {Cw::Scaps}},
            {"pard", {Cw::Pard}},
            {"ql", {Cw::Ql}},
            {"qc", {Cw::Qc}},
            {"qr", {Cw::Qr}},
            {"qj", {Cw::Qj}},
            {"qd", {Cw::Qj}},
            {"fi", {Cw::Fi}},
            {"li", {Cw::Li}},
            {"lin", {Cw::Li}},
            {"ri", {Cw::Ri}},
            {"rin", {Cw::Ri}},
            {"sb", {Cw::Sb}},
            {"sa", {Cw::Sa}},
            {"sl", {Cw::Sl}},
            {"slmult", {Cw::Slmult}},
            {"tx", {Cw::Tx}},
            {"tqr", {Cw::Tqr}},
            {"tqc", {Cw::Tqc}},
            {"tqdec", {Cw::Tqdec}},
            {"intbl", {Cw::Intbl}},
            {"itap", {Cw::Itap}},
            {"rtlpar", {Cw::Rtlpar}},
            {"ltrpar", {Cw::Ltrpar}},
            {"s", {Cw::S}},
            {"cs", {Cw::Cs}},
            {"ds", {Cw::Cs}},
            {"ts", {Cw::Cs}},
            {"ls", {Cw::Ls}},
            {"ilvl", {Cw::Ilvl}},
            {"pnlvlblt", {Cw::Pnlvlblt}},
            {"pnlvlbody", {Cw::Pnlvlbody}},
            {"pnlvl", {Cw::Pnlvl}},
            {"pnlvlcont", {Cw::Pnlvlcont}},
            {"pndec", {Cw::Pndec}},
            {"pnucltr", {Cw::Pnucltr}},
            {"pnlcltr", {Cw::Pnlcltr}},
            {"pnucrm", {Cw::Pnucrm}},
            {"pnlcrm", {Cw::Pnlcrm}},
            {"pnstart", {Cw::Pnstart}},
            {"levelnfc", {Cw::Levelnfc}},
            {"levelnfcn", {Cw::Levelnfc}},
            {"levelstartat", {Cw::Levelstartat}},
            {"listid", {Cw::Listid}},
            {"par", {Cw::Par}},
            {"line", {Cw::Line}},
            {"tab", {Cw::Tab}},
            {"page", {Cw::Page}},
            {"sect", {Cw::Sect}},
            {"cell", {Cw::Cell}},
            {"row", {Cw::Row}},
            {"nestcell", {Cw::Nestcell}},
            {"nestrow", {Cw::Nestrow}},
            {"bullet", {Cw::Char, 0x2022}},
            {"emdash", {Cw::Char, 0x2014}},
            {"endash", {Cw::Char, 0x2013}},
            {"lquote", {Cw::Char, 0x2018}},
            {"rquote", {Cw::Char, 0x2019}},
            {"ldblquote", {Cw::Char, 0x201C}},
            {"rdblquote", {Cw::Char, 0x201D}},
            {"emspace", {Cw::Char, 0x2003}},
            {"enspace", {Cw::Char, 0x2002}},
            {"qmspace", {Cw::Char, 0x2005}},
            {"zwj", {Cw::Char, 0x200D}},
            {"zwnj", {Cw::Char, 0x200C}},
            {"zwbo", {Cw::Char, 0x200B}},
            {"picw", {Cw::Picw}},
            {"pich", {Cw::Pich}},
            {"picwgoal", {Cw::Picwgoal}},
            {"pichgoal", {Cw::Pichgoal}},
            {"picscalex", {Cw::Picscalex}},
            {"picscaley", {Cw::Picscaley}},
            {"piccropl", {Cw::Piccropl}},
            {"piccropr", {Cw::Piccropr}},
            {"piccropt", {Cw::Piccropt}},
            {"piccropb", {Cw::Piccropb}},
            {"pngblip", {Cw::Blip}},
            {"jpegblip", {Cw::Blip}},
            {"emfblip", {Cw::Blip}},
            {"wmetafile", {Cw::Blip}},
            {"dibitmap", {Cw::Blip}},
            {"wbitmap", {Cw::Blip}},
            {"macpict", {Cw::Blip}},
            {"pmmetafile", {Cw::Blip}},
            {"wbmbitspixel", {Cw::Wbmbitspixel}},
            {"wbmwidthbytes", {Cw::Wbmwidthbytes}},
        };
        // Destinations whose content is never shown.
        for (const char *name : {"info",         "header",
                                 "headerl",      "headerr",
                                 "headerf",      "footer",
                                 "footerl",      "footerr",
                                 "footerf",      "footnote",
                                 "annotation",   "xe",
                                 "tc",           "txe",
                                 "rxe",          "private",
                                 "comment",      "revtbl",
                                 "rsidtbl",      "generator",
                                 "themedata",    "colorschememapping",
                                 "latentstyles", "datastore",
                                 "xmlnstbl",     "mmathPr",
                                 "ftnsep",       "ftnsepc",
                                 "ftncn",        "aftnsep",
                                 "aftnsepc",     "aftncn",
                                 "pgdsctbl",     "template",
                                 "userprops",    "docvar",
                                 "bkmkstart",    "bkmkend",
                                 "shp",          "shpinst",
                                 "shprslt",      "nonshppict",
                                 "nonesttables", "pntxta",
                                 "pntxtb",       "leveltext",
                                 "levelnumbers", "listname",
                                 "listpicture",  "objdata",
                                 "objclass",     "objname",
                                 "panose",       "falt",
                                 "fname",        "do",
                                 "atnid",        "atnauthor",
                                 "atrfstart",    "atrfend",
                                 "atnref",       "atndate",
                                 "picprop",      "blipuid",
                                 "filetbl",      "expandedcolortbl",
                                 "author",       "title",
                                 "subject",      "keywords",
                                 "operator",     "doccomm",
                                 "company",      "manager",
                                 "category",     "hlinkbase",
                                 "fchars",       "lchars",
                                 "upr",          "ud",
                                 "fldtitle",     "formfield",
                                 "datafield",    "pgptbl",
                                 "protusertbl",  "wgrffmtfilter",
                                 "mhtmltag",     "htmltag",
                                 "background",   "passwordhash",
                                 "listtag",      "fontemb",
                                 "fontfile",     "nesttableprops",
                                 "tcn",          "sp",
                                 "sn",           "sv"}) {
            t.emplace(name, CwEntry{Cw::SkipDest});
        }
        return t;
    }();
    return table;
}

struct CharProps
{
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    quint8 vertical = 0;  // 0 normal, 1 superscript, 2 subscript
    quint8 caps = 0;      // 0 normal, 1 all capitals, 2 small capitals
    int font = -1;        // -1: the document's default font
    int halfPoints = 0;   // 0: the document's default size
    int fg = -1, bg = -1; // colour table indexes, -1 automatic / none
    int link = -1;        // index of the hyperlink target the text belongs to
    bool operator==(const CharProps &) const = default;
};

struct ParaProps
{
    quint8 align = 0; // 0 left, 1 right, 2 centre, 3 justified
    bool inTable = false, rtl = false, slMult = false;
    int fi = 0, li = 0, ri = 0, sb = 0, sa = 0, sl = 0;
    int tabType = 0;
    QList<int> tabs;                           // position * 4 + type
    int pnStyle = 0, pnLevel = 0, pnStart = 1; // \pn numbering
    int ls = 0, ilvl = 0;                      // \ls numbering
    bool operator==(const ParaProps &) const = default;
};

struct State
{
    Dest dest = Dest::Body;
    CharProps cp;
    ParaProps pp;
    int uc = 1;
    int field = -1;
    int styleEntry = -2; // -2: not a style sheet entry
};

struct FontEntry
{
    QString name;
    int codePage = 0;
};

struct ListLevel
{
    int style = QTextListFormat::ListDisc;
    int start = 1;
};

struct ListDef
{
    int id = 0;
    std::vector<ListLevel> levels;
};

struct Field
{
    QString instruction;
    int link = -1;
};

int clampTwips(int v)
{
    return std::clamp(v, -MaxTwips, MaxTwips);
}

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

// The target of a HYPERLINK field instruction, or an empty text.
QString hyperlinkTarget(const QString &instruction)
{
    const QString in = instruction.trimmed();
    if (!in.startsWith(u"HYPERLINK", Qt::CaseInsensitive))
        return {};
    QString url, anchor;
    qsizetype i = 9;
    const qsizetype n = in.size();
    auto readArg = [&]() {
        while (i < n && in[i].isSpace())
            ++i;
        QString arg;
        if (i < n && in[i] == u'"') {
            ++i;
            while (i < n && in[i] != u'"')
                arg += in[i++];
            ++i;
        } else {
            while (i < n && !in[i].isSpace())
                arg += in[i++];
        }
        return arg;
    };
    while (i < n) {
        while (i < n && in[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (in[i] == u'\\') {
            const QChar sw = i + 1 < n ? in[i + 1] : QChar();
            i += 2;
            if (sw == u'l')
                anchor = readArg();
            else if (sw == u'o' || sw == u't')
                readArg();
            continue;
        }
        const QString arg = readArg();
        if (url.isEmpty())
            url = arg;
    }
    url.replace(u"\\\\"_qs, u"\\"_qs);
    if (!anchor.isEmpty())
        url += u'#' + anchor;
    return url;
}

} // namespace

struct RtfInterpreter::Private
{
    Private(const QTextCursor &cursor, bool replace)
        : builder(cursor, replace ? RtfDocumentBuilder::Replace : RtfDocumentBuilder::Insert)
    {}

    RtfDocumentBuilder builder;
    RtfCodePages codePages;
    std::vector<State> states;
    int skipGroups = 0; // groups opened inside a skipped destination
    int flatGroups = 0; // groups opened beyond the depth limit
    bool starPending = false;
    int skipCount = 0; // \uc fallback characters still to skip

    // document
    int ansiCodePage = RtfCodePages::Default;
    int defaultFont = -1;
    QHash<int, FontEntry> fonts;
    QList<QColor> colors; // an invalid colour is the automatic one
    QHash<int, std::pair<CharProps, ParaProps>> styles;
    std::vector<ListDef> lists;
    QHash<int, int> overrides; // \ls -> \listid
    std::vector<Field> fields;
    QStringList links;

    // table entries being read
    int fontNumber = -1;
    FontEntry fontEntry;
    int fontCharset = -1;
    bool fontOpen = false;
    int red = 0, green = 0, blue = 0;
    bool colorSet = false;
    int overrideListId = 0, overrideLs = 0;
    bool overrideOpen = false;
    int pnStyle = 0, pnLevel = 0, pnStart = 1;
    bool pnBullet = false;
    RtfPicture pict;
    bool pictHighNibble = true;
    uchar pictByte = 0;

    // text
    QByteArray bytes; // undecoded bytes of the current run
    int bytesCodePage = RtfCodePages::Default;
    QString decoded;
    char16_t highSurrogate = 0;
    QString listText; // \pntext or \listtext of the coming paragraph
    CharProps listTextProps;
    bool haveListText = false;
    bool pendingCell = false;
    bool pageBreakPending = false;

    // formats built for the last properties seen
    CharProps formatProps;
    QTextCharFormat format;
    quint64 formatSerial = 0;
    bool formatValid = false; // false once a font or colour changes meaning
    ParaProps openedPara;
    int imageCounter = 0;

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
    int currentCodePage() const;
    const QTextCharFormat &charFormat(const CharProps &cp);
    QTextBlockFormat blockFormat(const ParaProps &pp) const;
    RtfListKey listKey(const ParaProps &pp) const;
    void ensureParagraph();
    void endParagraph(bool explicitBreak = true);
    void emitPendingCell();
    void commitFont();
    void commitColor();
    void finishPicture();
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

int RtfInterpreter::position() const
{
    return d->builder.position();
}

void RtfInterpreter::Private::run(QByteArrayView rtf)
{
    RtfTokenizer tokenizer(rtf);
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
            starPending = false;
            if (top().dest == Dest::Pict)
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
        if (!states.empty())
            deliver(u"\uFFFD");
    }
    while (states.size() > 1)
        groupClose();
    if (builder.paragraphOpen())
        endParagraph(false);
    builder.finish();
}

void RtfInterpreter::Private::groupOpen()
{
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
    if (next.dest == Dest::StyleSheet && next.styleEntry == -2) {
        // A style sheet entry starts from plain properties.
        next.styleEntry = 0;
        next.cp = CharProps{};
        next.pp = ParaProps{};
    }
    states.push_back(std::move(next));
}

void RtfInterpreter::Private::groupClose()
{
    flushBytes();
    skipCount = 0;
    starPending = false;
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
    if (states.empty())
        return;
    State &parent = top();
    switch (closed.dest) {
    case Dest::FontTable:
        if (parent.dest == Dest::FontTable && fontOpen)
            commitFont();
        break;
    case Dest::StyleSheet:
        if (closed.styleEntry >= 0 && styles.size() < MaxTableEntries)
            styles.insert(closed.styleEntry, {closed.cp, closed.pp});
        break;
    case Dest::ListOverrideTable:
        if (parent.dest == Dest::ListOverrideTable && overrideOpen) {
            overrideOpen = false;
            if (overrides.size() < MaxTableEntries && overrideLs != 0)
                overrides.insert(overrideLs, overrideListId);
        }
        break;
    case Dest::Pict:
        if (parent.dest != Dest::Pict)
            finishPicture();
        break;
    case Dest::Pn:
        if (parent.dest != Dest::Pn)
            finishPn(parent);
        break;
    default: break;
    }
}

void RtfInterpreter::Private::setDestination(Dest dest)
{
    flushBytes();
    top().dest = dest;
}

int RtfInterpreter::Private::codePageOfFont(int font) const
{
    const auto it = fonts.constFind(font >= 0 ? font : defaultFont);
    if (it != fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return ansiCodePage;
}

int RtfInterpreter::Private::currentCodePage() const
{
    const State &s = states.back();
    if (s.dest == Dest::FontTable) {
        if (fontEntry.codePage != 0)
            return fontEntry.codePage;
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
        setDestination(Dest::Skip);
        return;
    }
    if (dest == Dest::Pict) {
        for (const char c : data) {
            int v = -1;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            if (v < 0)
                continue;
            if (pictHighNibble) {
                pictByte = uchar(v << 4);
            } else if (pict.data.size() < RtfPicture::MaxDataBytes) {
                pict.data.append(char(pictByte | v));
            }
            pictHighNibble = !pictHighNibble;
        }
        return;
    }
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
    }
}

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
            deliver(u"\uFFFD");
        }
        return;
    }
    if (unit >= 0xF020 && unit <= 0xF0FF && codePageOfFont(top().cp.font) == RtfCodePages::Symbol)
        unit = RtfCodePages::symbolChar(uchar(unit & 0xFF)).unicode();
    deliver(QStringView(&unit, 1));
}

void RtfInterpreter::Private::deliver(QStringView s)
{
    if (s.isEmpty())
        return;
    if (highSurrogate) {
        // A high surrogate not followed by its low half.
        highSurrogate = 0;
        deliver(u"\uFFFD");
    }
    State &st = top();
    switch (st.dest) {
    case Dest::Body: deliverBody(s); break;
    case Dest::FontTable:
        for (const QChar c : s) {
            if (c == u';') {
                commitFont();
            } else if (fontOpen && fontEntry.name.size() < 256) {
                fontEntry.name.append(c);
            }
        }
        break;
    case Dest::ColorTable:
        for (const QChar c : s) {
            if (c == u';')
                commitColor();
        }
        break;
    case Dest::FieldInst:
        if (st.field >= 0 && fields[st.field].instruction.size() < MaxInstruction)
            fields[st.field].instruction.append(s);
        break;
    case Dest::ListText:
        if (listText.size() < MaxListText) {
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
    if (st.cp.hidden)
        return;
    // Characters that would end a paragraph or stand for an object are not text here.
    QString clean;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if ((c < 0x20 && c != u'\t') || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC ||
            c == 0x7F) {
            if (clean.isNull())
                clean = s.first(i).toString();
            continue;
        }
        if (!clean.isNull())
            clean.append(QChar(c));
    }
    const QStringView out = clean.isNull() ? s : QStringView(clean);
    if (out.isEmpty())
        return;
    ensureParagraph();
    emitPendingCell();
    const QTextCharFormat &f = charFormat(st.cp);
    builder.appendText(out, f, formatSerial);
}

const QTextCharFormat &RtfInterpreter::Private::charFormat(const CharProps &cp)
{
    if (formatValid && cp == formatProps)
        return format;
    formatValid = true;
    formatProps = cp;
    ++formatSerial;
    QTextCharFormat f;
    const auto font = fonts.constFind(cp.font >= 0 ? cp.font : defaultFont);
    if (font != fonts.constEnd() && !font->name.isEmpty())
        RtfModel::setFontName(f, font->name);
    if (cp.halfPoints > 0)
        f.setFontPointSize(cp.halfPoints / 2.0);
    if (cp.bold)
        f.setFontWeight(QFont::Bold);
    if (cp.italic)
        f.setFontItalic(true);
    if (cp.underline)
        f.setFontUnderline(true);
    if (cp.strike)
        f.setFontStrikeOut(true);
    if (cp.vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (cp.vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (cp.caps == 1)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (cp.caps == 2)
        f.setFontCapitalization(QFont::SmallCaps);
    if (cp.fg >= 0 && cp.fg < colors.size() && colors[cp.fg].isValid())
        f.setForeground(colors[cp.fg]);
    if (cp.bg >= 0 && cp.bg < colors.size() && colors[cp.bg].isValid())
        f.setBackground(colors[cp.bg]);
    if (cp.link >= 0 && cp.link < links.size()) {
        f.setAnchor(true);
        f.setAnchorHref(links[cp.link]);
    }
    format = f;
    return format;
}

QTextBlockFormat RtfInterpreter::Private::blockFormat(const ParaProps &pp) const
{
    QTextBlockFormat b;
    static constexpr Qt::Alignment aligns[4] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                Qt::AlignJustify};
    b.setAlignment(aligns[pp.align & 3]);
    b.setLeftMargin(RtfModel::twipsToLayout(pp.li));
    b.setTextIndent(RtfModel::twipsToLayout(pp.fi));
    b.setRightMargin(RtfModel::twipsToLayout(pp.ri));
    if (pp.sb)
        b.setTopMargin(RtfModel::twipsToLayout(pp.sb));
    if (pp.sa)
        b.setBottomMargin(RtfModel::twipsToLayout(pp.sa));
    if (pp.sl != 0) {
        b.setProperty(RtfModel::LineSpacing, pp.sl);
        b.setProperty(RtfModel::LineSpacingMultiple, pp.slMult);
        if (pp.slMult && pp.sl > 0)
            b.setLineHeight(pp.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (pp.sl > 0)
            b.setLineHeight(RtfModel::twipsToLayout(pp.sl), QTextBlockFormat::MinimumHeight);
        else
            b.setLineHeight(RtfModel::twipsToLayout(-pp.sl), QTextBlockFormat::FixedHeight);
    }
    if (!pp.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (const int t : pp.tabs) {
            static constexpr QTextOption::TabType types[4] = {
                QTextOption::LeftTab, QTextOption::RightTab, QTextOption::CenterTab,
                QTextOption::DelimiterTab};
            QTextOption::Tab tab(RtfModel::twipsToLayout(t >> 2), types[t & 3]);
            if ((t & 3) == 3)
                tab.delimiter = u'.';
            tabs.append(tab);
        }
        b.setTabPositions(tabs);
    }
    if (pp.rtl)
        b.setLayoutDirection(Qt::RightToLeft);
    if (pageBreakPending)
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return b;
}

RtfListKey RtfInterpreter::Private::listKey(const ParaProps &pp) const
{
    RtfListKey key;
    if (pp.ls != 0) {
        const auto ov = overrides.constFind(pp.ls);
        if (ov == overrides.constEnd())
            return key;
        const auto list =
            std::find_if(lists.begin(), lists.end(), [&](const ListDef &l) { return l.id == *ov; });
        if (list == lists.end())
            return key;
        const int level = std::clamp(pp.ilvl, 0, MaxListLevels - 1);
        ListLevel lv;
        if (level < int(list->levels.size()))
            lv = list->levels[level];
        else if (!list->levels.empty())
            lv = list->levels.back();
        if (lv.style == 0)
            return key;
        key.style = lv.style;
        key.id = pp.ls;
        key.level = level;
        key.start = lv.start;
        return key;
    }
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
    const RtfListKey key = listKey(st.pp);
    builder.openParagraph(blockFormat(st.pp), charFormat(st.cp), key);
    openedPara = st.pp;
    pageBreakPending = false;
    if (haveListText) {
        // The rendered number of a list the reader did not understand stays as text.
        if (key.style == 0 && !listTextProps.hidden) {
            const QTextCharFormat &f = charFormat(listTextProps);
            builder.appendText(listText, f, formatSerial);
        }
        listText.clear();
        haveListText = false;
    }
}

void RtfInterpreter::Private::emitPendingCell()
{
    if (!pendingCell)
        return;
    pendingCell = false;
    const QTextCharFormat &f = charFormat(top().cp);
    builder.appendText(u"\t", f, formatSerial);
}

void RtfInterpreter::Private::endParagraph(bool explicitBreak)
{
    if (highSurrogate) {
        highSurrogate = 0;
        deliverBody(u"\uFFFD");
    }
    ensureParagraph();
    pendingCell = false;
    const ParaProps &pp = states.empty() ? openedPara : top().pp;
    if (!(pp == openedPara))
        builder.updateParagraph(blockFormat(pp));
    builder.closeParagraph(explicitBreak);
}

void RtfInterpreter::Private::commitFont()
{
    if (fontOpen && fontNumber >= 0 && fonts.size() < MaxTableEntries) {
        fontEntry.name = fontEntry.name.trimmed();
        if (fontEntry.codePage == 0 && fontCharset >= 0 && fontCharset != 1)
            fontEntry.codePage = RtfCodePages::forCharset(fontCharset);
        if (!fonts.contains(fontNumber))
            fonts.insert(fontNumber, fontEntry);
        formatValid = false;
    }
    fontOpen = false;
    fontEntry = FontEntry{};
    fontNumber = -1;
    fontCharset = -1;
}

void RtfInterpreter::Private::commitColor()
{
    if (colors.size() < MaxTableEntries)
        colors.append(colorSet ? QColor(red, green, blue) : QColor());
    red = green = blue = 0;
    colorSet = false;
    formatValid = false;
}

void RtfInterpreter::Private::finishPn(State &parent)
{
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
    RtfPicture p = std::move(pict);
    pict = RtfPicture{};
    pictHighNibble = true;
    const State &st = top();
    if (st.dest != Dest::Body || st.cp.hidden)
        return;
    QImage image = p.decode();
    const QSizeF size = p.displaySize(image.size());
    if (image.isNull())
        image = RtfPicture::placeholder(size);
    QTextDocument *doc = builder.document();
    QUrl name;
    do {
        name = QUrl(QStringLiteral("rtfpict://%1").arg(++imageCounter));
    } while (doc->resource(QTextDocument::ImageResource, name).isValid());
    doc->addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat f;
    f.merge(charFormat(st.cp));
    f.setName(name.toString());
    f.setWidth(size.width());
    f.setHeight(size.height());
    f.setProperty(RtfModel::PictKind, p.kind);
    f.setProperty(RtfModel::PictData, p.data);
    f.setProperty(RtfModel::PictWidth, p.picw);
    f.setProperty(RtfModel::PictHeight, p.pich);
    f.setProperty(RtfModel::PictGoalWidth, p.goalWidth);
    f.setProperty(RtfModel::PictGoalHeight, p.goalHeight);
    ensureParagraph();
    emitPendingCell();
    builder.appendImage(f);
}

void RtfInterpreter::Private::symbol(char c)
{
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
        top().styleEntry = -2;
        return true;
    case Cw::Listtable: setDestination(Dest::ListTable); return true;
    case Cw::Listoverridetable: setDestination(Dest::ListOverrideTable); return true;
    case Cw::List:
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
        return true;
    case Cw::Pict:
        if (dest != Dest::Body) {
            setDestination(Dest::Skip);
            return true;
        }
        setDestination(Dest::Pict);
        pict = RtfPicture{};
        pictHighNibble = true;
        return true;
    case Cw::Shppict: return true; // its picture is the one to show
    case Cw::Field:
        if (dest != Dest::Body) {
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
        setDestination(Dest::Body);
        State &s = top();
        if (s.field >= 0) {
            Field &f = fields[s.field];
            if (f.link < 0) {
                const QString target = hyperlinkTarget(f.instruction);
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
        if (haveListText) {
            listText.clear();
            haveListText = false;
        }
        return true;
    case Cw::Object: setDestination(Dest::Object); return true;
    case Cw::Result:
        if (dest == Dest::Object) {
            setDestination(Dest::Body);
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
    const auto &table = controlWords();
    const auto it = table.find(std::string_view(t.name.data(), size_t(t.name.size())));
    const bool star = starPending;
    starPending = false;
    if (skipCount > 0) {
        --skipCount;
        return;
    }
    if (it == table.end()) {
        if (star)
            setDestination(Dest::Skip);
        return;
    }
    const Cw cw = it->second.cw;
    const int param = t.param;
    const bool has = t.hasParam;
    if (wordForDestination(cw, param, has))
        return;
    if (star) {
        setDestination(Dest::Skip);
        return;
    }
    State &st = top();
    const Dest dest = st.dest;
    CharProps &cp = st.cp;
    ParaProps &pp = st.pp;
    const bool on = !has || param != 0;
    switch (cw) {
    // document
    case Cw::Ansi: break;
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
        const int link = cp.link;
        cp = CharProps{};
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
    case Cw::Fs: cp.halfPoints = has && param > 0 ? std::min(param, 3276) : 24; break;
    case Cw::Cf: cp.fg = has ? std::clamp(param, -1, MaxTableEntries) : -1; break;
    case Cw::Highlight:
    case Cw::Cb: cp.bg = has && param > 0 ? std::min(param, MaxTableEntries) : -1; break;
    case Cw::V: cp.hidden = on; break;
    case Cw::Caps: cp.caps = on ? 1 : 0; break;
    case Cw::Scaps: cp.caps = on ? 2 : 0; break;
    // paragraph
    case Cw::Pard: pp = ParaProps{}; break;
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
        if (has && param >= 0 && pp.tabs.size() < MaxTabs)
            pp.tabs.append(std::min(param, MaxTwips) * 4 + pp.tabType);
        pp.tabType = 0;
        break;
    case Cw::Intbl: pp.inTable = true; break;
    case Cw::Itap: pp.inTable = has && param > 0; break;
    case Cw::Rtlpar: pp.rtl = true; break;
    case Cw::Ltrpar: pp.rtl = false; break;
    case Cw::S:
        if (dest == Dest::StyleSheet) {
            if (st.styleEntry != -2)
                st.styleEntry = has ? param : 0;
        } else if (has) {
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
        if (dest == Dest::ListOverrideTable) {
            overrideLs = param;
            break;
        }
        pp.ls = has ? std::clamp(param, -MaxTableEntries, MaxTableEntries) : 0;
        break;
    case Cw::Ilvl: pp.ilvl = std::clamp(param, 0, MaxListLevels - 1); break;
    // \pn
    case Cw::Pnlvlblt: pnBullet = true; break;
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
        if (dest == Dest::ListTable && !lists.empty() && !lists.back().levels.empty())
            lists.back().levels.back().start = std::clamp(param, 0, 32767);
        break;
    case Cw::Listid:
        if (dest == Dest::ListTable && !lists.empty())
            lists.back().id = param;
        else if (dest == Dest::ListOverrideTable)
            overrideListId = param;
        break;
    // characters and breaks
    case Cw::Par:
        if (dest != Dest::Body)
            break;
        if (pp.inTable) {
            deliverBody(u"\u2028"); // a paragraph inside a cell keeps its row together
            break;
        }
        endParagraph();
        break;
    case Cw::Line: deliver(u"\u2028"); break;
    case Cw::Tab: deliver(u"\t"); break;
    case Cw::Char: {
        const char16_t ch = it->second.ch;
        deliver(QStringView(&ch, 1));
        break;
    }
    case Cw::Page:
    case Cw::Sect:
        if (dest != Dest::Body)
            break;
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
        pendingCell = true;
        break;
    case Cw::Row:
        if (dest != Dest::Body)
            break;
        pendingCell = false;
        endParagraph();
        break;
    case Cw::Nestrow:
        if (dest != Dest::Body)
            break;
        pendingCell = false;
        deliverBody(u"\u2028");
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
