#pragma once

#include <QByteArrayView>

// Simple generators put UTF-8 text into RTF as it is, raw or as \'hh escapes, and
// declare no code page. Such a file is read as UTF-8 when it names no code page at all
// (no \ansicpg, \cpg, \mac, \pc, \pca, no \fcharset other than 0) and every run of its
// 8-bit bytes, raw and escaped alike, is whole UTF-8. The fallback bytes after \uN do
// not count. Anything else keeps the code pages it names, or Windows-1252.
namespace RtfUndeclaredUtf8 {

bool holds(QByteArrayView rtf);

} // namespace RtfUndeclaredUtf8
