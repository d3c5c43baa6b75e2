/*
 * Maps RTF control word names to the RtfControl value the reader acts on, with a small argument in
 * ch for some of them. The map is built on first use inside a function-local static and is only
 * read after that. find wraps the caller's bytes in a std::string_view key and returns a pointer
 * into that map, or nullptr for a word the map does not hold. Several spellings share one control,
 * and a long list of destination names all map to SkipDest so the reader drops their groups.
 */
#include "platform/richtext/RtfControlWords.h"

#include <string_view>
#include <unordered_map>

namespace {

using Cw = RtfControl;

// Keys are std::string_view over string literals, which last for the whole program, so the map
// never owns any name storage. The language initialises the static exactly once, and any
// concurrent first callers wait for it to finish.
const std::unordered_map<std::string_view, RtfControlWord> &controlWords()
{
    // clang-format off
    static const std::unordered_map<std::string_view, RtfControlWord> table = [] {
        // Each value is brace-initialised as an RtfControlWord: the control, and ch when a second
        // number is given, else 0. Aliases fold variants into one control: uld, uldb, ulw, uldash,
        // ulth and ulwave all become UlOn; lin and rin count as li and ri; qd counts as qj; ds and
        // ts count as cs; shp and shprslt count as Shppict; and every picture format word becomes
        // Blip. For Char, Clbrdr, Brdrstyle and Clvertal, the number in ch is the argument the
        // header describes.
        std::unordered_map<std::string_view, RtfControlWord> t{
            {"fonttbl", {Cw::Fonttbl}}, {"colortbl", {Cw::Colortbl}},
            {"stylesheet", {Cw::Stylesheet}}, {"listtable", {Cw::Listtable}},
            {"listoverridetable", {Cw::Listoverridetable}}, {"list", {Cw::List}},
            {"listlevel", {Cw::Listlevel}}, {"listoverride", {Cw::Listoverride}},
            {"pict", {Cw::Pict}}, {"shppict", {Cw::Shppict}}, {"shp", {Cw::Shppict}},
            {"shprslt", {Cw::Shppict}}, {"field", {Cw::Field}},
            {"fldinst", {Cw::Fldinst}}, {"fldrslt", {Cw::Fldrslt}}, {"pn", {Cw::Pn}},
            {"pntext", {Cw::Pntext}}, {"listtext", {Cw::Listtext}}, {"object", {Cw::Object}},
            {"result", {Cw::Result}},
            {"ansi", {Cw::Ansi}}, {"mac", {Cw::Mac}}, {"pc", {Cw::Pc}}, {"pca", {Cw::Pca}},
            {"ansicpg", {Cw::Ansicpg}}, {"deff", {Cw::Deff}}, {"uc", {Cw::Uc}},
            {"u", {Cw::U}}, {"f", {Cw::F}}, {"fcharset", {Cw::Fcharset}},
            {"cpg", {Cw::Cpg}}, {"red", {Cw::Red}}, {"green", {Cw::Green}},
            {"blue", {Cw::Blue}}, {"plain", {Cw::Plain}}, {"b", {Cw::B}}, {"i", {Cw::I}},
            {"ul", {Cw::Ul}}, {"ulnone", {Cw::Ulnone}}, {"uld", {Cw::UlOn}},
            {"uldb", {Cw::UlOn}}, {"ulw", {Cw::UlOn}}, {"uldash", {Cw::UlOn}},
            {"ulth", {Cw::UlOn}}, {"ulwave", {Cw::UlOn}}, {"strike", {Cw::Strike}},
            {"striked", {Cw::Strike}}, {"super", {Cw::Super}}, {"sub", {Cw::Sub}},
            {"nosupersub", {Cw::Nosupersub}}, {"fs", {Cw::Fs}}, {"cf", {Cw::Cf}},
            {"highlight", {Cw::Highlight}}, {"cb", {Cw::Cb}}, {"chcbpat", {Cw::Cb}},
            {"v", {Cw::V}}, {"caps", {Cw::Caps}}, {"scaps", {Cw::Scaps}},
            {"lang", {Cw::Lang}},
            {"pard", {Cw::Pard}}, {"ql", {Cw::Ql}}, {"qc", {Cw::Qc}}, {"qr", {Cw::Qr}},
            {"qj", {Cw::Qj}}, {"qd", {Cw::Qj}}, {"fi", {Cw::Fi}}, {"li", {Cw::Li}},
            {"lin", {Cw::Li}}, {"ri", {Cw::Ri}}, {"rin", {Cw::Ri}}, {"sb", {Cw::Sb}},
            {"sa", {Cw::Sa}}, {"sl", {Cw::Sl}}, {"slmult", {Cw::Slmult}}, {"tx", {Cw::Tx}},
            {"tqr", {Cw::Tqr}}, {"tqc", {Cw::Tqc}}, {"tqdec", {Cw::Tqdec}},
            {"intbl", {Cw::Intbl}}, {"itap", {Cw::Itap}}, {"rtlpar", {Cw::Rtlpar}},
            {"ltrpar", {Cw::Ltrpar}}, {"s", {Cw::S}}, {"cs", {Cw::Cs}}, {"ds", {Cw::Cs}},
            {"ts", {Cw::Cs}}, {"ls", {Cw::Ls}}, {"ilvl", {Cw::Ilvl}},
            {"pnlvlblt", {Cw::Pnlvlblt}}, {"pnlvlbody", {Cw::Pnlvlbody}},
            {"pnlvl", {Cw::Pnlvl}}, {"pnlvlcont", {Cw::Pnlvlcont}}, {"pndec", {Cw::Pndec}},
            {"pnucltr", {Cw::Pnucltr}}, {"pnlcltr", {Cw::Pnlcltr}},
            {"pnucrm", {Cw::Pnucrm}}, {"pnlcrm", {Cw::Pnlcrm}}, {"pnstart", {Cw::Pnstart}},
            {"levelnfc", {Cw::Levelnfc}}, {"levelnfcn", {Cw::Levelnfc}},
            {"levelstartat", {Cw::Levelstartat}}, {"listid", {Cw::Listid}},
            {"lfolevel", {Cw::Lfolevel}}, {"listoverridestartat", {Cw::Listoverridestartat}},
            {"par", {Cw::Par}}, {"line", {Cw::Line}}, {"tab", {Cw::Tab}},
            {"page", {Cw::Page}}, {"sect", {Cw::Sect}}, {"cell", {Cw::Cell}},
            {"row", {Cw::Row}}, {"nestcell", {Cw::Nestcell}}, {"nestrow", {Cw::Nestrow}},
            {"bullet", {Cw::Char, 0x2022}}, {"emdash", {Cw::Char, 0x2014}},
            {"endash", {Cw::Char, 0x2013}}, {"lquote", {Cw::Char, 0x2018}},
            {"rquote", {Cw::Char, 0x2019}}, {"ldblquote", {Cw::Char, 0x201C}},
            {"rdblquote", {Cw::Char, 0x201D}}, {"emspace", {Cw::Char, 0x2003}},
            {"enspace", {Cw::Char, 0x2002}}, {"qmspace", {Cw::Char, 0x2005}},
            {"zwj", {Cw::Char, 0x200D}}, {"zwnj", {Cw::Char, 0x200C}},
            {"zwbo", {Cw::Char, 0x200B}}, {"picw", {Cw::Picw}}, {"pich", {Cw::Pich}},
            {"picwgoal", {Cw::Picwgoal}}, {"pichgoal", {Cw::Pichgoal}},
            {"picscalex", {Cw::Picscalex}}, {"picscaley", {Cw::Picscaley}},
            {"piccropl", {Cw::Piccropl}}, {"piccropr", {Cw::Piccropr}},
            {"piccropt", {Cw::Piccropt}}, {"piccropb", {Cw::Piccropb}},
            {"pngblip", {Cw::Blip}}, {"jpegblip", {Cw::Blip}}, {"emfblip", {Cw::Blip}},
            {"wmetafile", {Cw::Blip}}, {"dibitmap", {Cw::Blip}}, {"wbitmap", {Cw::Blip}},
            {"macpict", {Cw::Blip}}, {"pmmetafile", {Cw::Blip}},
            {"wbmbitspixel", {Cw::Wbmbitspixel}}, {"wbmwidthbytes", {Cw::Wbmwidthbytes}},
            {"trowd", {Cw::Trowd}}, {"cellx", {Cw::Cellx}}, {"trgaph", {Cw::Trgaph}},
            {"trleft", {Cw::Trleft}}, {"trql", {Cw::Trql}}, {"trqc", {Cw::Trqc}},
            {"trqr", {Cw::Trqr}}, {"clbrdrt", {Cw::Clbrdr, 0}}, {"clbrdrl", {Cw::Clbrdr, 1}},
            {"clbrdrb", {Cw::Clbrdr, 2}}, {"clbrdrr", {Cw::Clbrdr, 3}},
            {"trbrdrt", {Cw::BrdrOther}}, {"trbrdrl", {Cw::BrdrOther}},
            {"trbrdrb", {Cw::BrdrOther}}, {"trbrdrr", {Cw::BrdrOther}},
            {"trbrdrh", {Cw::BrdrOther}}, {"trbrdrv", {Cw::BrdrOther}},
            {"brdrt", {Cw::BrdrOther}}, {"brdrl", {Cw::BrdrOther}}, {"brdrb", {Cw::BrdrOther}},
            {"brdrr", {Cw::BrdrOther}}, {"brdrbtw", {Cw::BrdrOther}}, {"box", {Cw::BrdrOther}},
            {"brdrs", {Cw::Brdrstyle, 3}}, {"brdrth", {Cw::Brdrstyle, 3}},
            {"brdrsh", {Cw::Brdrstyle, 3}}, {"brdrhair", {Cw::Brdrstyle, 3}},
            {"brdrdb", {Cw::Brdrstyle, 4}}, {"brdrdot", {Cw::Brdrstyle, 1}},
            {"brdrdash", {Cw::Brdrstyle, 2}}, {"brdrnone", {Cw::Brdrstyle, 0}},
            {"brdrw", {Cw::Brdrw}}, {"brdrcf", {Cw::Brdrcf}}, {"clcbpat", {Cw::Clcbpat}},
            {"clcfpat", {Cw::Clcfpat}}, {"clshdng", {Cw::Clshdng}}, {"clmgf", {Cw::Clmgf}},
            {"clmrg", {Cw::Clmrg}}, {"clvmgf", {Cw::Clvmgf}}, {"clvmrg", {Cw::Clvmrg}},
            {"clvertalt", {Cw::Clvertal, 0}}, {"clvertalc", {Cw::Clvertal, 1}},
            {"clvertalb", {Cw::Clvertal, 2}},
        };
        // Destinations whose content is never shown.
        for (const char *name :
             {"info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
              "footerr", "footerf", "footnote", "annotation", "xe", "tc", "txe", "rxe",
              "private", "comment", "revtbl", "rsidtbl", "generator", "themedata",
              "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "mmathPr",
              "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "pgdsctbl",
              "template", "userprops", "docvar", "bkmkstart", "bkmkend", "shpinst",
              "nonshppict", "nonesttables", "pntxta", "pntxtb", "leveltext",
              "levelnumbers", "listname", "listpicture", "objdata", "objclass", "objname",
              "panose", "falt", "fname", "do", "atnid", "atnauthor", "atrfstart", "atrfend",
              "atnref", "atndate", "picprop", "blipuid", "filetbl", "expandedcolortbl",
              "author", "title", "subject", "keywords", "operator", "doccomm", "company",
              "manager", "category", "hlinkbase", "fchars", "lchars", "upr", "ud",
              "fldtitle", "formfield", "datafield", "pgptbl", "protusertbl", "wgrffmtfilter",
              "mhtmltag", "htmltag", "background", "passwordhash", "listtag", "fontemb",
              "fontfile", "nesttableprops", "tcn", "sp", "sn", "sv"}) {
            // emplace leaves an existing key untouched, so a name that is in both places keeps its
            // entry from the braced list above and is not skipped.
            t.emplace(name, RtfControlWord{Cw::SkipDest});
        }
        // The lambda runs once, and the map it returns becomes the static table.
        return t;
    }();
    // clang-format on
    return table;
}

} // namespace

// Lookup is exact and case-sensitive, so "B" does not find the entry for "b" and the reader
// ignores it.
const RtfControlWord *RtfControlWord::find(QByteArrayView name)
{
    // The first call builds the table; later calls only return it.
    const auto &table = controlWords();
    // The string_view borrows name's bytes just for the hash lookup, with the signed qsizetype
    // size cast to size_t; nothing is copied.
    const auto it = table.find(std::string_view(name.data(), size_t(name.size())));
    // The pointer refers into the static map, which is never modified after it is built, so it
    // stays valid for the rest of the program and must not be freed.
    return it == table.end() ? nullptr : &it->second;
}
