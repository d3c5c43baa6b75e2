#include "platform/richtext/DocumentFile.h"

#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/TableText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QtGlobal>
#include <cerrno>

namespace {

constexpr char16_t LineSeparator = 0x2028;
constexpr char16_t ParagraphSeparator = 0x2029;
constexpr char16_t ObjectReplacement = 0xFFFC;
constexpr char16_t Replacement = 0xFFFD;
constexpr char16_t BeginningOfFrame = 0xFDD0;
constexpr char16_t EndOfFrame = 0xFDD1;

// A character of a plain-text file the document cannot hold as it is (it would become a
// paragraph, a line break or a picture) is held by a stand-in character that carries the
// original in its format. "\v", U+2028 and U+2029 stand as line breaks, U+FDD0 and
// U+FDD1 as replacement characters, U+FFFC as itself. A line break without a kept
// character is one of the document's own and is written as a line end.
constexpr int KeptCharacter = QTextFormat::UserProperty + 300;

char16_t standInFor(char16_t original)
{
    switch (original) {
    case u'\v':
    case LineSeparator:
    case ParagraphSeparator: return LineSeparator;
    case BeginningOfFrame:
    case EndOfFrame: return Replacement;
    case ObjectReplacement: return ObjectReplacement;
    default: return 0;
    }
}

// Puts the decoded text of a plain-text file into the document: "\n" between
// paragraphs, stand-ins for the characters above. Nothing is left to undo.
void setFileText(QTextDocument *document, QString text)
{
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (const char16_t standIn = standInFor(ch)) {
            kept.append(i);
            kept.append(ch);
            text[i] = QChar(standIn);
        }
    }
    document->setPlainText(text);
    if (kept.isEmpty())
        return;
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (qsizetype k = 0; k < kept.size(); k += 2) {
        cursor.setPosition(int(kept.at(k)));
        cursor.setPosition(int(kept.at(k)) + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setProperty(KeptCharacter, int(kept.at(k + 1)));
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

// The document's text as a plain-text file holds it: "\n" between paragraphs and table
// rows and for a line break (a line of the file each), a tab between the cells of a row,
// a stand-in as the character it holds; pictures and other objects have no text and are
// left out.
QString plainText(const QTextDocument *document)
{
    QString raw = document->toRawText();
    TableText::resolveFrameMarks(raw, document, TableText::cellTabs(document));
    QString out;
    out.reserve(raw.size());
    QTextCursor cursor(const_cast<QTextDocument *>(document));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char16_t ch = raw.at(i).unicode();
        if (ch == ParagraphSeparator) {
            out += u'\n';
            continue;
        }
        if (ch != LineSeparator && ch != ObjectReplacement && ch != Replacement) {
            out += QChar(ch);
            continue;
        }
        // The format of the character at i is the one before a cursor just after it.
        cursor.setPosition(int(i) + 1);
        const QTextCharFormat format = cursor.charFormat();
        const int original = format.intProperty(KeptCharacter);
        if (original > 0 && standInFor(char16_t(original)) == ch)
            out += QChar(char16_t(original));
        else if (ch == LineSeparator)
            out += u'\n';
        else if (ch != ObjectReplacement || format.objectType() == QTextFormat::NoObject)
            out += QChar(ch);
    }
    return out;
}

struct Reason
{
    int code;
    const char *text;
};

// Why a file could not be read or saved, in Czech: from the system error the text of the
// failure names, else from errno as it was right after the failure, else Qt's own text.
template <size_t N>
QString failureReason(const Reason (&reasons)[N], const QString &qtText, int savedErrno)
{
    for (const Reason &r : reasons) {
        if (qtText == qt_error_string(r.code))
            return QString::fromUtf8(r.text);
    }
    for (const Reason &r : reasons) {
        if (savedErrno == r.code)
            return QString::fromUtf8(r.text);
    }
    return qtText.isEmpty() ? QStringLiteral("neznámá chyba") : qtText;
}

QString saveFailureReason(const QString &qtText, int savedErrno)
{
    static const Reason reasons[] = {
        {ENOSPC, "na disku není dost místa"},
#ifdef EDQUOT
        {EDQUOT, "na disku není dost místa"},
#endif
        {EACCES, "k zápisu nemáte oprávnění"}, {EPERM, "k zápisu nemáte oprávnění"},
        {EROFS, "disk je jen pro čtení"},      {ENOTDIR, "cesta nevede do složky"},
        {ENOENT, "složka neexistuje"},
    };
    return failureReason(reasons, qtText, savedErrno);
}

// "Soubor … nelze uložit: reason." for a named file, the same without a name otherwise.
QString saveFailure(const QString &path, const QString &qtText, int savedErrno)
{
    const QString reason = saveFailureReason(qtText, savedErrno);
    if (path.isEmpty())
        return QStringLiteral("Soubor nelze uložit: %1.").arg(reason);
    return QStringLiteral("Soubor %1 nelze uložit: %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

// "Soubor … nelze otevřít: reason." for a file that cannot be opened for reading.
QString openFailure(const QString &path, const QString &qtText, int savedErrno)
{
    static const Reason reasons[] = {
        {ENOENT, "soubor neexistuje"},        {EACCES, "ke čtení nemáte oprávnění"},
        {EPERM, "ke čtení nemáte oprávnění"}, {EISDIR, "je to složka"},
        {ENOTDIR, "cesta nevede do složky"},
    };
    return QStringLiteral("Soubor %1 nelze otevřít: %2.")
        .arg(QDir::toNativeSeparators(path), failureReason(reasons, qtText, savedErrno));
}

} // namespace

bool DocumentFile::read(const QString &path, QTextDocument *document)
{
    QFile file(path);
    errno = 0;
    // A folder opens for reading on some systems, and then reads as nothing.
    if (QFileInfo(path).isDir()) {
        m_error = openFailure(path, QString(), EISDIR);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        const int savedErrno = errno;
        m_error = openFailure(path, file.errorString(), savedErrno);
        return false;
    }
    return read(&file, document);
}

bool DocumentFile::read(QIODevice *device, QTextDocument *document)
{
    if (!device->isReadable()) {
        m_error = QStringLiteral("Soubor není otevřen pro čtení.");
        return false;
    }
    const QByteArray bytes = device->readAll();
    const auto *file = qobject_cast<const QFileDevice *>(device);
    if (file && file->error() != QFileDevice::NoError) {
        m_error = file->errorString();
        return false;
    }
    m_error.clear();
    if (RtfReader::isRtf(bytes)) {
        m_format = PlainText::Format{};
        // One edit block: the document reports one change for the whole load.
        QTextCursor edit(document);
        edit.beginEditBlock();
        const bool ok = RtfReader::read(bytes, document, &m_error);
        edit.endEditBlock();
        return ok;
    }
    setFileText(document, PlainText::decode(bytes, &m_format));
    return true;
}

bool DocumentFile::write(const QString &path, const QTextDocument *document, Kind kind)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int savedErrno = errno;
        m_error = saveFailure(path, file.errorString(), savedErrno);
        return false;
    }
    if (!write(&file, document, kind)) {
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        const int savedErrno = errno;
        m_error = saveFailure(path, file.errorString(), savedErrno);
        return false;
    }
    return true;
}

bool DocumentFile::write(QIODevice *device, const QTextDocument *document, Kind kind)
{
    auto *file = qobject_cast<QFileDevice *>(device);
    const QString name = file ? file->fileName() : QString();
    if (!device->isWritable()) {
        m_error = QStringLiteral("Soubor není otevřen pro zápis.");
        return false;
    }
    const QByteArray data = kind == Text ? PlainText::encode(plainText(document), m_format)
                                         : RtfWriter::write(document);
    errno = 0;
    bool ok = device->write(data) == data.size();
    // A file's buffer is flushed now, so that a full disk is found here and not later.
    if (ok && file)
        ok = file->flush();
    if (!ok) {
        const int savedErrno = errno;
        m_error = saveFailure(name, device->errorString(), savedErrno);
        return false;
    }
    m_error.clear();
    return true;
}
