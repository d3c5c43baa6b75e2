/*
 * Turns RTF text bytes into Unicode for a given code page. decode() appends pure ASCII directly
 * and sends double-byte pages (and UTF-8) through a QStringDecoder that is cached per page and
 * reset on each call. The Symbol pseudo page uses symbolChar for bytes A0..BF and the Windows-1252
 * table for all other bytes. Every other page goes through a 128-entry table of its upper half,
 * built on first use and kept in m_tables for the life of the object.
 */
#include "platform/richtext/RtfCodePages.h"

#include "platform/Cp1250.h"

#include <QStringDecoder>

namespace {

// Maps a page number to a name QStringDecoder accepts; 1250..1258 become "windows-1250" and so on,
// and any other unlisted page becomes "cp" plus the number (1361 gives "cp1361"), which the
// callers test with isValid().
QByteArray decoderName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "windows-31j";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    return "cp" + QByteArray::number(codePage);
}

} // namespace

RtfCodePages::RtfCodePages() = default;
RtfCodePages::~RtfCodePages() = default;

// An unknown charset gives 0; charset 2 gives the Symbol pseudo page, which only decode()
// understands, not a real decoder.
int RtfCodePages::forCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return Symbol;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 850;
    default: return 0;
    }
}

// 65001 counts here so that UTF-8 multi-byte sequences go through a decoder that joins them.
bool RtfCodePages::isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 1361 || codePage == 65001;
}

bool RtfCodePages::isSymbolFontName(const QString &name)
{
    // Trimming and lowercasing let " Wingdings 3" match the prefix test.
    const QString lower = name.trimmed().toLower();
    return lower == QLatin1String("symbol") || lower.startsWith(QLatin1String("wingdings")) ||
           lower == QLatin1String("webdings") || lower == QLatin1String("marlett");
}

QChar RtfCodePages::symbolChar(unsigned char byte)
{
    // The upper half of the Symbol font as far as documents use it; anything else keeps
    // its Windows-1252 meaning.
    static const char16_t upper[32] = {
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // A0..A7
        0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, // A8..AF
        0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // B0..B7
        0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, // B8..BF
    };
    // Byte 0xB0, for example, reads upper[16], U+00B0.
    if (byte >= 0xA0 && byte <= 0xBF)
        return QChar(upper[byte - 0xA0]);
    return QChar(byte);
}

QChar RtfCodePages::symbolPageChar(unsigned char byte)
{
    // Filled once, on the first call, by decoding every byte alone through a local instance, so
    // the result matches what decode() gives for that byte.
    static const std::array<char16_t, 256> page = [] {
        std::array<char16_t, 256> t{};
        RtfCodePages pages;
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            QString s;
            pages.decode(Symbol, QByteArrayView(&c, 1), s);
            t[b] = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
        }
        return t;
    }();
    return QChar(page[byte]);
}

// The returned pointer stays valid while this object lives, because the map owns each table
// through a unique_ptr.
const RtfCodePages::Table *RtfCodePages::table(int codePage)
{
    auto it = m_tables.find(codePage);
    if (it != m_tables.end())
        return it->second.get();
    auto t = std::make_unique<Table>();
    // Page 1250 is read from the program's own Cp1250 mapping rather than from a decoder.
    if (codePage == 1250) {
        for (int b = 0; b < 128; ++b)
            t->high[b] = Cp1250::toUnicode(static_cast<unsigned char>(b + 128)).unicode();
    } else {
        QStringDecoder dec(decoderName(codePage).constData(), QStringDecoder::Flag::Stateless);
        // An unknown page falls back to Windows-1252, so the table is always filled; Stateless
        // makes each byte decode on its own.
        if (!dec.isValid())
            dec = QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
        for (int b = 0; b < 128; ++b) {
            const char byte = char(b + 128);
            const QString s = dec.decode(QByteArrayView(&byte, 1));
            // A byte that decodes to no character, or to more than one, is stored as U+FFFD.
            t->high[b] = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
        }
    }
    return m_tables.emplace(codePage, std::move(t)).first->second.get();
}

QStringDecoder *RtfCodePages::decoder(int codePage)
{
    auto it = m_decoders.find(codePage);
    if (it != m_decoders.end())
        return it->second.get();
    // A page with no valid decoder is cached as null, so later calls return null without building
    // it again.
    auto dec = std::make_unique<QStringDecoder>(decoderName(codePage).constData());
    if (!dec->isValid())
        dec.reset();
    return m_decoders.emplace(codePage, std::move(dec)).first->second.get();
}

void RtfCodePages::decode(int codePage, QByteArrayView bytes, QString &out)
{
    const qsizetype n = bytes.size();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype i = 0;
    // Plain ASCII is the same in every page the reader supports.
    while (i < n && p[i] < 0x80)
        ++i;
    // All-ASCII input is appended as Latin-1 without a table.
    if (i == n) {
        out.append(QLatin1StringView(bytes.data(), n));
        return;
    }
    if (isDoubleByte(codePage)) {
        if (QStringDecoder *dec = decoder(codePage)) {
            // The reset keeps half a character left over from an earlier call from joining this
            // one, so a lead byte and its trail byte must arrive in the same call.
            dec->resetState();
            out.append(dec->decode(bytes));
            return;
        }
        // Without a decoder, the bytes are read as single bytes of Windows-1252.
        codePage = Default;
    }
    if (codePage == Symbol) {
        // Bytes outside the symbol range keep their Windows-1252 meaning.
        const Table *t = table(Default);
        out.reserve(out.size() + n);
        for (qsizetype k = 0; k < n; ++k) {
            const unsigned char b = p[k];
            if (b >= 0xA0 && b <= 0xBF)
                out.append(symbolChar(b));
            else
                out.append(b < 0x80 ? QChar(b) : QChar(t->high[b - 0x80]));
        }
        return;
    }
    const Table *t = table(codePage);
    const qsizetype start = out.size();
    // Every byte becomes exactly one UTF-16 unit, so the output is sized once and written in
    // place.
    out.resize(start + n);
    QChar *o = out.data() + start;
    for (qsizetype k = 0; k < n; ++k)
        o[k] = p[k] < 0x80 ? QChar(p[k]) : QChar(t->high[p[k] - 0x80]);
}
