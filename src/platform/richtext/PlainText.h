#pragma once

#include <QByteArray>
#include <QString>

// Plain-text files: UTF-8 (with or without byte-order mark) when the bytes are valid
// UTF-8, UTF-16 with a byte-order mark, otherwise Windows-1250. The encoding and the
// line-ending style a file was read with are written back on save.
namespace PlainText {

enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1250 };
enum class LineEnding { CrLf, Lf, Cr };

struct Format {
    Encoding encoding = Encoding::Utf8;
#ifdef Q_OS_WIN
    LineEnding lineEnding = LineEnding::CrLf;
#else
    LineEnding lineEnding = LineEnding::Lf;
#endif
};

// Text with its paragraphs separated by "\n", and how it was stored.
QString decode(const QByteArray &bytes, Format *format = nullptr);
QByteArray encode(const QString &text, const Format &format);

} // namespace PlainText
