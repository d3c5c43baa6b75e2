#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of a file the tests read; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// An RTF fixture of our own (tests/data/rtf).
inline QByteArray rtfFixture(const QString &name)
{
    return fileBytes(QStringLiteral(PT_TEST_DATA "/rtf/") + name);
}

// A file of the corpus of other programs' RTF.
inline QByteArray corpusFile(const QString &name)
{
    return fileBytes(QStringLiteral(PT_CORPUS "/") + name);
}
