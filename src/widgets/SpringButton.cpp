#include "widgets/SpringButton.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

SpringButton::SpringButton(const QString &text, QWidget *parent, Trigger trigger)
    : QCheckBox(text, parent), m_trigger(trigger)
{
    setFocusPolicy(Qt::StrongFocus);
    // A click (mouse or keyboard) that checks the box runs the command in OnClick mode.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_trigger == OnClick)
            emit command();
        setChecked(false);
    });
}

void SpringButton::mousePressEvent(QMouseEvent *event)
{
    QCheckBox::mousePressEvent(event);
    // In OnPress mode any mouse button runs the command.
    if (m_trigger == OnPress && hitButton(event->position().toPoint())) {
        event->accept();
        setChecked(true);
        emit command();
    }
}

void SpringButton::mouseReleaseEvent(QMouseEvent *event)
{
    QCheckBox::mouseReleaseEvent(event);
    // Whatever happened, the button never stays pressed.
    setChecked(false);
}

bool SpringButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

QSize SpringButton::sizeHint() const
{
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.text = text();
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, textSize, this);
}

void SpringButton::paintEvent(QPaintEvent *)
{
    // Drawn as a push button: sunken while the mouse holds it down or while checked.
    QStylePainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.text = text();
    opt.icon = icon();
    opt.iconSize = iconSize();
    if (isDown() || isChecked())
        opt.state |= QStyle::State_Sunken;
    else
        opt.state |= QStyle::State_Raised;
    p.drawControl(QStyle::CE_PushButton, opt);
}
