/*
 * Writes and reads the OLE 1 object data of an embedded Package. toObjectData builds the native
 * data first, then wraps it, with its size, in the object header. fromObjectData reads the header
 * with one Reader, then the native data with a second Reader bounded to exactly the native bytes,
 * so a wrong size inside cannot reach past them. A Reader that has read past its end stays failed
 * and returns zero or empty from then on, so ok() is checked once after a group of reads.
 */
#include "platform/richtext/OlePackage.h"

#include "platform/Cp1250.h"

#include <QtEndian>

namespace {

constexpr quint32 OleVersion = 0x0501;
constexpr quint32 EmbeddedFormat = 2;
constexpr quint32 MaxUnicodeChars = 32768;

void putU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// A zero-ended Windows-1250 string.
QByteArray ansi(const QString &s)
{
    // Zero bytes inside the name become '?', so the single terminating zero appended is where
    // zeroEnded stops.
    QByteArray bytes = Cp1250::encode(s);
    bytes.replace('\0', '?');
    bytes.append('\0');
    return bytes;
}

void putLengthPrefixed(QByteArray &out, const QString &s)
{
    // An empty name is written as a length of 0 with no terminator; lengthPrefixed reads that back
    // as empty.
    if (s.isEmpty()) {
        putU32(out, 0);
        return;
    }
    const QByteArray bytes = ansi(s);
    putU32(out, quint32(bytes.size()));
    out.append(bytes);
}

void putUnicode(QByteArray &out, const QString &s)
{
    // The count is in UTF-16 units, matching the two bytes written per unit, and no terminator
    // follows.
    putU32(out, quint32(s.size()));
    for (const QChar c : s)
        putU16(out, c.unicode());
}

// Reads over a byte range and fails for good at the first read past its end.
class Reader
{
public:
    explicit Reader(QByteArrayView data) : m_data(data) {}

    bool ok() const { return m_ok; }
    qsizetype left() const { return m_data.size() - m_pos; }

    quint32 u32()
    {
        // On a short read the value is 0 and the reader is failed from then on.
        if (!need(4))
            return 0;
        const quint32 v = qFromLittleEndian<quint32>(m_data.data() + m_pos);
        m_pos += 4;
        return v;
    }
    quint16 u16()
    {
        if (!need(2))
            return 0;
        const quint16 v = qFromLittleEndian<quint16>(m_data.data() + m_pos);
        m_pos += 2;
        return v;
    }
    QByteArrayView bytes(qint64 n)
    {
        if (n < 0 || !need(n))
            return {};
        const QByteArrayView v = m_data.sliced(m_pos, n);
        m_pos += n;
        return v;
    }
    // Characters up to a zero byte, which is passed over.
    QString zeroEnded()
    {
        // Without a zero byte the reader fails rather than taking the rest of the data.
        const qsizetype end = m_data.indexOf('\0', m_pos);
        if (end < 0) {
            m_ok = false;
            return {};
        }
        const QString s = decode(m_data.sliced(m_pos, end - m_pos));
        m_pos = end + 1;
        return s;
    }
    // A 4-byte length that counts the terminating zero, then the characters.
    QString lengthPrefixed()
    {
        const quint32 n = u32();
        // A length of 0 is an empty name; otherwise the terminating zero, if present, is dropped
        // before decoding.
        if (n == 0)
            return {};
        QByteArrayView b = bytes(n);
        if (!b.isEmpty() && b.back() == '\0')
            b.chop(1);
        return decode(b);
    }
    QString unicode()
    {
        const quint32 n = u32();
        // The count is capped at MaxUnicodeChars and checked against the bytes left before the
        // string is allocated, so a huge length in bad data neither allocates much nor reads past
        // the end.
        if (n > MaxUnicodeChars || !need(qint64(n) * 2))
            return {};
        QString s(qsizetype(n), Qt::Uninitialized);
        for (quint32 i = 0; i < n; ++i)
            s[qsizetype(i)] = QChar(u16());
        return s;
    }

private:
    static QString decode(QByteArrayView b) { return Cp1250::decode(b.toByteArray()); }
    bool need(qint64 n)
    {
        // Once failed, every later need fails, even for 0 bytes.
        if (!m_ok || n > left()) {
            m_ok = false;
            return false;
        }
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace

QByteArray OlePackage::toObjectData() const
{
    QByteArray native;
    putU16(native, 2);
    native.append(ansi(label));
    native.append(ansi(sourcePath));
    putU16(native, 0);
    putU16(native, 3);
    const QByteArray temp = ansi(tempPath);
    putU32(native, quint32(temp.size()));
    native.append(temp);
    putU32(native, quint32(contents.size()));
    native.append(contents);
    putUnicode(native, tempPath);
    putUnicode(native, label);
    putUnicode(native, sourcePath);

    QByteArray out;
    out.reserve(native.size() + 64);
    putU32(out, OleVersion);
    putU32(out, EmbeddedFormat);
    putLengthPrefixed(out, className());
    putLengthPrefixed(out, QString()); // topic
    putLengthPrefixed(out, QString()); // item
    putU32(out, quint32(native.size()));
    out.append(native);
    putU32(out, OleVersion); // no presentation: the document shows the \result picture
    putU32(out, 0);
    return out;
}

std::optional<OlePackage> OlePackage::fromObjectData(QByteArrayView data)
{
    Reader r(data);
    // The version is read only to move past it.
    r.u32(); // version: any
    if (r.u32() != EmbeddedFormat)
        return std::nullopt;
    const QString cls = r.lengthPrefixed();
    r.lengthPrefixed(); // topic
    r.lengthPrefixed(); // item
    const quint32 nativeSize = r.u32();
    const QByteArrayView native = r.bytes(nativeSize);
    // One ok() check covers all the header reads; the class name is matched without regard to
    // case.
    if (!r.ok() || cls.compare(className(), Qt::CaseInsensitive) != 0)
        return std::nullopt;

    Reader n(native);
    OlePackage p;
    // The leading 2, and the 0 after the paths, are passed over without being checked.
    n.u16();
    p.label = n.zeroEnded();
    p.sourcePath = n.zeroEnded();
    n.u16();
    const quint16 type = n.u16();
    if (!n.ok() || type != 3) // 1 would be a link to a file, which holds no bytes
        return std::nullopt;
    const quint32 tempSize = n.u32();
    QByteArrayView temp = n.bytes(tempSize);
    // The path is cut at its first zero, so the terminator and anything after it are dropped.
    const qsizetype zero = temp.indexOf('\0');
    if (zero >= 0)
        temp.truncate(zero);
    p.tempPath = Cp1250::decode(temp.toByteArray());
    const quint32 size = n.u32();
    const QByteArrayView contents = n.bytes(size);
    if (!n.ok())
        return std::nullopt;
    p.contents = contents.toByteArray();
    // The UTF-16 names, when the writer gave them, say what Windows-1250 cannot.
    if (n.left() >= 4) {
        const QString temp16 = n.unicode();
        const QString label16 = n.unicode();
        const QString source16 = n.unicode();
        if (n.ok()) {
            if (!temp16.isEmpty())
                p.tempPath = temp16;
            if (!label16.isEmpty())
                p.label = label16;
            if (!source16.isEmpty())
                p.sourcePath = source16;
        }
    }
    return p;
}

QString OlePackage::fileName() const
{
    for (const QString &s : {label, tempPath, sourcePath}) {
        // lastIndexOf gives -1 when there is no separator, so mid(0) keeps the whole string;
        // "C:\docs\a.txt" gives "a.txt". A string ending in a separator yields nothing, and the
        // next string is tried.
        const qsizetype cut = std::max(s.lastIndexOf(u'/'), s.lastIndexOf(u'\\'));
        const QString name = s.mid(cut + 1);
        if (!name.isEmpty())
            return name;
    }
    return {};
}
