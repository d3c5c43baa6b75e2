/*
 * Keeps the installed host in a file-local pointer, reaches the active document and its text box
 * through it, and formats the file size panel's text.
 */
#include "host/Host.h"

#include "platform/LocaleText.h"

#include <QAction>

namespace {
Host *theHost = nullptr;
}

QString PanelText::fileSize(const QString &sizeText)
{
    bool ok = false;
    const qlonglong n = sizeText.trimmed().toLongLong(&ok);
    // Text that is not a whole number shows as zero.
    return u' ' + LocaleText::groupedNumber(ok ? n : 0) + QStringLiteral(" bajtů");
}

Host::~Host()
{
    // Destroying any other host leaves the installed one in place.
    if (theHost == this)
        theHost = nullptr;
}

Host *Host::instance()
{
    return theHost;
}

void Host::setInstance(Host *host)
{
    theHost = host;
}

HostDocument *Host::active()
{
    return theHost ? theHost->activeDocument() : nullptr;
}

RichTextBox *Host::activeText()
{
    HostDocument *doc = active();
    return doc ? doc->rtbText() : nullptr;
}

void Host::followMenuItem(const QString &key, const QAction *item) const
{
    if (QAction *button = mainButton(key); button && item)
        button->setEnabled(item->isEnabled());
}
