#pragma once

#include <QByteArray>
#include <QString>

// One conversion as the Convert RTF to HTML command runs it: a new converter reads the
// document's RTF and hands back its HTML. *ok (when given) is false when the reading
// failed; the reader has then shown its failure message and the caller leaves the
// document as it was. The caller also leaves it when the HTML is empty.
//
// Bytes are taken as the rich text control hands them over, in Windows-1250.
QString rtfToHtml(const QByteArray &rtf, bool *ok = nullptr);
QString rtfTextToHtml(const QString &rtf, bool *ok = nullptr);
