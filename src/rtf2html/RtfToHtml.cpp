/*
 * Runs one conversion through a fresh XToHtml and copies out its success flag and failures when
 * asked; byte input is decoded from Windows-1250 first.
 */
#include "rtf2html/RtfToHtml.h"

#include "platform/Cp1250.h"
#include "rtf2html/XToHtml.h"

QString rtfTextToHtml(const QString &rtf, bool *ok, QStringList *failures)
{
    XToHtml converter;
    const bool read = converter.ConvertRTF(rtf);
    if (ok)
        *ok = read;
    if (failures)
        *failures = converter.failures();
    return converter.HTML();
}

QString rtfToHtml(const QByteArray &rtf, bool *ok, QStringList *failures)
{
    return rtfTextToHtml(Cp1250::decode(rtf), ok, failures);
}
