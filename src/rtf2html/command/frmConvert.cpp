/*
 * Builds the frameless, always-on-top wait window that opens without taking focus. It has a
 * highlight-coloured background, the program icon and two centred labels, all placed in twips
 * converted to pixels. paintEvent draws a frame around it.
 */
#include "rtf2html/command/frmConvert.h"

#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>

namespace {

// Converts a rectangle given in twips to pixels and returns the label, so the caller can go on
// setting it up in the same statement.
QLabel *place(QLabel *label, int l, int t, int w, int h)
{
    label->setGeometry(Twips::toPixels(l), Twips::toPixels(t), Twips::toPixels(w),
                       Twips::toPixels(h));
    return label;
}

} // namespace

frmConvert::frmConvert(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmConvert"));
    setWindowTitle(QStringLiteral("Convert RTF to HTML"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::toColor(OleColor::Highlight));
    setPalette(pal);
    // The frame in paintEvent starts 20 twips in and is 5490 by 3310 twips, so it ends just inside
    // the right and bottom edges of this 5520 by 3345 size.
    resize(Twips::toPixels(5520), Twips::toPixels(3345));

    auto *image = place(new QLabel(this), 240, 240, 2850, 2850);
    image->setObjectName(QStringLiteral("Image2"));
    // The icon is rendered at the label's size, so this must come after place has set the
    // geometry.
    image->setPixmap(QIcon(QStringLiteral(":/images/program.svg")).pixmap(image->size()));
    image->setAlignment(Qt::AlignCenter);

    auto *l1 = place(new QLabel(QStringLiteral("Pracuji..."), this), 3120, 720, 2295, 735);
    l1->setObjectName(QStringLiteral("Label1"));
    l1->setAlignment(Qt::AlignCenter);
    QFont f1(QStringLiteral("Arial"));
    f1.setPointSizeF(24);
    l1->setFont(f1);
    QPalette p1 = l1->palette();
    p1.setColor(QPalette::WindowText, OleColor::toColor(OleColor::WindowBackground));
    l1->setPalette(p1);

    auto *l2 =
        place(new QLabel(QStringLiteral("Prosím chvíli počkejte."), this), 3120, 1920, 2295, 495);
    l2->setObjectName(QStringLiteral("Label2"));
    l2->setAlignment(Qt::AlignCenter);
    l2->setWordWrap(true);
    QFont f2(QStringLiteral("MS Sans Serif"));
    f2.setPointSizeF(9.75);
    f2.setBold(true);
    l2->setFont(f2);
    QPalette p2 = l2->palette();
    p2.setColor(QPalette::WindowText, OleColor::toColor(0x00E0E0E0));
    l2->setPalette(p2);
}

void frmConvert::paintEvent(QPaintEvent *)
{
    // Shape1: a dark blue frame around the window.
    QPainter p(this);
    p.setPen(QPen(OleColor::toColor(0x00800000), 2));
    // The pen is 2 pixels wide and centred on the rectangle's outline, so the frame straddles each
    // edge by one pixel.
    p.drawRect(QRectF(Twips::toPixelsF(20), Twips::toPixelsF(20), Twips::toPixelsF(5490) - 2,
                      Twips::toPixelsF(3310) - 2));
}
