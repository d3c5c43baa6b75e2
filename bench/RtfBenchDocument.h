#pragma once

#include "platform/Cp1250.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <cstdint>

// Realistic documents in the flat dialect the rich edit control writes: an inner-group
// font table (Czech fonts with \fcharset238 and the Symbol font of bullets), a colour
// table, paragraphs of Czech text in \'hh escapes whose bold, italic, underline, colour,
// font and size switch inline, centred headings, bullet lists, and small PNG pictures.
// The same seed and size always give the same bytes.
namespace RtfBenchDocument {

namespace detail {

// A small deterministic generator, so that runs and machines compare.
class Random
{
public:
    explicit Random(uint32_t seed) : m_state(seed ? seed : 1) {}
    uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    int below(int n) { return int(next() % uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint32_t m_state;
};

inline const QStringList &words()
{
    static const QStringList list =
        QString::fromUtf8(
            "příliš žluťoučký kůň úpěl ďábelské ódy text dokument odstavec písmo velikost "
            "barva tučně kurzíva podtržení obrázek seznam odrážka řádek stránka tisk náhled "
            "soubor uložit otevřít zavřít okno nabídka nástroje nápověda hledat nahradit "
            "schránka vložit vyjmout kopírovat zpět znovu formát zarovnání odsazení "
            "čeština šířka výška úprava změna značka ve na se je to a i že jsou byl "
            "Praha Brno Ostrava Plzeň Olomouc České Budějovice Hradec Králové Ústí nad Labem "
            "2024 15 % 3,14 (poznámka) – „uvozovky“ e-mail@example.cz")
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return list;
}

// Text in the dialect: ASCII as is, Windows-1250 as \'hh, other characters as \uN\'3f,
// and the characters \ { } as hex escapes.
inline void appendText(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}' || u >= 0x80) {
            const int byte = u < 0x80 ? int(u) : Cp1250::fromUnicode(ch);
            if (byte >= 0) {
                out += "\\'";
                out += hex[byte >> 4];
                out += hex[byte & 15];
            } else {
                out += "\\u";
                out += QByteArray::number(short(u));
                out += "\\'3f";
            }
        } else {
            out += char(u);
        }
    }
}

inline QByteArray pngPicture(int index)
{
    QImage image(24 + 8 * (index % 3), 16 + 4 * (index % 2), QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 47) % 360, 160, 230));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(2, 2, image.width() - 5, image.height() - 5);
    painter.drawLine(0, 0, image.width() - 1, image.height() - 1);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// {\pict\pngblip\picwN\pichN\picwgoalN\pichgoalN hex}, hex in lines of 78 digits.
inline void appendPicture(QByteArray &out, int index)
{
    const QByteArray png = pngPicture(index);
    const QImage image = QImage::fromData(png, "PNG");
    out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
           QByteArray::number(image.height()) + "\\picwgoal" +
           QByteArray::number(image.width() * 15) + "\\pichgoal" +
           QByteArray::number(image.height() * 15) + "\r\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 78) {
        out += hex.mid(i, 78);
        out += "\r\n";
    }
    out += "}";
}

struct CharState
{
    int color = 0;
    bool underline = false;
    bool bold = false;
    bool italic = false;
    int font = 0;
    int size = 20;
};

// Emits the changed properties in the control's order: \cf \ul \b \i \f \fs.
inline void appendSwitch(QByteArray &out, const CharState &from, const CharState &to)
{
    QByteArray words;
    if (to.color != from.color)
        words += "\\cf" + QByteArray::number(to.color);
    if (to.underline != from.underline)
        words += to.underline ? "\\ul" : "\\ulnone";
    if (to.bold != from.bold)
        words += to.bold ? "\\b" : "\\b0";
    if (to.italic != from.italic)
        words += to.italic ? "\\i" : "\\i0";
    if (to.font != from.font)
        words += "\\f" + QByteArray::number(to.font);
    if (to.size != from.size)
        words += "\\fs" + QByteArray::number(to.size);
    if (!words.isEmpty())
        out += words + ' ';
}

inline void appendRuns(QByteArray &out, Random &random, CharState &state, int wordCount)
{
    const CharState plain;
    const QStringList &list = words();
    for (int w = 0; w < wordCount; ++w) {
        CharState next = state;
        if (random.chance(12)) {
            // A run of a few formatted words, or back to the body text.
            if (state.bold || state.italic || state.underline || state.color || state.font ||
                state.size != plain.size) {
                next = plain;
            } else {
                next.bold = random.chance(50);
                next.italic = random.chance(35);
                next.underline = random.chance(10);
                next.color = random.chance(30) ? 1 + random.below(4) : 0;
                next.font = random.chance(15) ? 2 + random.below(2) : 0;
                next.size = random.chance(20) ? 24 + 4 * random.below(2) : plain.size;
            }
        }
        appendSwitch(out, state, next);
        state = next;
        appendText(out, list.at(random.below(int(list.size()))));
        if (w + 1 < wordCount)
            out += random.chance(6) ? ", " : " ";
    }
    out += '.';
}

inline void appendParagraphEnd(QByteArray &out)
{
    out += "\\par\r\n";
}

} // namespace detail

// A document of about `bytes` bytes (a little more: it ends at a paragraph).
inline QByteArray generate(qsizetype bytes, uint32_t seed = 20240611)
{
    using namespace detail;
    Random random(seed);
    QByteArray out;
    out.reserve(bytes + 4096);
    out += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029"
           "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
           "{\\f2\\froman\\fcharset238 Times New Roman;}{\\f3\\fmodern\\fcharset238 Courier New;}}"
           "\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
           "\\red0\\green0\\blue255;\\red128\\green128\\blue128;}\r\n"
           "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1";

    // RTF's own defaults until the first paragraph sets the body text.
    CharState state;
    state.size = 24;
    const CharState body;
    int paragraph = 0;
    int picture = 0;
    while (out.size() < bytes) {
        ++paragraph;
        const int kind = random.below(100);
        if (paragraph % 25 == 1) {
            // A centred heading, bold and larger, then back to the body text.
            out += "\\pard\\qc";
            CharState heading = body;
            heading.bold = true;
            heading.size = 28;
            appendSwitch(out, state, heading);
            state = heading;
            const int count = 3 + random.below(5);
            for (int w = 0; w < count; ++w) {
                if (w)
                    out += ' ';
                appendText(out, words().at(random.below(int(words().size()))));
            }
            appendSwitch(out, state, body);
            state = body;
            appendParagraphEnd(out);
        } else if (kind < 8) {
            // A bullet list: the first item carries \pn, the next ones only \pntext.
            const int items = 2 + random.below(4);
            for (int item = 0; item < items; ++item) {
                if (item == 0) {
                    out += "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                           "{\\pntxtb\\'B7}}\\fi-360\\li720 ";
                } else {
                    out += "{\\pntext\\f1\\'B7\\tab}";
                }
                appendRuns(out, random, state, 4 + random.below(12));
                appendParagraphEnd(out);
            }
        } else if (kind < 10) {
            out += "\\pard ";
            appendPicture(out, picture++);
            appendParagraphEnd(out);
        } else {
            out += "\\pard";
            if (kind < 18)
                out += "\\qj";
            else if (kind < 21)
                out += "\\li720\\ri720";
            out += ' ';
            appendRuns(out, random, state, 20 + random.below(80));
            if (kind % 9 == 0) {
                out += "\\line ";
                appendRuns(out, random, state, 5 + random.below(10));
            }
            if (kind % 13 == 0)
                out += " \\'84\\u8594\\'3f \\'5cpath\\'5c\\'7bx\\'7d\\'93\\tab 42";
            appendParagraphEnd(out);
        }
    }
    out += "}\r\n";
    return out;
}

} // namespace RtfBenchDocument
