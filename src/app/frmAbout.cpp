/*
 * Builds a fixed-size modal about dialog whose every position and size is given in twips and
 * converted to pixels. It is made of labels, pictures, two link labels and a close button. The
 * link labels send their mouse releases through the dialog's eventFilter, which calls
 * Label12_Click or Label13_Click to hand a mailto or web address to the platform shell. paintEvent
 * draws rounded frames around the two areas stored in Shape1 and Shape2. The constructor ends with
 * Form_Load, which fills lblVersion; Label12_Click reads that text back.
 */
#include "app/frmAbout.h"

#include "host/Maker.h"
#include "platform/OleColor.h"
#include "platform/PlatformServices.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "widgets/SpringButton.h"

#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Each of the four values is converted on its own, so the pixel width does not depend on how the
// left edge rounds.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                 Twips::toPixels(height));
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int l, int t, int w, int h,
              Qt::Alignment align = Qt::AlignLeft)
{
    auto *lbl = new QLabel(text, parent);
    lbl->setObjectName(QLatin1String(name));
    lbl->setGeometry(twipsRect(l, t, w, h));
    // AlignTop is always added, so a label taller than one line, such as the 615-twip address
    // label, starts its text at the top.
    lbl->setAlignment(align | Qt::AlignTop);
    return lbl;
}

QLabel *picture(QWidget *parent, const char *name, const QString &resource, int l, int t, int w,
                int h)
{
    QLabel *img = label(parent, name, QString(), l, t, w, h);
    img->setAlignment(Qt::AlignCenter);
    // The pixmap is rendered at the label's pixel size, so a vector image is drawn at that size
    // rather than scaled afterwards; an empty resource leaves the label blank.
    if (!resource.isEmpty())
        img->setPixmap(QIcon(resource).pixmap(img->size()));
    return img;
}

QFont sansSerif(double points, bool bold = false)
{
    // If this family is not installed, Qt's font matching substitutes another.
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("  O Pelvano Textu..."));
    setModal(true);
    setFixedSize(Twips::toPixels(7245), Twips::toPixels(6525));
    move(Twips::toPixels(45), Twips::toPixels(315));
    setFont(sansSerif(8.25));
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The usual colours are swapped: the background takes the Highlight colour and the text takes
    // the window background colour, and every label inherits this unless it sets its own.
    pal.setColor(QPalette::Window, OleColor::toColor(OleColor::Highlight));
    pal.setColor(QPalette::WindowText, OleColor::toColor(OleColor::WindowBackground));
    setPalette(pal);

    // These rectangles are only stored here; paintEvent draws them.
    Shape1 = twipsRect(240, 240, 6735, 2055);
    Shape2 = twipsRect(240, 2520, 6735, 3015);

    // The program's picture, stretched into a borderless box.
    QWidget *picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(twipsRect(480, 480, 1095, 1095));
    QLabel *image2 = new QLabel(picture1);
    image2->setObjectName(QStringLiteral("Image2"));
    // Image2 covers all of picture1, and setScaledContents stretches the pixmap if its size
    // differs.
    image2->setGeometry(picture1->rect());
    image2->setPixmap(QIcon(QStringLiteral(":/images/program.svg")).pixmap(picture1->size()));
    image2->setScaledContents(true);

    QLabel *title = label(this, "Label1", QStringLiteral("Pelvano Text"), 2040, 600, 4575, 615,
                          Qt::AlignHCenter);
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(26.25);
    big.setBold(true);
    title->setFont(big);
    QPalette titlePal = title->palette();
    // The title overrides the text colour inherited from the dialog.
    titlePal.setColor(QPalette::WindowText, QColor(255, 192, 128));
    title->setPalette(titlePal);

    label(this, "Label2", QStringLiteral("Verze:"), 4200, 1320, 1095, 255, Qt::AlignRight)
        ->setFont(sansSerif(9.75, true));
    // Left empty until Form_Load sets the version.
    lblVersion = label(this, "lblVersion", QString(), 5400, 1320, 1095, 255);
    lblVersion->setFont(sansSerif(9.75, true));
    label(this, "Label3", QStringLiteral("Textový editor pro vaše RTF a TXT soubory."), 600, 1800,
          6135, 255);

    picture(this, "Image1", QStringLiteral(":/images/logo.svg"), 480, 2760, 1950, 2565);
    label(this, "Label4", QStringLiteral("Autor:"), 2880, 2880, 975, 255, Qt::AlignRight);
    label(this, "Label8", Maker::author(), 4080, 2880, 2055, 255)->setFont(sansSerif(8.25, true));
    label(this, "Label10", QStringLiteral("Adresa:"), 2880, 3240, 975, 255, Qt::AlignRight);
    label(this, "Label11", Maker::postalAddress(), 4080, 3240, 1695, 615)
        ->setFont(sansSerif(8.25, true));
    label(this, "Label5", QStringLiteral("Země:"), 2880, 3960, 975, 255, Qt::AlignRight);
    label(this, "Label9", Maker::country(), 4080, 3960, 1935, 255)->setFont(sansSerif(8.25, true));
    label(this, "Label6", QStringLiteral("E-mail:"), 2880, 4560, 975, 255, Qt::AlignRight);
    label(this, "Label7", QStringLiteral("WWW:"), 2880, 4920, 975, 255, Qt::AlignRight);

    // The two links: bold, underlined, in the button-face colour, with the hand pointer.
    QFont link = sansSerif(8.25, true);
    link.setUnderline(true);
    Label12 = label(this, "Label12", Maker::supportEmail(), 4080, 4560, 2175, 255);
    // The web address is longer than the designed width allows.
    Label13 = label(this, "Label13", Maker::webAddress(), 4080, 4920, 2655, 255);
    // Both links get the same font, colour, pointer and event filter.
    for (QLabel *l : {Label12, Label13}) {
        l->setFont(link);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, OleColor::toColor(OleColor::ButtonFace));
        l->setPalette(lp);
        l->setCursor(handCursor());
        // The filter routes the label's mouse events through this dialog's eventFilter.
        l->installEventFilter(this);
    }
    // imgHand is created but stays hidden.
    picture(this, "imgHand", QStringLiteral(":/images/hand.svg"), 6240, 4320, 480, 480)->hide();

    // Short enough to end before the close button, which stands over the label's right part.
    label(this, "Label14", QStringLiteral("Všechna práva vyhrazena."), 600, 5640, 6015, 255);
    label(this, "Label15", Maker::legalNotice(), 480, 6000, 2175, 255);
    picture(this, "Image3", QStringLiteral(":/images/banner.svg"), 3000, 6000, 1095, 240);

    cbClose = new SpringButton(QStringLiteral("&Zavřít"), this);
    cbClose->setObjectName(QStringLiteral("cbClose"));
    cbClose->setGeometry(twipsRect(4920, 5760, 1815, 495));
    // The button's command signal closes the dialog through cbClose_Click.
    connect(cbClose, &SpringButton::command, this, &frmAbout::cbClose_Click);

    // Runs last, once lblVersion exists.
    Form_Load();
}

void frmAbout::Form_Load()
{
    lblVersion->setText(Maker::version());
}

QCursor frmAbout::handCursor()
{
    // The fingertip of the 32 x 32 picture is the hot spot.
    static const QPixmap hand = QIcon(QStringLiteral(":/images/hand.svg")).pixmap(QSize(32, 32));
    // The pixmap is built on the first call only and then shared by both link labels.
    return QCursor(hand, 11, 1);
}

void frmAbout::Label12_Click()
{
    // The subject carries the shown version: if lblVersion reads 1.0, the subject ends in "v1.0".
    PlatformServices::shell().open(QStringLiteral("mailto:") + Maker::supportEmail() +
                                   QStringLiteral("?subject=Pelvano Text v") + lblVersion->text());
}

void frmAbout::Label13_Click()
{
    PlatformServices::shell().open(Maker::webAddress());
}

void frmAbout::cbClose_Click()
{
    // Closing hides the modal dialog, which ends the caller's exec().
    close();
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // A link's click: the left button released over the link it went down on.
    if (event->type() == QEvent::MouseButtonRelease && (watched == Label12 || watched == Label13)) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *lbl = static_cast<QLabel *>(watched);
        // The position is in the label's own coordinates, so a press dragged off the link before
        // release does nothing.
        if (me->button() == Qt::LeftButton && lbl->rect().contains(me->position().toPoint())) {
            if (lbl == Label12)
                Label12_Click();
            else
                Label13_Click();
            // Returning true consumes the release, so the label does not process it further.
            return true;
        }
    }
    // All other events, and other objects' events, take the usual path.
    return QDialog::eventFilter(watched, event);
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    // The base class paints the background first, so the frames are drawn over it.
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is one pixel wide with no fill, so the labels inside stay visible; each rectangle is
    // shrunk by half a pixel so the antialiased line falls on pixel centres, with 10-pixel corner
    // radii.
    p.setPen(QPen(OleColor::toColor(OleColor::WindowBackground), 1));
    p.setBrush(Qt::NoBrush);
    // Rounded corners as the designed shapes have them.
    for (const QRect &r : {Shape1, Shape2})
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
