#include "editing/FormatToolbar.h"

#include "host/Host.h"
#include "platform/OleColor.h"
#include "platform/richtext/RichTextBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLocale>
#include <QMouseEvent>

namespace {

// The active document's text, the control the frame's boxes act on; nullptr without one.
RichTextBox *activeText()
{
    return Host::activeText();
}

void focusBack(RichTextBox *rtb)
{
    rtb->setFocus(Qt::OtherFocusReason);
}

void fontPicked(QComboBox *box)
{
    if (RichTextBox *rtb = activeText()) {
        if (!box->currentText().isEmpty())
            rtb->SetSelFontName(box->currentText());
        focusBack(rtb);
    }
}

void sizePicked(QComboBox *box)
{
    RichTextBox *rtb = activeText();
    if (!rtb)
        return;
    // A text that is not a number sets nothing; the focus still goes back.
    const QString text = box->currentText().trimmed();
    bool ok = false;
    double points = QLocale().toDouble(text, &ok);
    if (!ok)
        points = QLocale::c().toDouble(text, &ok);
    if (ok && points > 0)
        rtb->SetSelFontSize(points);
    focusBack(rtb);
}

// A click on the current-colour box makes the selection black; one on the chosen-colour
// box gives it that colour (the current-colour box follows at the next caret report).
class ColourBoxClicks : public QObject
{
public:
    explicit ColourBoxClicks(Host *frame) : QObject(frame->window()), m_frame(frame) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = watched;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto *box = qobject_cast<QFrame *>(watched);
            const auto *me = static_cast<QMouseEvent *>(event);
            const bool click =
                m_pressed == watched && box && box->rect().contains(me->position().toPoint());
            m_pressed = nullptr;
            if (click)
                clicked(box);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void clicked(QFrame *box)
    {
        RichTextBox *rtb = activeText();
        if (!rtb)
            return;
        if (box == m_frame->picFColor()) {
            rtb->SetSelColor(OleColor::Black);
            FormatToolbar::setBoxColor(box, OleColor::Black);
        } else {
            rtb->SetSelColor(FormatToolbar::boxColor(box));
        }
        focusBack(rtb);
    }

    Host *m_frame;
    QObject *m_pressed = nullptr;
};

} // namespace

void FormatToolbar::connectTo(Host *frame)
{
    QComboBox *font = frame->cboFFont();
    QComboBox *size = frame->cboFSize();
    QObject::connect(font, &QComboBox::activated, font, [font] { fontPicked(font); });
    QObject::connect(size, &QComboBox::activated, size, [size] { sizePicked(size); });
    auto *clicks = new ColourBoxClicks(frame);
    for (QFrame *box : {frame->picFColor(), frame->picOldColor()}) {
        box->installEventFilter(clicks);
        // The toolbar paints its widgets with the button colour; a colour box shows its
        // own colour, kept in the palette's window colour.
        box->setBackgroundRole(QPalette::Window);
    }
}

qint32 FormatToolbar::boxColor(const QFrame *box)
{
    if (!box)
        return OleColor::Black;
    const QVariant v = box->property("oleColor");
    return v.isValid() ? v.value<qint32>()
                       : OleColor::fromColor(box->palette().color(QPalette::Window));
}

void FormatToolbar::setBoxColor(QFrame *box, qint32 color)
{
    // The caret report shows the selection's colour on every keystroke: no repaint when
    // it stays the same.
    if (!box || box->property("oleColor") == QVariant(color))
        return;
    box->setProperty("oleColor", color);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, OleColor::toColor(color));
    box->setPalette(pal);
}

void FormatToolbar::showFontName(const Host *frame, const QString &name)
{
    QComboBox *box = frame ? frame->cboFFont() : nullptr;
    if (!box || name.isEmpty() || box->currentText() == name)
        return;
    const int i = box->findText(name, Qt::MatchFixedString);
    if (i >= 0)
        box->setCurrentIndex(i);
    else if (box->isEditable())
        box->setEditText(name);
}

void FormatToolbar::showFontSize(const Host *frame, double points)
{
    QComboBox *box = frame ? frame->cboFSize() : nullptr;
    const QString text = QLocale().toString(points);
    if (box && box->currentText() != text)
        box->setCurrentText(text);
}
