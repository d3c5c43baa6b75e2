#include "app/HelpText.h"

#include <QTextBlock>
#include <QTextDocument>

namespace HelpText {

QList<Heading> headings(const QTextDocument &doc)
{
    QList<Heading> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        const QString title = b.text().simplified();
        if ((level == 2 || level == 3) && !title.isEmpty())
            out.append({level, title, b.position()});
    }
    return out;
}

namespace {

// A text folded for searching: lower case, accents dropped ("Nápověda" reads "napoveda"),
// one character for each character, so positions stay those of the document.
QString folded(const QString &text)
{
    QString out = text.toLower();
    for (QChar &c : out) {
        if (c.decompositionTag() == QChar::Canonical)
            c = c.decomposition().at(0);
    }
    return out;
}

} // namespace

QTextCursor find(const QTextDocument &doc, const QString &text, int from)
{
    const QString needle = folded(text.trimmed());
    if (needle.isEmpty())
        return QTextCursor();
    // The plain text has one character for each position of the document.
    const QString hay = folded(doc.toPlainText());
    qsizetype at = hay.indexOf(needle, qBound(0, from, int(hay.size())));
    if (at < 0)
        at = hay.indexOf(needle);
    if (at < 0)
        return QTextCursor();
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(int(at));
    c.setPosition(int(at + needle.size()), QTextCursor::KeepAnchor);
    return c;
}

} // namespace HelpText
