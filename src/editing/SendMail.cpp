#include "editing/EditCommands.h"

#include "host/Host.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/richtext/RichTextBox.h"

#include <QUrl>

// Hands the document's plain text to the mail program as the body of a new message
// with no recipient and an empty subject.
void EditCommands::SendAsEmail()
{
    const RichTextBox *box = Host::activeText();
    if (!box)
        return;
    QString body = box->Text();
    // Pictures and objects are not sent: their placeholder characters go.
    body.remove(QChar(0xFFFC));
    // Every line break travels as CR LF, a lone CR or LF included.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(u'\r', u'\n');
    body.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    // The body is percent-encoded as UTF-8, so that "&", "?", "#" or "%" in the text
    // stay text: they can neither end the body early nor add recipients or headers.
    // Letters outside ASCII keep their identity instead of going through a code page.
    const QByteArray encoded = QUrl::toPercentEncoding(body);
    const bool opened = PlatformServices::shell().open(QStringLiteral("mailto:?subject=&body=") +
                                                       QString::fromLatin1(encoded));
    // Without a mail program the command would otherwise do nothing visible.
    if (!opened)
        PlatformServices::prompts().MsgBox(
            QStringLiteral("Není nastaven žádný poštovní program. Dokument nebyl odeslán."),
            Prompts::OkOnly);
}
