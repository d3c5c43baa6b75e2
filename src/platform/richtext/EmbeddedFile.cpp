/*
 * Prepares files for embedding as package objects and checks them before they are listed or
 * opened. readFile and newKinds read bytes within MaxFileBytes. objectGroup turns an OlePackage
 * into an RTF \object group whose shown result is either the file's own picture (shownPicture) or
 * an icon with the file's name (iconPicture, from the icon theme or a drawn sheet). objectDocument
 * wraps that group as a whole document. packageOf gets the package back from an object character's
 * format, and showsPicture tells which of the two results it carries.
 */
#include "platform/richtext/EmbeddedFile.h"

#include "platform/richtext/OlePackage.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfObject.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfWriterObject.h"
#include "platform/richtext/RtfWriterPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextImageFormat>
#include <algorithm>

namespace EmbeddedFile {

namespace {

// Half of RtfObject::MaxDataBytes; used both for embedding and for offering a template.
constexpr qint64 MaxFileBytes = RtfObject::MaxDataBytes / 2;
// Bytes read from a template to judge its kind; wouldRun sees only these, not the whole file.
constexpr qint64 SniffBytes = 4096;
// Side in pixels of the drawn sheet and of the scaled theme icon.
constexpr int IconSide = 32;
// Widest caption in pixels; longer names are elided in the middle, so the suffix stays visible.
constexpr int MaxCaptionWidth = 160;

// A sheet of paper with a folded corner, for kinds the icon theme does not know.
QImage plainIcon()
{
    QImage image(IconSide, IconSide, QImage::Format_ARGB32_Premultiplied);
    // Transparent outside the sheet, so iconPicture's white background shows around it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The top edge stops at x 20 and the edge to (26,8) cuts the corner; the polyline below draws
    // the fold.
    const QPolygonF sheet{{6, 2}, {20, 2}, {26, 8}, {26, 30}, {6, 30}};
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.drawPolyline(QPolygonF{{20, 2}, {20, 8}, {26, 8}});
    // Four text lines, at y 13, 17, 21 and 25.
    for (int y = 13; y <= 25; y += 4)
        p.drawLine(QPointF(10, y), QPointF(22, y));
    return image;
}

// Tries the type's own icon name, then its generic one; no icon, or one that gives no pixmap,
// falls back to the drawn sheet.
QImage themeIcon(const QMimeType &mime)
{
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull())
        return plainIcon();
    const QImage image = icon.pixmap(IconSide, IconSide).toImage();
    return image.isNull() ? plainIcon() : image;
}

QMimeType mimeOf(const QString &name, const QByteArray &contents)
{
    // The name's suffix and the content are weighed together to choose one type.
    return QMimeDatabase().mimeTypeForFileNameAndData(name, contents);
}

} // namespace

// A number outside the enum reaches the end and gets an empty description.
Error error(ErrorNumber number)
{
    switch (number) {
    case TooLarge: return {number, QStringLiteral("Soubor je příliš velký.")};
    case FileNotFound: return {number, QStringLiteral("Soubor nebyl nalezen.")};
    case WouldRun: return {number, QStringLiteral("Objekt by spustil program, proto se neotevře.")};
    case CannotRead: return {number, QStringLiteral("Soubor nelze přečíst.")};
    case NoFile: return {number, QStringLiteral("Objekt neobsahuje soubor, který by šlo otevřít.")};
    case CannotWrite: return {number, QStringLiteral("Dočasný soubor nelze vytvořit.")};
    case NoProgram:
        return {number, QStringLiteral("Pro tento druh souboru není nastaven žádný program.")};
    }
    return {number, QString()};
}

QString message(const Error &e)
{
    return QStringLiteral("Došlo k chybě číslo: ") + QString::number(e.number) +
           QStringLiteral("Popis chyby:") + QStringLiteral("\r\n") + e.description;
}

// Uses the first XDG_TEMPLATES_DIR line of user-dirs.dirs under XDG_CONFIG_HOME, or ~/.config when
// that is unset. Once such a line matches, its value is final: a folder that does not exist gives
// an empty result and ~/Templates is not tried.
QString templatesFolder()
{
    const QString home = QDir::homePath();
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = home + QStringLiteral("/.config");
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    if (dirs.open(QIODevice::ReadOnly | QIODevice::Text)) {
        static const QRegularExpression line(
            QStringLiteral("^\\s*XDG_TEMPLATES_DIR\\s*=\\s*\"([^\"]*)\""));
        while (!dirs.atEnd()) {
            const QRegularExpressionMatch m = line.match(QString::fromUtf8(dirs.readLine()));
            if (!m.hasMatch())
                continue;
            QString path = m.captured(1);
            // Drops the five characters of "$HOME", e.g. "$HOME/Vorlagen" becomes the home path
            // plus "/Vorlagen".
            if (path.startsWith(QLatin1String("$HOME")))
                path = home + path.mid(5);
            // The folders file names the home folder itself when templates are switched off.
            if (QDir(path) == QDir(home) || !QFileInfo(path).isDir())
                return {};
            return path;
        }
    }
    // Reached only when the folders file cannot be opened or has no matching line.
    const QString fallback = home + QStringLiteral("/Templates");
    return QFileInfo(fallback).isDir() ? fallback : QString();
}

std::optional<Error> readFile(const QString &path, QByteArray &contents)
{
    // The size is first judged from the file's metadata, before anything is read.
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return error(FileNotFound);
    // The object's data holds the file and a little more; the reader keeps no more
    // than its limit.
    if (info.size() > MaxFileBytes)
        return error(TooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return error(CannotRead);
    // One byte past the limit is enough to show that the file grew past it after the size check.
    // On an error after this read, contents already holds what was read.
    contents = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return error(CannotRead);
    if (contents.size() > MaxFileBytes)
        return error(TooLarge);
    return std::nullopt;
}

QByteArray emptyPicture(QSize size)
{
    // A zero or negative side becomes 1, e.g. a size of 20000×0 gives a 10000×1 picture.
    const int w = std::clamp(size.width(), 1, 10000);
    const int h = std::clamp(size.height(), 1, 10000);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return RtfPicture::png(image);
}

QList<Kind> newKinds(const QString &folder)
{
    // The two built-in kinds come first in every list; template files follow, sorted by name
    // ignoring case.
    QList<Kind> kinds;
    kinds.append({QStringLiteral("Obrázek"), QStringLiteral("Obrázek.png"), QByteArray(), true, QString()});
    kinds.append(
        {QStringLiteral("Textová poznámka"), QStringLiteral("Poznámka.txt"), QByteArray(), false,
         QString()});
    if (folder.isEmpty())
        return kinds;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files) {
        // Hidden files, files over the limit and files that cannot be opened are left out without
        // an error.
        if (info.size() > MaxFileBytes || info.fileName().startsWith(u'.'))
            continue;
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The start of a file tells its kind; the whole is read when it is used.
        const QByteArray start = file.read(SniffBytes);
        // The listed file name is the cleaned one, and wouldRun judges that name with the first
        // SniffBytes bytes.
        const QString name = safeFileName(info.fileName());
        if (wouldRun(name, start))
            continue;
        // completeBaseName drops only the last suffix, so "Dopis.odt" is listed as "Dopis".
        // Contents stay empty; templatePath is read on use.
        kinds.append({info.completeBaseName(), name, QByteArray(), false, info.absoluteFilePath()});
    }
    return kinds;
}

// The icon is centred 2 pixels below the top and the caption, in the 8-point application font,
// starts at IconSide + 4. The width is the wider of icon and caption plus 8, e.g. a 100-pixel
// caption gives 108; the height is IconSide plus the font height plus 8.
QImage iconPicture(const QString &name, const QByteArray &contents)
{
    const QImage icon = themeIcon(mimeOf(name, contents));
    QFont font = QGuiApplication::font();
    font.setPointSizeF(8);
    const QFontMetrics fm(font);
    const QString caption = fm.elidedText(name, Qt::ElideMiddle, MaxCaptionWidth);
    const int width = std::max(IconSide, fm.horizontalAdvance(caption)) + 8;
    const int height = IconSide + fm.height() + 8;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage((width - IconSide) / 2, 2,
                icon.scaled(IconSide, IconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, IconSide + 4, width, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
               caption);
    return image;
}

ShownPicture shownPicture(const QString &name, const QByteArray &contents)
{
    // Starts as a PNG kind with no bytes; contents RtfPicture::load cannot read return at once
    // with a null image.
    ShownPicture shown{RtfPicture::load(contents), QStringLiteral("pngblip"), QByteArray()};
    if (shown.image.isNull())
        return shown;
    const QMimeType mime = mimeOf(name, contents);
    if (mime.inherits(QStringLiteral("image/png"))) {
        shown.bytes = contents;
    } else if (mime.inherits(QStringLiteral("image/jpeg"))) {
        shown.kind = QStringLiteral("jpegblip");
        shown.bytes = contents;
    } else {
        // Any other kind Qt can load is stored as a PNG of the loaded image, not as its own bytes.
        shown.bytes = RtfPicture::png(shown.image);
    }
    return shown;
}

// The file's own picture is tried only when asIcon is off; if it is off but the picture does not
// load, the icon is used, always as PNG. The object's size in twips comes from the image actually
// shown, so the object and its picture have the same size.
QByteArray objectGroup(const OlePackage &package, bool asIcon)
{
    ShownPicture shown;
    if (!asIcon)
        shown = shownPicture(package.fileName(), package.contents);
    if (shown.image.isNull()) {
        shown.image = iconPicture(package.fileName(), package.contents);
        shown.kind = QStringLiteral("pngblip");
        shown.bytes = RtfPicture::png(shown.image);
    }
    const QImage &image = shown.image;
    QTextImageFormat format;
    format.setProperty(RtfModel::PictKind, shown.kind);
    format.setProperty(RtfModel::PictData, shown.bytes);
    format.setProperty(RtfModel::PictWidth, image.width());
    format.setProperty(RtfModel::PictHeight, image.height());
    QTextDocument none;
    QByteArray picture;
    // The picture group is built from a format carrying the kind, bytes and size, with an empty
    // scratch document passed in.
    RtfWriterPicture::append(picture, &none, format);

    RtfObject object;
    object.kind = QStringLiteral("objemb");
    object.className = OlePackage::className();
    object.data = package.toObjectData();
    object.width = RtfModel::layoutToTwips(image.width());
    object.height = RtfModel::layoutToTwips(image.height());
    object.hasResult = true;
    return RtfWriterObject::group(object, picture);
}

QByteArray objectDocument(const OlePackage &package, bool asIcon)
{
    // Declares ANSI with code page 1250 and default font 0; the object group follows, and one
    // brace closes the document.
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0 ") + objectGroup(package, asIcon) +
           '}';
}

bool showsPicture(const QTextFormat &format, const OlePackage &package)
{
    const QByteArray shown = format.property(RtfModel::PictData).toByteArray();
    if (shown.isEmpty())
        return false;
    // Equal bytes: the shown picture is the file itself, either PNG or JPEG.
    if (shown == package.contents)
        return true;
    // A picture of a kind the document does not keep is shown through a PNG of its size.
    const QImage image = RtfPicture::load(package.contents);
    return !image.isNull() && format.intProperty(RtfModel::PictWidth) == image.width() &&
           format.intProperty(RtfModel::PictHeight) == image.height();
}

std::optional<OlePackage> packageOf(const QTextFormat &format)
{
    // The class name is compared ignoring case; whether the data parses is left to
    // OlePackage::fromObjectData.
    if (!RtfObject::isObject(format) ||
        format.stringProperty(RtfObject::ClassName)
                .compare(OlePackage::className(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return OlePackage::fromObjectData(format.property(RtfObject::Data).toByteArray());
}

QString safeFileName(const QString &name)
{
    QString base = name;
    const qsizetype cut = std::max(base.lastIndexOf(u'/'), base.lastIndexOf(u'\\'));
    base = base.mid(cut + 1);
    QString clean;
    for (const QChar c : std::as_const(base)) {
        // Control characters, DEL, colons and invisible format characters are dropped.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u':' ||
            c.category() == QChar::Other_Format)
            continue;
        clean.append(c);
    }
    // Repeats because one pass turns "...." into "..", which then becomes ".".
    while (clean.contains(QLatin1String("..")))
        clean.replace(QLatin1String(".."), QLatin1String("."));
    clean = clean.trimmed();
    // Leading dots and hyphens go after trimming, so " -.-x" becomes "x".
    while (clean.startsWith(u'.') || clean.startsWith(u'-'))
        clean.remove(0, 1);
    if (clean.size() > MaxNameLength) {
        // Keep the suffix: it tells the desktop what the file is.
        const qsizetype dot = clean.lastIndexOf(u'.');
        // A suffix is kept only when its dot comes after the first character and it is at most 16
        // characters long. A 120-character name ending in ".txt" keeps its first 96 characters
        // plus ".txt".
        const QString suffix = dot > 0 && clean.size() - dot <= 16 ? clean.mid(dot) : QString();
        clean = clean.left(MaxNameLength - suffix.size()) + suffix;
    }
    // A name with nothing left becomes "objekt", so the result is never empty.
    if (clean.isEmpty() || clean == QLatin1String("."))
        clean = QStringLiteral("objekt");
    return clean;
}

bool wouldRun(const QString &name, const QByteArray &contents)
{
    // Kinds the desktop runs, not shows, when asked to open them.
    static const char *const running[] = {
        "application/x-executable",
        "application/x-pie-executable",
        "application/x-sharedlib",
        "application/x-shellscript",
        "application/x-desktop",
        "application/x-ms-dos-executable",
        "application/x-msdownload",
        "application/x-ms-ne-executable",
        "application/x-msi",
        "application/x-ms-shortcut",
        "application/x-bat",
        "application/x-csh",
        "application/x-perl",
        "text/x-python",
        "text/x-python3",
        "application/x-ruby",
        "application/x-php",
        "application/x-java-archive",
        "application/x-java-jnlp-file",
        "application/vnd.appimage",
        "application/x-appimage",
        "application/x-executable-script",
        "application/x-flatpak",
        "application/x-flatpakref",
        "application/x-tcl",
        "text/x-tcl",
        "application/x-lua",
        "text/x-lua",
        "application/x-powershell",
        "application/x-elf",
    };
    // An interpreter line or an executable header at the start decides at once, without the MIME
    // database.
    if (contents.startsWith("#!") ||
        contents.startsWith("\x7F"
                            "ELF") ||
        contents.startsWith("MZ"))
        return true;
    const QMimeDatabase db;
    const QString base = safeFileName(name);
    // Three separate lookups: by contents alone, by suffix alone, and by both. A listed type, or a
    // type inheriting one, in any of them is enough.
    for (const QMimeType &mime :
         {db.mimeTypeForData(contents), db.mimeTypeForFile(base, QMimeDatabase::MatchExtension),
          db.mimeTypeForFileNameAndData(base, contents)}) {
        for (const char *type : running) {
            if (mime.inherits(QLatin1String(type)))
                return true;
        }
    }
    // A .desktop suffix counts even when the database gives it no listed type.
    return base.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

} // namespace EmbeddedFile
