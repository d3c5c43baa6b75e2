#include "platform/richtext/BulletIndent.h"

#include "platform/richtext/RtfModel.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <optional>

namespace BulletIndent {

namespace {

// Qt draws a bullet of a third of the line spacing after a space of the bullet's font:
// about three quarters of its size in points. A little more keeps it off the edge.
double bulletRoom(double points)
{
    return RtfModel::twipsToLayout(16.0 * points);
}

bool isBullet(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    return list && list->format().style() == QTextListFormat::ListDisc;
}

// The format of the paragraph's first character; none when it starts with a picture.
std::optional<QTextCharFormat> firstCharFormat(const QTextBlock &block)
{
    const QTextBlock::iterator it = block.begin();
    if (it.atEnd())
        return std::nullopt;
    const QTextCharFormat f = it.fragment().charFormat();
    if (f.isImageFormat() || f.objectType() != QTextFormat::NoObject)
        return std::nullopt;
    return f;
}

} // namespace

double firstLine(const QTextBlockFormat &f)
{
    if (f.objectIndex() >= 0 && f.hasProperty(FirstLineIndent))
        return f.doubleProperty(FirstLineIndent);
    return f.textIndent();
}

void setFirstLine(QTextBlockFormat &f, double indent)
{
    if (f.objectIndex() >= 0 && f.hasProperty(FirstLineIndent)) {
        f.setProperty(FirstLineIndent, indent);
    } else {
        f.setTextIndent(indent);
        f.clearProperty(FirstLineIndent);
    }
}

void apply(QTextBlockFormat &f, double bulletPoints)
{
    const double first = f.textIndent();
    const double room = bulletRoom(bulletPoints > 0 ? bulletPoints : 0);
    // The text begins at the hanging indent, or after the bullet when that is further.
    const double text = first < 0 ? std::max(0.0, first + room) : first + room;
    f.setProperty(FirstLineIndent, first);
    f.setTextIndent(text);
}

void restore(QTextBlockFormat &f)
{
    if (!f.hasProperty(FirstLineIndent))
        return;
    f.setTextIndent(f.doubleProperty(FirstLineIndent));
    f.clearProperty(FirstLineIndent);
}

void place(const QTextBlock &block, const QTextCharFormat *emptyFormat)
{
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    const QTextBlockFormat before = block.blockFormat();
    QTextBlockFormat f = before;
    if (isBullet(block)) {
        const bool empty = block.length() <= 1;
        std::optional<QTextCharFormat> bullet;
        if (!empty)
            bullet = firstCharFormat(block);
        else if (emptyFormat)
            bullet = *emptyFormat;
        if (bullet && block.charFormat() != *bullet)
            cursor.setBlockCharFormat(*bullet);
        double points = block.charFormat().fontPointSize();
        if (points <= 0)
            points = block.document()->defaultFont().pointSizeF();
        f.setTextIndent(firstLine(f));
        f.clearProperty(FirstLineIndent);
        apply(f, points);
    } else {
        // Out of its list (Qt's editor takes a paragraph out at a backspace) the first
        // line shows where textIndent puts it, which is what the paragraph has.
        f.clearProperty(FirstLineIndent);
    }
    if (f != before)
        cursor.setBlockFormat(f);
}

} // namespace BulletIndent
