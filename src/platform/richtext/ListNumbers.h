#pragma once

#include <QString>

class QTextBlock;
class QTextList;
class QTextListFormat;

// The numbers of numbered lists counted from the list's own start (RtfModel::ListStart),
// as the RTF reader and writer and the plain text of a list use them. Qt's own list
// drawing counts every list from 1.
namespace ListNumbers {

// The number of the list's first item: its ListStart, else 1.
int start(const QTextListFormat &format);
// The number of the list's item in `block`.
int number(const QTextList *list, const QTextBlock &block);
// That item's number as text, with the list's prefix and suffix ("3.", "(c)"); a bullet
// list's bullet as Qt gives it.
QString text(const QTextList *list, const QTextBlock &block);

} // namespace ListNumbers
