#pragma once

#include <QByteArray>

// RTF built to hurt a reader: tables far larger than any real document has, each entry
// used once. The tests load small ones for correctness, the benchmark times large ones.
namespace HostileRtf {

// A list table of `lists` bullet lists (ids 1..lists, no levels), one override per
// paragraph, and `paragraphs` paragraphs, each in its own list. The paragraphs use the
// lists at the end of the table, so a reader that searches the table from the start
// pays its whole length per paragraph.
inline QByteArray manyLists(int lists, int paragraphs)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\*\\listtable";
    rtf.reserve(qsizetype(lists) * 20 + qsizetype(paragraphs) * 48 + 64);
    for (int id = 1; id <= lists; ++id)
        rtf += "{\\list\\listid" + QByteArray::number(id) + "}";
    rtf += "}{\\*\\listoverridetable";
    for (int ls = 1; ls <= paragraphs; ++ls) {
        const int id = lists - (ls - 1) % lists;
        rtf += "{\\listoverride\\listid" + QByteArray::number(id) + "\\ls" +
               QByteArray::number(ls) + "}";
    }
    rtf += "}\n";
    for (int ls = 1; ls <= paragraphs; ++ls)
        rtf += "\\ls" + QByteArray::number(ls) + " x\\par\n";
    rtf += "}";
    return rtf;
}

// One list of `items` paragraphs; `nfc` is the \\levelnfc of its level (0 numbers,
// 23 bullets). A paragraph "end" outside the list closes the document.
inline QByteArray longList(int items, int nfc)
{
    return "{\\rtf1{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc" + QByteArray::number(nfc) +
           "}}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\n" +
           QByteArray("\\ls1 x\\par\n").repeated(items) + "\\pard end\\par}";
}

// A font table of `fonts` fonts with distinct names, each used by one word.
inline QByteArray manyFonts(int fonts)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
    rtf.reserve(qsizetype(fonts) * 40 + 64);
    for (int f = 0; f < fonts; ++f)
        rtf += "{\\f" + QByteArray::number(f) + " Font " + QByteArray::number(f) + ";}";
    rtf += "}\n";
    for (int f = 0; f < fonts; ++f)
        rtf += "{\\f" + QByteArray::number(f) + " w}";
    rtf += "}";
    return rtf;
}

} // namespace HostileRtf
