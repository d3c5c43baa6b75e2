#include "editing/Ruler.h"

#include "host/Host.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"
#include "platform/richtext/RichTextBox.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <cmath>

namespace {

// Design places and sizes, in twips.
constexpr int ScaleTop = 30;
constexpr int Label1Width = 12630;
constexpr int MarkerSize = 135;
constexpr int RightMarkerGap = 100;

const char *const markerNames[3] = {"imgLInd", "imgHInd", "imgRInd"};
const char *const markerTips[3] = {"Odsazení prvního řádku", "Odsazení ostatních řádků",
                                   "Pravé odsazení"};
const char *const markerFiles[3] = {":/icons/ruler/lind.svg", ":/icons/ruler/hind.svg",
                                    ":/icons/ruler/rind.svg"};

int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers mods)
{
    int code = 0;
    if (mods & Qt::ShiftModifier)
        code |= 1;
    if (mods & Qt::ControlModifier)
        code |= 2;
    if (mods & Qt::AltModifier)
        code |= 4;
    return code;
}

// The marker's picture drawn at the marker's size on screen: the first-line marker hangs
// from the top of its box, the other two stand on its bottom.
QPixmap markerPixmap(const char *file, int side, bool top)
{
    QSvgRenderer svg{QString::fromLatin1(file)};
    const QSize natural = svg.defaultSize().isValid() ? svg.defaultSize() : QSize(9, 8);
    const int height = qMax(1, qRound(double(side) * natural.height() / natural.width()));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p, QRectF(0, top ? 0 : side - height, side, height));
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

Ruler::Ruler(HostDocument *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("picRuler"));
    setFixedHeight(Twips::toPixels(HeightTwips));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::toColor(OleColor::ButtonFace));
    setPalette(pal);

    const QColor labelBack = OleColor::toColor(OleColor::WindowBackground);
    auto makeLabel = [this, &labelBack](const char *name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setAutoFillBackground(true);
        QPalette lp = label->palette();
        lp.setColor(QPalette::Window, labelBack);
        label->setPalette(lp);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        return label;
    };
    m_label1 = makeLabel("Label1", scaleText1());
    m_label2 = makeLabel("Label2", scaleText2());
    fitScaleFont();

    const int side = Twips::toPixels(MarkerSize);
    for (int m = FirstLine; m <= RightIndent; ++m) {
        auto *img = new QLabel(this);
        img->setObjectName(QLatin1String(markerNames[m]));
        img->setToolTip(QString::fromUtf8(markerTips[m]));
        img->setAccessibleName(QString::fromUtf8(markerTips[m]));
        img->setFixedSize(side, side);
        img->setPixmap(markerPixmap(markerFiles[m], side, m == FirstLine));
        img->installEventFilter(this);
        m_markers[m] = img;
        placeMarker(Marker(m));
        img->raise();
    }
}

QString Ruler::scaleText1()
{
    return QStringLiteral("      |     1     |     2     |     3     |     4     |     "
                          "5     |     6     |     7     |     8     |     9     |    1"
                          "0    |    11    |    12    |    13    |    14    |    15    "
                          "|    16    |    17    |    18    |    19    |    20    |    "
                          "21    |    22");
}

QString Ruler::scaleText2()
{
    return QStringLiteral("    |    23    |    24    |    25    |    26    |    27    |"
                          "    28    |    29    |    30    |    ");
}

// The scale is text: at the design font its 22 steps span 12630 twips, about a centimetre
// each. Our fonts are wider or narrower, so the letter spacing is set to keep that span.
void Ruler::fitScaleFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8);
    const QString text = scaleText1();
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    const int second = Twips::toPixels(Label1Width);
    double spacing = (Twips::toPixelsF(Label1Width) - natural) / text.size();
    // The last step's letters must end before the second label begins, which covers
    // them: the label is as wide as its letters reach, and the spacing a little
    // tighter while they would reach under the second label.
    auto reach = [](const QFont &f, const QString &t) {
        const QFontMetrics fm(f);
        return std::max(fm.horizontalAdvance(t), fm.tightBoundingRect(t).right() + 1);
    };
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    for (int tries = 0; tries < 8 && reach(font, text) > second; ++tries) {
        spacing -= double(reach(font, text) - second) / text.size() + 0.01;
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    const int top = Twips::toPixels(ScaleTop);
    for (QLabel *label : {m_label1, m_label2}) {
        label->setFont(font);
        label->adjustSize();
        label->resize(std::max(label->width(), reach(font, label->text())), label->height());
        // The scale never reaches below the strip.
        if (label->height() > height() - top)
            label->resize(label->width(), height() - top);
    }
    // The first label reaches the second, so no seam shows between them.
    m_label1->resize(std::max(m_label1->width(), second), m_label1->height());
    m_label1->move(0, top);
    m_label2->move(std::max(second, m_label1->geometry().right() + 1), top);
}

int Ruler::scaleWidth() const
{
    return Twips::fromPixels(width());
}

void Ruler::setMarkers(int firstLine, int otherLines, int right)
{
    m_left[FirstLine] = firstLine;
    m_left[OtherLines] = otherLines;
    m_left[RightIndent] = right;
    for (int m = FirstLine; m <= RightIndent; ++m)
        placeMarker(Marker(m));
}

int Ruler::markerLeft(Marker marker) const
{
    return m_left[marker];
}

QLabel *Ruler::markerImage(Marker marker) const
{
    return m_markers[marker];
}

void Ruler::placeMarker(Marker marker)
{
    QLabel *img = m_markers[marker];
    if (!img)
        return;
    // A right indent of 0 puts the right marker 100 twips from the ruler's right edge, less
    // than the marker's width: its picture is drawn that much further left, so that it ends
    // at the edge and shows whole. The drag arithmetic is relative and does not see it.
    const int shift = marker == RightIndent ? MarkerSize - RightMarkerGap : 0;
    img->move(Twips::toPixels(m_left[marker] - shift), Twips::toPixels(m_top[marker]));
}

int Ruler::clampPosition(int twips) const
{
    return qBound(0, twips, qMax(0, scaleWidth()));
}

void Ruler::markerMouseDown(Marker, int, int, double x, double)
{
    RulerGrabX = int(std::lround(x));
    RulerDragging = true;
}

void Ruler::markerMouseMove(Marker marker, int, int, double x, double)
{
    if (!RulerDragging)
        return;
    // The marker follows the mouse, keeping the grabbed point under it.
    m_left[marker] += int(std::lround(x - RulerGrabX));
    placeMarker(marker);
}

void Ruler::markerMouseUp(Marker marker, int, int, double x, double)
{
    RulerDragging = false;
    const int dropped = m_left[marker] + int(std::lround(x - RulerGrabX));
    RichTextBox *rtb = m_doc ? m_doc->rtbText() : nullptr;
    if (!rtb)
        return;
    // The control takes no indent outside the text: a drop beyond either edge writes the
    // edge. The markers stay where they were dropped until the next caret report, which
    // every change of the text runs: so the other markers are read before the first write.
    const int firstLine = clampPosition(m_left[FirstLine]);
    const int otherLines = clampPosition(m_left[OtherLines]);
    switch (marker) {
    case FirstLine: {
        const int first = clampPosition(dropped);
        rtb->SetSelIndent(first);
        rtb->SetSelHangingIndent(otherLines - first);
        break;
    }
    case OtherLines: rtb->SetSelHangingIndent(clampPosition(dropped) - firstLine); break;
    case RightIndent:
        rtb->SetSelRightIndent(clampPosition(scaleWidth() - dropped - RightMarkerGap));
        break;
    }
}

void Ruler::scaleMouseMove()
{
    if (m_doc)
        m_doc->rtbText_SelChange();
}

bool Ruler::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    if (watched == m_label1 || watched == m_label2) {
        if (type == QEvent::MouseMove)
            scaleMouseMove();
        return QWidget::eventFilter(watched, event);
    }
    for (int m = FirstLine; m <= RightIndent; ++m) {
        if (watched != m_markers[m])
            continue;
        auto *me = static_cast<QMouseEvent *>(event);
        const double tpp = Twips::twipsPerPixel();
        const double x = me->position().x() * tpp;
        const double y = me->position().y() * tpp;
        const int shift = shiftCode(me->modifiers());
        if (type == QEvent::MouseButtonPress)
            markerMouseDown(Marker(m), buttonCode(me->button()), shift, x, y);
        else if (type == QEvent::MouseMove)
            markerMouseMove(Marker(m), buttonCode(me->buttons()), shift, x, y);
        else
            markerMouseUp(Marker(m), buttonCode(me->button()), shift, x, y);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
