#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {

// A scheme of two characters or more: letters, then letters, digits, "+", "-" or ".".
// One letter before the colon is a drive, not a scheme.
bool hasScheme(const QString &target)
{
    const qsizetype colon = target.indexOf(u':');
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const char16_t c = target.at(i).unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!letter && !(i > 0 && other))
            return false;
    }
    return true;
}

} // namespace

QUrl Shell::urlFor(const QString &target)
{
    if (hasScheme(target))
        return QUrl(target, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

bool QtShell::open(const QString &target)
{
    return QDesktopServices::openUrl(urlFor(target));
}
