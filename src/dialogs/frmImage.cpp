#include "dialogs/frmImage.h"
#include "widgets/AccessibleName.h"
#include "widgets/DialogLook.h"

#include "host/Host.h"
#include "host/MainState.h"
#include "platform/LocaleText.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfPicture.h"
#include "widgets/FileLists.h"
#include "widgets/SpringButton.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace {

struct TypeEntry
{
    QString text;
    QString pattern;
};

// The type box: every picture type the program reads, all of them together first
// (chosen when the dialog opens), then each type, then every file.
const QList<TypeEntry> &types()
{
    static const QList<TypeEntry> list = [] {
        // Suffixes of one type, by the first of them.
        QMap<QString, QStringList> bySuffix;
        const QMap<QString, QString> sameAs = {{QStringLiteral("jpeg"), QStringLiteral("jpg")},
                                               {QStringLiteral("tiff"), QStringLiteral("tif")},
                                               {QStringLiteral("svgz"), QStringLiteral("svg")}};
        QStringList suffixes;
        for (const QByteArray &f : QImageReader::supportedImageFormats())
            suffixes << QString::fromLatin1(f).toLower();
        // Metafiles are read by the program itself.
        suffixes << QStringLiteral("wmf");
        for (const QString &suffix : suffixes) {
            const QString key = sameAs.value(suffix, suffix);
            QStringList &patterns = bySuffix[key];
            const QString pattern = QStringLiteral("*.") + suffix;
            if (!patterns.contains(pattern)) {
                patterns << pattern;
                // The usual suffix first ("*.jpg;*.jpeg").
                std::sort(patterns.begin(), patterns.end(), [](const QString &a, const QString &b) {
                    return a.size() != b.size() ? a.size() < b.size() : a < b;
                });
            }
        }
        QList<TypeEntry> out;
        QStringList all;
        for (const QStringList &patterns : std::as_const(bySuffix))
            all << patterns;
        out.append({QStringLiteral("Všechny obrázky (") + all.join(QStringLiteral(", ")) + u')',
                    all.join(u';')});
        for (auto it = bySuffix.cbegin(); it != bySuffix.cend(); ++it) {
            const QString list = it.value().join(u';');
            const QString name = it.key() == QLatin1String("bmp")
                                     ? QStringLiteral("Bitmaps")
                                     : it.key().toUpper() + QStringLiteral(" soubory");
            out.append({name + QStringLiteral(" (") + list + u')', list});
        }
        out.append({QStringLiteral("Všechny soubory (*.*)"), QStringLiteral("*.*")});
        return out;
    }();
    return list;
}
constexpr int PicturesType = 0;

using DialogLook::place;

void setBack(QWidget *w, qint32 color)
{
    w->setProperty("oleColor", color);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, OleColor::toColor(color));
    w->setPalette(pal);
}

// A label that sizes itself to its text.
QLabel *autoLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *lbl = new QLabel(parent);
    lbl->setObjectName(QLatin1String(name));
    lbl->setTextFormat(Qt::PlainText);
    lbl->setText(text);
    lbl->move(Twips::toPixels(left), Twips::toPixels(top));
    lbl->adjustSize();
    return lbl;
}

void setAutoText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

QString sizeText(qint64 bytes)
{
    return QStringLiteral("Velikost:     ") + LocaleText::groupedNumber(bytes) +
           QStringLiteral(" bajtů");
}

// Scroll ranges are 16-bit values.
int toShort(int value)
{
    return std::clamp(value, -32768, 32767);
}

} // namespace

frmImage::frmImage(QWidget *frame) : QDialog(frame)
{
    DialogLook::setUp(this, "frmImage", QStringLiteral(" Vložení obrázku..."), 7830, 6630);

    Drive1 = place(new DriveListBox(this), "Drive1", 240, 240, 2175, 315);
    Dir1 = place(new DirListBox(this), "Dir1", 240, 600, 2175, 2565);
    File1 = place(new FileListBox(this), "File1", 240, 3240, 2175, 2820);
    File1->setPattern(types().at(PicturesType).pattern);
    cboType = place(new QComboBox(this), "cboType", 240, 6120, 2175, 315);
    AccessibleName::set(cboType, QStringLiteral("Druh souborů"));
    cboType->setEditable(true);
    cboType->setInsertPolicy(QComboBox::NoInsert);
    for (const TypeEntry &t : types())
        cboType->addItem(t.text);
    cboType->setCurrentIndex(PicturesType);

    // The frame's inside is the picture's coordinate space: (0, 0) is its top left.
    Picture1 = place(new QFrame(this), "Picture1", 2520, 240, 4815, 4815);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    setBack(Picture1, OleColor::AppWorkspace);
    auto *inside = new QWidget(Picture1);
    inside->setObjectName(QStringLiteral("Picture1Inside"));
    inside->setGeometry(Picture1->contentsRect());
    picImage = place(new QLabel(inside), "picImage", 0, 0, 615, 615);
    picImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBack(picImage, OleColor::WindowBackground);

    VScroll1 = place(new QScrollBar(Qt::Vertical, this), "VScroll1", 7320, 240, 255, 4815);
    HScroll1 = place(new QScrollBar(Qt::Horizontal, this), "HScroll1", 2520, 5040, 4815, 255);
    for (QScrollBar *bar : {VScroll1, HScroll1}) {
        bar->setRange(0, 0);
        bar->setSingleStep(100);
        bar->setPageStep(100);
        bar->hide();
    }

    Image2 = place(new QLabel(this), "Image2", 2640, 5400, 1095, 1095);
    Image2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image2->setScaledContents(true);

    lblHeight = autoLabel(this, "lblHeight", QStringLiteral("Výška:"), 4080, 5520);
    lblWidth = autoLabel(this, "lblWidth", QStringLiteral("Šířka: "), 4080, 5880);
    lblSize = autoLabel(this, "lblSize", QStringLiteral("Velikost:"), 4080, 6240);

    cbInsert =
        place(new SpringButton(QStringLiteral("&Vložit"), this), "cbInsert", 5760, 5400, 1695, 495);
    cbCancel =
        place(new SpringButton(QStringLiteral("&Zrušit"), this), "cbCancel", 5760, 6000, 1695, 495);

    // The size label grows with the chosen file's size, to the right under the buttons'
    // column: the buttons stand right of its longest text (a size in hundreds of
    // millions of bytes), and the window widens by as much.
    const int sizeEnd =
        lblSize->x() + lblSize->fontMetrics().horizontalAdvance(sizeText(999'999'999));
    const int shift = sizeEnd + Twips::toPixels(120) - cbInsert->x();
    if (shift > 0) {
        for (QWidget *button : {static_cast<QWidget *>(cbInsert), static_cast<QWidget *>(cbCancel)})
            button->move(button->x() + shift, button->y());
        setFixedWidth(width() + shift);
    }

    rtbClipboard = place(new RichTextBox(this), "rtbClipboard", 7680, 240, 3975, 4815);
    rtbClipboard->hide();

    connect(Drive1, &QComboBox::activated, this, &frmImage::Drive1_Change);
    connect(Dir1, &DirListBox::pathChanged, this, &frmImage::Dir1_Change);
    connect(cboType, &QComboBox::activated, this, &frmImage::cboType_Click);
    // A click or a move with the keys; a list emptied for a refill chooses nothing.
    connect(File1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *current) {
        if (current)
            File1_Click();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmImage::VScroll1_Change);
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmImage::HScroll1_Change);
    connect(cbInsert, &SpringButton::command, this, &frmImage::cbInsert_Click);
    connect(cbCancel, &SpringButton::command, this, &frmImage::cbCancel_Click);

    // The lists start at the program's current drive and folder.
    const QString current = QDir::currentPath();
    Drive1->setDrive(current);
    Dir1->setPath(current);
    File1->setPath(Dir1->path());

    Form_Load();
}

void frmImage::Form_Load()
{
    // Only the clipboard's plain text is kept.
    rtbClipboard->SetSelText(QGuiApplication::clipboard()->text());
}

QString frmImage::typePattern(int index)
{
    if (index < 0 || index >= int(types().size()))
        return QString();
    return types().at(index).pattern;
}

QString frmImage::pictureFilePath(const QString &folder, const QString &name)
{
    const QChar sep = folder.contains(u'\\') ? u'\\' : u'/';
    QString path = folder + sep + name;
    // A root folder already ends with its separator ("C:\", "/"): keep only one.
    const qsizetype drive = path.indexOf(QStringLiteral(":\\\\"));
    if (drive >= 0)
        path = path.left(drive + 1) + u'\\' + path.mid(drive + 3);
    else if (folder.endsWith(u'/') && path.contains(QStringLiteral("//")))
        path = folder + name;
    return path;
}

QImage frmImage::loadPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const bool placeable = bytes.startsWith(QByteArray::fromHex("d7cdc69a"));
    if (placeable || path.endsWith(QStringLiteral(".wmf"), Qt::CaseInsensitive)) {
        RtfPicture wmf;
        wmf.kind = QStringLiteral("wmetafile8");
        wmf.data = bytes;
        return wmf.decode();
    }
    return RtfPicture::load(bytes);
}

QImage frmImage::image() const
{
    QImage out(picImage->size(), QImage::Format_RGB32);
    out.fill(OleColor::toColor(OleColor::WindowBackground));
    if (!m_picture.isNull()) {
        QPainter p(&out);
        p.drawImage(0, 0, m_picture);
    }
    return out;
}

void frmImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    if (picture.isNull()) {
        // A cleared box keeps its size.
        picImage->setPixmap(QPixmap());
        return;
    }
    picImage->setPixmap(QPixmap::fromImage(picture));
    picImage->resize(picture.size());
}

void frmImage::Drive1_Change()
{
    // A drive that cannot be read gives way to the folder list's drive, silently.
    if (!Dir1->setPath(Drive1->drive()))
        Drive1->setDrive(Dir1->path());
}

void frmImage::Dir1_Change()
{
    File1->setPath(Dir1->path());
}

void frmImage::cboType_Click()
{
    const QString pattern = typePattern(cboType->currentIndex());
    if (!pattern.isEmpty())
        File1->setPattern(pattern);
}

void frmImage::File1_Click()
{
    setPicture(QImage());
    const QString path = pictureFilePath(File1->path(), File1->fileName());

    // A file that is no picture leaves the box cleared and the thumbnail as it was.
    const QImage picture = loadPicture(path);
    if (!picture.isNull()) {
        setPicture(picture);
        m_thumbnail = picture;
        Image2->setPixmap(QPixmap::fromImage(picture));
    }

    setAutoText(lblHeight, QStringLiteral("Výška: ") + QString::number(picImage->height()));
    setAutoText(lblWidth, QStringLiteral("Šířka:   ") + QString::number(picImage->width()));

    const QFileInfo info(path);
    if (info.isFile()) {
        documentCounter().FileSizeText = QString::number(info.size());
        setAutoText(lblSize, sizeText(documentCounter().FileSizeText.toLongLong()));
    }

    // The bars reach just past the picture's far edges. A range that shrinks below the
    // value moves the value, and with it the picture, back into the new range.
    const int hMax = toShort(picImage->width() - Picture1->width() + 8);
    const int vMax = toShort(picImage->height() - Picture1->height() + 8);
    HScroll1->setRange(0, std::max(0, hMax));
    VScroll1->setRange(0, std::max(0, vMax));
    VScroll1->setVisible(picImage->height() > Picture1->height());
    HScroll1->setVisible(picImage->width() > Picture1->width());
}

void frmImage::VScroll1_Change()
{
    picImage->move(picImage->x(), -VScroll1->value());
}

void frmImage::HScroll1_Change()
{
    picImage->move(-HScroll1->value(), picImage->y());
}

void frmImage::cbInsert_Click()
{
    const QImage shown = image();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setImage(shown);
    if (RichTextBox *box = Host::activeText()) {
        // The document pastes what the clipboard holds; a clipboard that did not take
        // the picture does not stop the insert: the picture goes in directly.
        const QMimeData *mime = clipboard->mimeData();
        if (mime && mime->hasImage())
            box->PasteFromClipboard();
        else
            box->InsertPicture(shown);
    }
    // The clipboard gets back its plain text, with this system's line breaks.
    QString text = rtbClipboard->Text();
#ifndef Q_OS_WIN
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
    clipboard->clear();
    clipboard->setText(text);
    close();
}

void frmImage::cbCancel_Click()
{
    close();
}
