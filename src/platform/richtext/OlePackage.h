#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// A file wrapped as the "Package" object that word processors embed: the file's name,
// where it came from and its bytes, in the native data of an OLE 1 embedded object.
// This is the \objdata of {\object\objemb{\*\objclass Package}...}.
//
// Object data: version (4 bytes), format 2 = embedded (4), class name, topic and item
// names (each a 4-byte length with the terminating zero, then the characters), the
// native data's size (4) and the native data, then an empty presentation (version,
// format 0). Native data: 2 (2 bytes), the label and the source path (zero-ended),
// 0 and 3 (2 bytes each: an embedded file), the temporary path's length and the path
// (zero-ended), the content's size (4) and the content; then the three names again in
// UTF-16, each after its length in characters. Numbers are little-endian; the 8-bit
// names are Windows-1250.
struct OlePackage
{
    QString label;      // the file's name as shown
    QString sourcePath; // where the file was taken from
    QString tempPath;   // where the file is put when it is opened
    QByteArray contents;

    static QString className() { return QStringLiteral("Package"); }

    QByteArray toObjectData() const;
    // The package in an object's data, or nothing when the data holds no embedded
    // Package object (another class, a linked object, cut short or malformed).
    static std::optional<OlePackage> fromObjectData(QByteArrayView data);
    // The name to show and to give a file made from the package: the label, else the
    // last part of a path.
    QString fileName() const;
};
