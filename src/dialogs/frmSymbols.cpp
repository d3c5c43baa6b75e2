/*
 * Builds a character chooser: a grid of checkable buttons, one per code from FirstCode to
 * LastCode, each showing its Windows-1250 character in the document's font. The event filter
 * routes focus changes and double clicks of grid buttons, and left clicks on the large preview, to
 * the optZnak_ handlers and lblView_Click. Focus lights a cell in yellow and puts its character in
 * the preview; a double click or a click on the preview appends the character to lblInsert.
 * cbInsert_Click writes the collected string at the active text's selection and closes. Form_Load
 * runs last in the constructor because it copies the template button's settings and needs
 * lblInsert.
 */
#include "dialogs/frmSymbols.h"
#include "widgets/DialogLook.h"

#include "host/Host.h"
#include "platform/Cp1250.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"
#include "platform/richtext/RichTextBox.h"
#include "widgets/SpringButton.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// A focused cell turns yellow; on losing focus it turns white.
constexpr qint32 FocusBack = OleColor::rgb(255, 255, 0); // &HFFFF, yellow
constexpr qint32 PlainBack = OleColor::rgb(255, 255, 255);

using DialogLook::place;

// Both Window and Button roles are set because a push button paints with Button; the "oleColor"
// property is kept so Form_Load can copy it to each button.
void setBack(QWidget *w, qint32 color)
{
    w->setProperty("oleColor", color);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, OleColor::toColor(color));
    pal.setColor(QPalette::Button, OleColor::toColor(color));
    w->setPalette(pal);
}

void setFamily(QWidget *w, const QString &family)
{
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}

QFont arial(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    return f;
}

// A label that shows its text as it is (no markup, no mnemonic).
QLabel *label(QWidget *parent, const char *name, const QString &text, int l, int t, int w, int h)
{
    auto *lbl = place(new QLabel(parent), name, l, t, w, h);
    lbl->setTextFormat(Qt::PlainText);
    lbl->setText(text);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return lbl;
}

} // namespace

frmSymbols::frmSymbols(QWidget *frame) : QDialog(frame)
{
    DialogLook::setUp(this, "frmSymbols", QStringLiteral("Symboly..."), 8445, 5865);

    Picture1 = place(new QFrame(this), "Picture1", 240, 240, 7935, 4215);
    setBack(Picture1, OleColor::WindowBackground);

    // The template of the grid; the loaded buttons copy its settings.
    m_optZnak[0] = newButton(0);
    // Index 0 is the template; it sits at the grid's origin and is one cell wide.
    m_optZnak[0]->setFont(arial(12));
    m_optZnak[0]->setText(QStringLiteral("!"));
    m_optZnak[0]->setAccessibleName(QStringLiteral("Znak ! (kód 33)"));
    m_optZnak[0]->setToolTip(m_optZnak[0]->accessibleName());
    m_optZnak[0]->setGeometry(0, 0, Twips::toPixels(CellTwips), Twips::toPixels(CellTwips));

    // A 36-point enlargement of the focused character; QLabel has no click signal, so the event
    // filter supplies one.
    lblView = label(this, "lblView", QStringLiteral("!"), 240, 4560, 975, 975);
    lblView->setAlignment(Qt::AlignCenter);
    lblView->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblView->setFont(arial(36));
    lblView->setToolTip(QStringLiteral("Click for select characters"));
    setBack(lblView, OleColor::WindowBackground);
    {
        // Its own text stays dark on the white ground.
        QPalette p = lblView->palette();
        p.setColor(QPalette::WindowText, OleColor::toColor(OleColor::WindowText));
        lblView->setPalette(p);
    }
    lblView->setAccessibleName(QStringLiteral("Zvětšený znak - kliknutím ho přidáte k vybraným"));
    lblView->installEventFilter(this);

    Label1 = label(this, "Label1", QStringLiteral("Vybrané znaky:"), 1440, 4680, 1455, 255);
    lblInsert = label(this, "lblInsert", QString(), 3120, 4680, 5055, 255);
    // Wider than designed, up to the font name, so that the colon shows.
    Label2 = label(this, "Label2", QStringLiteral("Písmo:"), 1440, 5040, 600, 255);
    lblFontName = label(this, "lblFontName", QString(), 2040, 5040, 2295, 255);
    lblFontName->setToolTip(QStringLiteral("Font Name"));

    cbInsert =
        place(new SpringButton(QStringLiteral("&Vložit"), this), "cbInsert", 4560, 5040, 1695, 495);
    cbCancel =
        place(new SpringButton(QStringLiteral("&Zrušit"), this), "cbCancel", 6480, 5040, 1695, 495);
    connect(cbInsert, &SpringButton::command, this, &frmSymbols::cbInsert_Click);
    connect(cbCancel, &SpringButton::command, this, &frmSymbols::cbCancel_Click);

    Form_Load();
}

QChar frmSymbols::character(int code)
{
    // Codes from 128 on follow Windows-1250, the program's code page.
    return Cp1250::toUnicode(static_cast<unsigned char>(code));
}

// A lone '&' would mark a mnemonic in the button text, so it is doubled ("&&") to show the
// ampersand itself.
QString frmSymbols::caption(int code)
{
    const QChar ch = character(code);
    return ch == u'&' ? QStringLiteral("&&") : QString(ch);
}

// Returns null for any index outside 0 to LastCode.
QPushButton *frmSymbols::optZnak(int index) const
{
    if (index < 0 || index > LastCode)
        return nullptr;
    return m_optZnak[size_t(index)];
}

QString frmSymbols::collected() const
{
    return lblInsert->text();
}

// Parent Picture1 and the "index" property together are what the event filter uses to recognize a
// grid button.
QPushButton *frmSymbols::newButton(int index)
{
    auto *b = new QPushButton(Picture1);
    b->setObjectName(QStringLiteral("optZnak"));
    b->setProperty("index", index);
    // Graphical option buttons of one group: the one pressed stays down.
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setFocusPolicy(Qt::StrongFocus);
    setBack(b, OleColor::WindowBackground);
    b->installEventFilter(this);
    return b;
}

// Without an active text lblInsert keeps its own family, and that family goes to the template, the
// preview and the name label.
void frmSymbols::Form_Load()
{
    // The document's default font, not the font at the caret.
    if (const RichTextBox *box = Host::activeText())
        setFamily(lblInsert, box->Font().family());
    const QString family = lblInsert->font().family();
    setFamily(m_optZnak[0], family);
    setFamily(lblView, family);
    lblFontName->setText(family);

    // Eleven rows of 21 cells in code order; code 33 covers the template.
    const int cell = Twips::toPixels(CellTwips);
    QPushButton *tmpl = m_optZnak[0];
    // Row and column come from the code's distance from FirstCode: the code Columns places after
    // FirstCode starts row 1 at column 0. FirstCode lands at (0, 0), over the template.
    for (int code = FirstCode; code <= LastCode; ++code) {
        QPushButton *b = newButton(code);
        b->setFont(tmpl->font());
        b->setPalette(tmpl->palette());
        b->setProperty("oleColor", tmpl->property("oleColor"));
        const int r = (code - FirstCode) / Columns;
        const int k = (code - FirstCode) % Columns;
        b->setGeometry(cell * k, cell * r, cell, cell);
        b->setText(caption(code));
        // The cell shows only its character: screen readers and the tool tip name it.
        const QString name = QStringLiteral("Znak %1 (kód %2)").arg(character(code)).arg(code);
        b->setAccessibleName(name);
        b->setToolTip(name);
        b->setVisible(true);
        m_optZnak[size_t(code)] = b;
    }
}

void frmSymbols::setButtonBack(QPushButton *button, qint32 color)
{
    setBack(button, color);
    // The new palette is repainted at once.
    button->update();
}

void frmSymbols::optZnak_GotFocus(int index)
{
    QPushButton *b = optZnak(index);
    if (!b)
        return;
    setButtonBack(b, FocusBack);
    // The template shows "!" directly; m_viewChar is kept so a click on the preview adds this
    // character.
    m_viewChar = index == 0 ? QStringLiteral("!") : QString(character(index));
    lblView->setText(m_viewChar);
}

void frmSymbols::optZnak_LostFocus(int index)
{
    if (QPushButton *b = optZnak(index))
        setButtonBack(b, PlainBack);
}

// The template adds "!"; any other index adds its character only if its button exists.
void frmSymbols::optZnak_DblClick(int index)
{
    if (index == 0)
        appendCollected(QStringLiteral("!"));
    else if (optZnak(index))
        appendCollected(QString(character(index)));
}

void frmSymbols::lblView_Click()
{
    appendCollected(m_viewChar);
}

// lblInsert's text is the collected string itself; collected() reads it back.
void frmSymbols::appendCollected(const QString &text)
{
    lblInsert->setText(lblInsert->text() + text);
}

// Without an active text nothing is written, and the dialog still closes.
void frmSymbols::cbInsert_Click()
{
    // The characters take the format at the caret, like typed text.
    if (RichTextBox *box = Host::activeText())
        box->SetSelText(collected());
    close();
}

void frmSymbols::cbCancel_Click()
{
    close();
}

// Every branch returns the base class result, so the watched widgets still get their events and a
// clicked cell still toggles.
bool frmSymbols::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblView) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Only a left release inside the label counts, so a press dragged off the preview adds
            // nothing.
            if (me->button() == Qt::LeftButton &&
                lblView->rect().contains(me->position().toPoint()))
                lblView_Click();
        }
        return QDialog::eventFilter(watched, event);
    }
    const QVariant index = watched->property("index");
    if (index.isValid() && watched->parent() == Picture1) {
        switch (event->type()) {
        case QEvent::FocusIn: optZnak_GotFocus(index.toInt()); break;
        case QEvent::FocusOut: optZnak_LostFocus(index.toInt()); break;
        // Only a left double click adds a character.
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                optZnak_DblClick(index.toInt());
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
