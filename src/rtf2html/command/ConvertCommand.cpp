/*
 * Converts a document's RTF to HTML behind a wait window. convertDocument shows the window, runs
 * rtfToHtml, shows its failure messages and replaces the text; ConvertToHtml calls it for the
 * active document. The window's last geometry is kept in file state for lastWaitGeometry.
 */
#include "rtf2html/command/ConvertCommand.h"

#include "host/Host.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/richtext/RichTextBox.h"
#include "rtf2html/RtfToHtml.h"
#include "rtf2html/command/frmConvert.h"

#include <QApplication>
#include <memory>

namespace ConvertCommand {

namespace {
QRect lastGeometry;
}

QRect lastWaitGeometry()
{
    return lastGeometry;
}

bool convertDocument(HostDocument *doc, const QByteArray &rtf)
{
    if (!doc)
        return false;
    // The wait window is gone afterwards in every case.
    auto wait = std::make_unique<frmConvert>();
    wait->setGeometry(100, 150, 367, 222);
    wait->show();
    wait->raise();
    lastGeometry = wait->geometry();
    // The wait cursor is set and pending events are processed before the conversion, which blocks
    // the event loop, so the window is drawn while it runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    wait->repaint();

    bool ok = false;
    QStringList failures;
    const QString html = rtfToHtml(rtf, &ok, &failures);
    // The converter only reports its failures; they are shown while the wait window is up.
    for (const QString &message : std::as_const(failures))
        PlatformServices::prompts().MsgBox(message, Prompts::OkOnly);
    // The text is replaced only when the conversion succeeded and gave text; an empty HTML string
    // leaves the document as it is.
    const bool replace = ok && !html.isEmpty();
    if (replace)
        doc->rtbText()->SetText(html);

    wait->repaint();
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    wait.reset();
    return replace;
}

void ConvertToHtml()
{
    if (HostDocument *doc = Host::active())
        convertDocument(doc, doc->rtbText()->TextRTF());
}

} // namespace ConvertCommand
