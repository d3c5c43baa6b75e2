#pragma once

#include <QByteArray>
#include <QString>

// Windows-1250, the code page of Czech Windows, with a reverse table of our own:
// Qt's encoder writes 0x1A for characters it cannot map, which would hide them.
namespace Cp1250 {

QChar toUnicode(unsigned char byte);
QString decode(const QByteArray &bytes);
// The byte for a character, or -1 when Windows-1250 has none.
int fromUnicode(QChar ch);
// Unmappable characters become '?'.
QByteArray encode(const QString &text);

} // namespace Cp1250
