#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The font table the writer builds while it writes: entry 0 is the document's default
// font, entry 1 the Symbol font of bullets when the text has bullets, then every other
// font in the order the text first uses it.
class RtfWriterFonts
{
public:
    RtfWriterFonts(const QString &defaultFont, bool withSymbol);

    // The number of the font, added to the table when new; an empty name is the default.
    int indexOf(const QString &name);
    int symbolIndex() const { return m_symbol; }
    // True when the font at `index` is written with the Symbol charset.
    bool isSymbol(int index) const;

    // {\fonttbl{\f0\fswiss\fcharset238 Arial;}...}
    void appendTable(QByteArray &out) const;

    // The family control word for a font name: \fswiss, \froman, \fmodern or \fnil.
    static const char *family(const QString &name);
    // Only printable ASCII without \ { } ; survives in a font entry; accents are dropped.
    static QByteArray entryName(const QString &name);

private:
    int add(const QString &name);

    struct Entry
    {
        QByteArray name;
        const char *family;
        int charset;
    };
    QList<Entry> m_entries;
    QHash<QString, int> m_index; // by lower-case name
    int m_symbol = -1;
};
