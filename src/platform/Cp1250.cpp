/*
 * Builds, on first use, a byte-to-character table by decoding all 256 bytes through Qt's
 * windows-1250 decoder, and a reverse hash from each character to its byte. Decoding indexes the
 * forward table; encoding passes ASCII through, looks other characters up in the hash and writes
 * '?' for those without a byte.
 */
#include "platform/Cp1250.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace Cp1250 {

namespace {

struct Tables
{
    std::array<char16_t, 256> toUni{};
    QHash<char16_t, unsigned char> fromUni;
    Tables()
    {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder dec("windows-1250");
        const QString s = dec.decode(all);
        for (int i = 0; i < 256; ++i) {
            // Should the decoder not yield exactly 256 characters, each byte falls back to its
            // Latin-1 value.
            char16_t u = (s.size() == 256) ? s.at(i).unicode() : char16_t(i);
            // Bytes the code page leaves undefined keep their Latin-1 value.
            if (u == 0xFFFD)
                u = char16_t(i);
            toUni[i] = u;
            // The first, lowest byte wins when two bytes decode to the same character, as an
            // undefined byte's Latin-1 fallback can.
            if (!fromUni.contains(u))
                fromUni.insert(u, static_cast<unsigned char>(i));
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

} // namespace

QChar toUnicode(unsigned char byte)
{
    return QChar(tables().toUni[byte]);
}

QString decode(const QByteArray &bytes)
{
    const auto &t = tables();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(t.toUni[static_cast<unsigned char>(bytes[i])]);
    return out;
}

int fromUnicode(QChar ch)
{
    if (ch.unicode() < 0x80)
        return ch.unicode();
    const auto &t = tables();
    auto it = t.fromUni.constFind(ch.unicode());
    return it == t.fromUni.constEnd() ? -1 : int(it.value());
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = fromUnicode(c);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

} // namespace Cp1250
