/*
 * Copies an RtfObject to and from custom properties of a picture character's image format, so an
 * object group stays in the document until the writer needs it; fromFormat reads back what
 * toFormat stored.
 */
#include "platform/richtext/RtfObject.h"

#include <QTextImageFormat>

bool RtfObject::isObject(const QTextFormat &format)
{
    return format.isImageFormat() && format.hasProperty(Kind);
}

RtfObject RtfObject::fromFormat(const QTextFormat &format)
{
    RtfObject o;
    o.kind = format.stringProperty(Kind);
    o.className = format.stringProperty(ClassName);
    o.name = format.stringProperty(Name);
    o.data = format.property(Data).toByteArray();
    o.width = format.intProperty(Width);
    o.height = format.intProperty(Height);
    // A format without ScaleX or ScaleY reads 0 from intProperty, so the 100 percent default
    // depends on the property being absent.
    o.scaleX = format.hasProperty(ScaleX) ? format.intProperty(ScaleX) : 100;
    o.scaleY = format.hasProperty(ScaleY) ? format.intProperty(ScaleY) : 100;
    o.extraWords = format.property(ExtraWords).toByteArray();
    o.hasResult = format.boolProperty(HasResult);
    return o;
}

void RtfObject::toFormat(QTextImageFormat &format) const
{
    // Kind is written even when empty, and its presence is all isObject tests, so every format
    // passed through here counts as an object.
    format.setProperty(Kind, kind);
    format.setProperty(ClassName, className);
    format.setProperty(Name, name);
    format.setProperty(Data, data);
    format.setProperty(Width, width);
    format.setProperty(Height, height);
    format.setProperty(ScaleX, scaleX);
    format.setProperty(ScaleY, scaleY);
    format.setProperty(ExtraWords, extraWords);
    format.setProperty(HasResult, hasResult);
}

bool RtfObject::isKindWord(QByteArrayView word)
{
    static const char *const kinds[] = {"objemb", "objlink",  "objautlink", "objsub",
                                        "objpub", "objicemb", "objhtml",    "objocx"};
    for (const char *k : kinds) {
        if (word == k)
            return true;
    }
    return false;
}
