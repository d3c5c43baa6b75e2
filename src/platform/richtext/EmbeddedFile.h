#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

class QTextFormat;
struct OlePackage;

// Files embedded in a document as package objects: what is inserted for a file, the
// kinds of new objects, and the checks made before an object's file is opened.
namespace EmbeddedFile {

// A failure on the way to inserting or opening an object, as the message box tells it.
struct Error
{
    int number = 0;
    QString description;
};
enum ErrorNumber {
    TooLarge = 7,
    FileNotFound = 53,
    WouldRun = 70,
    CannotRead = 75,
    NoFile = 31004,
    CannotWrite = 31032,
    NoProgram = 31036,
};
Error error(ErrorNumber number);
// "Došlo k chybě číslo: " + number + "Popis chyby:" + CR LF + description.
QString message(const Error &error);

// A kind of new object: what the list shows and the file it starts from.
struct Kind
{
    QString text;
    QString fileName; // the new file's name (its suffix tells the desktop what opens it)
    QByteArray contents;
    bool picture = false; // an empty picture of a size the user picks
    QString templatePath; // a template whose bytes the new file starts with (read on use)
};
// "Obrázek" and "Textová poznámka", then one kind per file of the desktop's templates
// folder (files that would run something are left out).
QList<Kind> newKinds(const QString &templatesFolder);
// XDG_TEMPLATES_DIR of the user's folders file, else ~/Templates; empty when neither exists.
QString templatesFolder();
// The bytes of a file to embed; a missing file, a folder, one that cannot be read or
// one larger than an object may hold is an error.
std::optional<Error> readFile(const QString &path, QByteArray &contents);
// A white PNG picture of the size, bounded to 1..10000 pixels a side.
QByteArray emptyPicture(QSize size);

// The \object group of a package holding the file: shown as the picture itself when the
// file is one Qt reads and asIcon is off, else as the file's icon with its name under it.
QByteArray objectGroup(const OlePackage &package, bool asIcon);
// The same group as a whole RTF document, for inserting at a selection.
QByteArray objectDocument(const OlePackage &package, bool asIcon);
// The icon and name picture of an object.
QImage iconPicture(const QString &name, const QByteArray &contents);
// Whether an object's format shows its file's picture (not an icon).
bool showsPicture(const QTextFormat &format, const OlePackage &package);
// How a picture file's bytes show in the document: PNG and JPEG bytes as they are,
// other kinds the program can draw through PNG. A null image when they are no picture.
struct ShownPicture
{
    QImage image;
    QString kind; // "pngblip" or "jpegblip"
    QByteArray bytes;
};
ShownPicture shownPicture(const QString &name, const QByteArray &contents);

// The embedded package of an object character, if it holds one.
std::optional<OlePackage> packageOf(const QTextFormat &format);

// A name for the object's file: a plain base name (no folders, no "..", no leading dot,
// no control characters) of at most MaxNameLength characters, never empty.
constexpr int MaxNameLength = 100;
QString safeFileName(const QString &name);
// True when opening the file would run something (a program, a script, a desktop
// launcher) rather than show it: judged from its contents and its name.
bool wouldRun(const QString &name, const QByteArray &contents);

} // namespace EmbeddedFile
