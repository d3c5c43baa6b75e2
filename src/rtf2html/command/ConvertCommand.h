#pragma once

#include <QByteArray>
#include <QRect>

class HostDocument;

// Replaces the active document's text by the HTML source of its RTF, while the wait
// window stays on top.
namespace ConvertCommand {

void ConvertToHtml();
// The same on a given document and RTF text (the command passes the document's TextRTF).
// Returns whether the document's text was replaced.
bool convertDocument(HostDocument *doc, const QByteArray &rtf);

// Where the last wait window was shown (for checks of the command).
QRect lastWaitGeometry();

} // namespace ConvertCommand
