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

QTextCursor find(const QTextDocument &doc, const QString &text, int from)
{
    if (text.trimmed().isEmpty())
        return QTextCursor();
    QTextCursor found = doc.find(text, qMax(0, from));
    if (found.isNull())
        found = doc.find(text, 0);
    return found;
}

} // namespace HelpText
