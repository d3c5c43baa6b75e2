#pragma once

#include <QByteArrayView>

// The control words the RTF reader acts on. Words not listed are ignored (and their
// group skipped when it starts with \*).
enum class RtfControl {
    // clang-format off
    // destinations
    Fonttbl, Colortbl, Stylesheet, Listtable, Listoverridetable, List, Listlevel,
    Listoverride, Pict, Shppict, Field, Fldinst, Fldrslt, Pn, Pntext, Listtext, Object,
    Result, SkipDest,
    // document
    Ansi, Mac, Pc, Pca, Ansicpg, Deff, Uc, U,
    // font and colour tables
    F, Fcharset, Cpg, Red, Green, Blue,
    // character
    Plain, B, I, Ul, UlOn, Ulnone, Strike, Super, Sub, Nosupersub, Fs, Cf, Highlight, Cb,
    V, Caps, Scaps, Lang,
    // paragraph
    Pard, Ql, Qc, Qr, Qj, Fi, Li, Ri, Sb, Sa, Sl, Slmult, Tx, Tqr, Tqc, Tqdec, Intbl, Itap,
    Rtlpar, Ltrpar, S, Cs, Ls, Ilvl,
    // old-style list numbering
    Pnlvlblt, Pnlvlbody, Pnlvl, Pnlvlcont, Pndec, Pnucltr, Pnlcltr, Pnucrm, Pnlcrm, Pnstart,
    // list table
    Levelnfc, Levelstartat, Listid, Lfolevel, Listoverridestartat,
    // characters and breaks
    Par, Line, Tab, Page, Sect, Cell, Row, Nestcell, Nestrow, Char,
    // pictures
    Picw, Pich, Picwgoal, Pichgoal, Picscalex, Picscaley, Piccropl, Piccropr, Piccropt,
    Piccropb, Blip, Wbmbitspixel, Wbmwidthbytes,
    // table rows and cells (RtfTableBuilder)
    Trowd, Cellx, Trgaph, Trleft, Trql, Trqc, Trqr, Clbrdr, BrdrOther, Brdrstyle, Brdrw,
    Brdrcf, Clcbpat, Clcfpat, Clshdng, Clmgf, Clmrg, Clvmgf, Clvmrg, Clvertal,
    // clang-format on
};

struct RtfControlWord
{
    RtfControl control;
    // RtfControl::Char: the character the word stands for; Clbrdr: the side (0 top,
    // 1 left, 2 bottom, 3 right); Brdrstyle: a QTextFrameFormat::BorderStyle;
    // Clvertal: 0 top, 1 centre, 2 bottom
    char16_t ch = 0;

    // The entry of a control word, or nullptr for a word the reader ignores.
    static const RtfControlWord *find(QByteArrayView name);
};
