/*
 * Decodes file bytes to text with "\n" paragraphs, recording the encoding and line ending found,
 * and encodes text back with a given Format. decode looks for a UTF-16 byte-order mark, then tries
 * UTF-8 with or without one, and falls back to Windows-1250 for the whole bytes when UTF-8
 * decoding reports an error. The line ending is taken from the decoded text before its breaks are
 * turned into "\n".
 */
#include "platform/richtext/PlainText.h"

#include "platform/Cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>

namespace PlainText {

namespace {

bool startsWith(const QByteArray &bytes, const char *prefix, qsizetype n)
{
    // Data shorter than the prefix never matches.
    return bytes.size() >= n && memcmp(bytes.constData(), prefix, size_t(n)) == 0;
}

// The first line break decides the style; a text without one keeps the default.
void detectLineEnding(const QString &text, Format *format)
{
    // Only the first break counts: "ab\r\ncd\n" gives CrLf.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            format->lineEnding = LineEnding::Lf;
            return;
        }
        if (c == u'\r') {
            const bool crlf = i + 1 < text.size() && text.at(i + 1) == u'\n';
            format->lineEnding = crlf ? LineEnding::CrLf : LineEnding::Cr;
            return;
        }
    }
}

// CR LF, a lone CR and a lone LF all end a paragraph.
QString toParagraphs(const QString &text)
{
    // Without any CR the text already has only "\n" breaks and is returned as it is; "a\r\nb\rc"
    // becomes "a\nb\nc".
    if (!text.contains(u'\r'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            out.append(u'\n');
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, bool *valid)
{
    // Any byte-order mark was already sliced off; ConvertInitialBom keeps a further one at the
    // start as a character instead of dropping it.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // A stateless decoder drops a unit cut short at the end: keep a trace of it.
    if (encoding != QStringConverter::Utf8 && bytes.size() % 2)
        text.append(QChar::ReplacementCharacter);
    // Only the UTF-8 path asks for validity; UTF-16 results are taken whatever their errors.
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

} // namespace

QString decode(const QByteArray &bytes, Format *format)
{
    Format found;
    QString text;
    if (startsWith(bytes, "\xFF\xFE", 2)) {
        found.encoding = Encoding::Utf16LE;
        text = decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2), nullptr);
    } else if (startsWith(bytes, "\xFE\xFF", 2)) {
        found.encoding = Encoding::Utf16BE;
        text = decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2), nullptr);
    } else {
        const bool bom = startsWith(bytes, "\xEF\xBB\xBF", 3);
        bool valid = false;
        text =
            decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(bom ? 3 : 0), &valid);
        if (valid) {
            found.encoding = bom ? Encoding::Utf8Bom : Encoding::Utf8;
        } else {
            found.encoding = Encoding::Windows1250;
            // The fallback decodes all the bytes, so a leading EF BB BF that is not followed by
            // valid UTF-8 is decoded as Windows-1250 characters too.
            text = Cp1250::decode(bytes);
        }
    }
    detectLineEnding(text, &found);
    if (format)
        *format = found;
    return toParagraphs(text);
}

QByteArray encode(const QString &text, const Format &format)
{
    // Paragraphs arrive as "\n", so Lf leaves them as they are.
    QString lines = text;
    switch (format.lineEnding) {
    case LineEnding::CrLf: lines.replace(u'\n', QLatin1String("\r\n")); break;
    case LineEnding::Cr: lines.replace(u'\n', u'\r'); break;
    case LineEnding::Lf: break;
    }
    switch (format.encoding) {
    case Encoding::Utf8: return lines.toUtf8();
    case Encoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + lines.toUtf8();
    case Encoding::Windows1250: return Cp1250::encode(lines);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool le = format.encoding == Encoding::Utf16LE;
        // The byte-order mark is written by hand in front, matching what decode looks for.
        QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        QByteArray out = le ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
        out.append(encoder.encode(lines));
        return out;
    }
    }
    // Reached only for an Encoding value outside the enumerators.
    return lines.toUtf8();
}

} // namespace PlainText
