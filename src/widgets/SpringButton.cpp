#include "widgets/SpringButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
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

void SpringButton::setDefault(bool on)
{
    m_default = on;
    update();
}

bool SpringButton::runForEnter(QWidget *window, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    SpringButton *button = qobject_cast<SpringButton *>(QApplication::focusWidget());
    if (!button || !window->isAncestorOf(button)) {
        button = nullptr;
        for (SpringButton *b : window->findChildren<SpringButton *>())
            if (b->isDefault())
                button = b;
    }
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->runFromKeyboard();
    return true;
}

void SpringButton::runFromKeyboard()
{
    // The command may close the dialog and destroy the button.
    const QPointer<SpringButton> alive(this);
    emit command();
    if (alive)
        setChecked(false);
}

bool SpringButton::event(QEvent *event)
{
    // The access key: a button that acts on the mouse press runs at once; on an access
    // key that several buttons share, the focus moves as for any button.
    if (event->type() == QEvent::Shortcut && m_trigger == OnPress && isEnabled()) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (!shortcut->isAmbiguous()) {
            runFromKeyboard();
            return true;
        }
    }
    return QCheckBox::event(event);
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
    if (m_default)
        opt.features |= QStyleOptionButton::DefaultButton;
    if (isDown() || isChecked())
        opt.state |= QStyle::State_Sunken;
    else
        opt.state |= QStyle::State_Raised;
    p.drawControl(QStyle::CE_PushButton, opt);
}
