#pragma once

#include <QTextBlockFormat>

class QTextBlock;
class QTextCharFormat;

// Where a bullet paragraph shows its bullet and its text. The rich edit control draws
// the bullet where the paragraph's first line begins (its first-line indent) and starts
// the text of every line, the first one too, at the hanging indent; a bullet wider than
// the hanging room pushes the first line's text to its right. Qt draws a list's bullet
// just left of the first line's text, so a bullet paragraph lays its first line out
// after the room its bullet needs, and keeps its first-line indent as the file and the
// ruler know it in the block property FirstLineIndent. Numbered paragraphs and plain
// ones keep the first-line indent in textIndent.
namespace BulletIndent {

// Layout pixels; the block property holding the first-line indent of a bullet paragraph.
enum Property { FirstLineIndent = QTextFormat::UserProperty + 120 };

// The first-line indent relative to leftMargin (the \fi of the file), layout pixels.
double firstLine(const QTextBlockFormat &f);
// Sets the first-line indent; a laid-out bullet paragraph needs place() afterwards.
void setFirstLine(QTextBlockFormat &f, double indent);

// Turns a plain paragraph's format (first-line indent in textIndent) into the format of
// a bullet paragraph whose bullet is drawn at the given size in points.
void apply(QTextBlockFormat &f, double bulletPoints);
// Turns a bullet paragraph's format back into a plain paragraph's.
void restore(QTextBlockFormat &f);

// Brings one paragraph's layout in step with its list: a bullet paragraph takes the
// format of its first character for the bullet (an empty one takes `emptyFormat` when
// given) and lays its first line out after it; a paragraph out of a bullet list keeps
// the first-line indent it shows (restore() it before taking it out of the list to
// give it back its own). Changes nothing that is already right.
void place(const QTextBlock &block, const QTextCharFormat *emptyFormat = nullptr);

} // namespace BulletIndent
