#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Splits RTF bytes into tokens, one at a time, without recursion and in linear time.
// Control words are cut at 32 letters, parameters saturate to 32 bits, \binN takes at
// most the bytes that are left, bare CR and LF are dropped from text.
class RtfTokenizer
{
public:
    enum Kind { End, GroupOpen, GroupClose, Word, Symbol, Hex, Text, Binary };

    struct Token
    {
        Kind kind = End;
        QByteArrayView name;    // Word: the letters (at most 32)
        bool hasParam = false;  // Word: a numeric parameter followed
        int param = 0;          // Word: the parameter, clamped to 32 bits
        char symbol = 0;        // Symbol: the character after the backslash
        unsigned char byte = 0; // Hex: the byte of \'hh
        QByteArrayView data;    // Text and Binary: the bytes
    };

    static constexpr int MaxWordLength = 32;

    explicit RtfTokenizer(QByteArrayView input);

    Token next();
    qsizetype position() const { return m_pos; }

private:
    QByteArrayView m_in;
    qsizetype m_pos = 0;
};
