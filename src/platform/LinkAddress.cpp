/*
 * Walks a HYPERLINK field instruction after its keyword: a backslash starts a switch, the argument
 * of \l becomes the anchor, the arguments of \o and \t are read and dropped, and the first plain
 * argument is the address; the anchor is then appended after '#'. isOpenable parses the address as
 * a URL and admits only the listed schemes.
 */
#include "platform/LinkAddress.h"

#include <QUrl>

QString LinkAddress::fromFieldInstruction(const QString &instruction)
{
    const QString in = instruction.trimmed();
    if (!in.startsWith(u"HYPERLINK", Qt::CaseInsensitive))
        return {};
    QString url, anchor;
    // 9 is the length of HYPERLINK, so parsing starts right after the keyword.
    qsizetype i = 9;
    const qsizetype n = in.size();
    // A quoted argument writes its quotes and backslashes as \" and \\; an unquoted
    // one (a path written by hand) only doubles its backslashes.
    auto readArg = [&]() {
        while (i < n && in[i].isSpace())
            ++i;
        QString arg;
        if (i < n && in[i] == u'"') {
            ++i;
            while (i < n && in[i] != u'"') {
                if (in[i] == u'\\' && i + 1 < n && (in[i + 1] == u'"' || in[i + 1] == u'\\'))
                    ++i;
                arg += in[i++];
            }
            ++i;
        } else {
            while (i < n && !in[i].isSpace())
                arg += in[i++];
            arg.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        return arg;
    };
    while (i < n) {
        while (i < n && in[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (in[i] == u'\\') {
            const QChar sw = i + 1 < n ? in[i + 1] : QChar();
            i += 2;
            if (sw == u'l')
                anchor = readArg();
            else if (sw == u'o' || sw == u't')
                readArg();
            continue;
        }
        const QString arg = readArg();
        // Any later plain argument is ignored.
        if (url.isEmpty())
            url = arg;
    }
    if (!anchor.isEmpty())
        url += u'#' + anchor;
    return url;
}

bool LinkAddress::isOpenable(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https" || scheme == u"ftp") && !url.host().isEmpty();
}
