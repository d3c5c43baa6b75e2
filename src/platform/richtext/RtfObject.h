#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextImageFormat;

// An embedded or linked object read from an \object group. In the document it is one
// picture character (its \result picture, or a placeholder) whose format also carries
// the object's own words and its \objdata bytes, so that the writer gives the group
// back as it came: the same kind, class, name, size and data.
struct RtfObject
{
    enum Property {
        Kind = QTextFormat::UserProperty + 200, // QString: "objemb", "objlink", ...
        ClassName,                              // QString: \objclass
        Name,                                   // QString: \objname
        Data,                                   // QByteArray: the \objdata bytes
        Width,                                  // int: \objw, twips
        Height,                                 // int: \objh, twips
        ScaleX,                                 // int: \objscalex, percent
        ScaleY,                                 // int: \objscaley, percent
        ExtraWords, // QByteArray: the group's other control words (\objsetsize, \rsltpict, ...)
        HasResult,  // bool: the group had a \result picture (else the picture is a stand-in)
        EditSerial, // qulonglong: set while the object is open for editing in this run
    };

    static constexpr qsizetype MaxDataBytes = 32 * 1024 * 1024;
    static constexpr qsizetype MaxNameLength = 256;
    static constexpr qsizetype MaxExtraWords = 1024;

    QString kind = QStringLiteral("objemb");
    QString className;
    QString name;
    QByteArray data;
    int width = 0, height = 0;
    int scaleX = 100, scaleY = 100;
    QByteArray extraWords;
    bool hasResult = false;

    // True for a picture character that stands for an object.
    static bool isObject(const QTextFormat &format);
    static RtfObject fromFormat(const QTextFormat &format);
    void toFormat(QTextImageFormat &format) const;

    // True for the words of the object group's own header the reader keeps.
    static bool isKindWord(QByteArrayView word);
};
