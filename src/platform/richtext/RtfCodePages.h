#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <map>
#include <memory>

class QStringDecoder;

// Code pages of RTF text: the page a font's \fcharset stands for, and decoding of
// \'hh bytes and raw 8-bit text in a page. Single-byte pages decode through a table
// built once; double-byte pages (Japanese, Chinese, Korean) through ICU, so that
// lead and trail bytes given together make one character.
class RtfCodePages
{
public:
    static constexpr int Symbol = 2; // pseudo page of fonts with \fcharset2
    static constexpr int Default = 1252;

    RtfCodePages();
    ~RtfCodePages();

    // The code page of a \fcharsetN, or 0 when the charset names none.
    static int forCharset(int charset);
    static bool isDoubleByte(int codePage);
    // Fonts that show symbols in place of letters whatever charset a file gives them
    // (Symbol, Wingdings, Webdings, Marlett).
    static bool isSymbolFontName(const QString &name);

    // Appends the decoded bytes to `out`.
    void decode(int codePage, QByteArrayView bytes, QString &out);

    // The character a Symbol-font byte (or its private-use form U+F0xx) shows.
    static QChar symbolChar(unsigned char byte);
    // What decode() makes of a byte \'hh in a Symbol font.
    static QChar symbolPageChar(unsigned char byte);

private:
    struct Table
    {
        std::array<char16_t, 128> high{};
    };
    const Table *table(int codePage);
    QStringDecoder *decoder(int codePage);

    std::map<int, std::unique_ptr<Table>> m_tables;
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};
