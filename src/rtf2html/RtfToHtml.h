#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One conversion as the Convert RTF to HTML command runs it: a new converter reads the
// document's RTF and hands back its HTML. *ok (when given) is false when the reading
// failed; the caller then leaves the document as it was. The caller also leaves it when
// the HTML is empty. *failures (when given) receives the failure messages the command
// shows the user, in order; a conversion that left out a damaged section succeeds with one.
//
// Bytes are taken as the rich text control hands them over, in Windows-1250.
QString rtfToHtml(const QByteArray &rtf, bool *ok = nullptr, QStringList *failures = nullptr);
QString rtfTextToHtml(const QString &rtf, bool *ok = nullptr, QStringList *failures = nullptr);
