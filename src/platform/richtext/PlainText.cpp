#include "platform/richtext/PlainText.h"

// Placeholder until plain-text files land: UTF-8 only.
namespace PlainText {

QString decode(const QByteArray &bytes, Format *format)
{
    if (format)
        *format = Format{};
    return QString::fromUtf8(bytes);
}

QByteArray encode(const QString &text, const Format &)
{
    return text.toUtf8();
}

bool looksLikeRtf(const QByteArray &bytes)
{
    return bytes.trimmed().startsWith("{\\rtf");
}

} // namespace PlainText
