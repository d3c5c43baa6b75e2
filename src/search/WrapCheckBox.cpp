/*
 * Paints the check box by hand so its caption can wrap: the style's indicator is drawn at the
 * left, centred vertically, and the caption fills the rest of the width with word wrap and the
 * mnemonic underline, while hitButton makes the whole widget take the click.
 */
#include "search/WrapCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

WrapCheckBox::WrapCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{}

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    QStyleOptionButton box = opt;
    box.rect = indicator;
    // Only the vertical position changes: a 25-pixel-high box with a 13-pixel indicator puts the
    // indicator at y 6.
    box.rect.moveTop((height() - indicator.height()) / 2);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

    const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
    const QRect textRect = rect().adjusted(indicator.right() + 1 + gap, 0, 0, 0);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
               text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame follows the wrapped caption's bounds, one pixel wider on each side.
        focus.rect =
            p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text())
                .adjusted(-1, 0, 1, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}
