/*
 * Builds the options dialog in code: two pages share one rectangle and are switched by a pair of
 * checkable buttons, and Form_Load then fills the controls from the frame's format toolbar and the
 * active document. Each colour button and each part of the preview keeps its OleColor value in an
 * "oleColor" property beside its palette, so buttonColor reads back exactly what setButtonColor
 * stored. chooseColor borrows the frame's common dialog. Nothing reaches the settings file until
 * cOK_Click writes every value; cOld_Click only resets the controls. With a null frame the toolbar
 * values are skipped and colour picking does nothing.
 */
#include "app/frmOptions.h"
#include "widgets/DialogLook.h"

#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "platform/CommonDialog.h"
#include "platform/FontNames.h"
#include "platform/OleColor.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/richtext/RichTextBox.h"
#include "widgets/FileLists.h"
#include "widgets/SpringButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Settings section for the look of new documents, used for all five keys cOK_Click writes besides
// Intro and FilePattern.
const QString Editor = QStringLiteral("Editor");

using DialogLook::place;

// Labels wrap and sit at the top left, so a caption longer than its box, such as the two-line
// Label2, breaks inside the box instead of being cut off.
QLabel *label(QWidget *parent, const char *name, const QString &text, int l, int t, int w, int h)
{
    auto *lbl = place(new QLabel(text, parent), name, l, t, w, h);
    lbl->setWordWrap(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return lbl;
}

// A frame whose caption may be empty.
QGroupBox *frame(QWidget *parent, const char *name, const QString &caption, int l, int t, int w,
                 int h)
{
    return place(new QGroupBox(caption, parent), name, l, t, w, h);
}

// Editable with NoInsert: the user may type a value that is not in the list, such as a size of 13,
// and currentText returns it, yet pressing Enter never adds it to the list.
QComboBox *comboBox(QWidget *parent, const char *name, int l, int t, int w, int h)
{
    auto *box = place(new QComboBox(parent), name, l, t, w, h);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// The number at the start of a text, as a classic Val reads it ("12 pt" is 12,
// a text without a number 0).
double leadingNumber(const QString &text)
{
    // Optional spaces and sign, then digits with an optional fraction, or a fraction alone. "
    // 10.5pt" matches " 10.5" and gives 10.5; "pt" does not match and gives 0; "-3" gives -3.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// Booleans go to the settings file as "1" or "0"; frmSplash reads Intro back as a number and skips
// the splash on any value but 0.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// All controls are created first and Form_Load runs last, so the designed defaults set here are
// only the starting point that Form_Load overwrites.
frmOptions::frmOptions(frmMDI *frame_) : QDialog(frame_), m_frame(frame_)
{
    DialogLook::setUp(this, "frmOptions", QStringLiteral(" Možnosti..."), 6030, 4755);

    // The two page buttons: graphical option buttons that look like push buttons.
    auto *pages = new QButtonGroup(this);
    const char *optNames[] = {"obOpt0", "obOpt1"};
    const QString optTexts[] = {QStringLiteral("&Dokument"), QStringLiteral("&Jiné")};
    const QString optTips[] = {QStringLiteral("Dokument"), QStringLiteral("Jiné")};
    // The two buttons sit 1560 apart (left edges 240 and 1800); their group ids 0 and 1 are the
    // page index obOpt_Click receives.
    for (int i = 0; i < 2; ++i) {
        obOpt[i] =
            place(new QPushButton(optTexts[i], this), optNames[i], 240 + i * 1560, 240, 1455, 375);
        obOpt[i]->setCheckable(true);
        obOpt[i]->setToolTip(optTips[i]);
        pages->addButton(obOpt[i], i);
    }
    // Page 0 starts checked to match fDoc being the visible page and fOther being hidden below.
    obOpt[0]->setChecked(true);
    connect(pages, &QButtonGroup::idClicked, this, &frmOptions::obOpt_Click);

    // Page "Dokument".
    fDoc = frame(this, "fDoc", QString(), 240, 720, 5535, 3015);
    QLabel *fontLabel = label(fDoc, "Label4", QStringLiteral("Název písma:"), 360, 400, 1095, 255);
    cboDfname = comboBox(fDoc, "cboDfname", 1560, 360, 1935, 315);
    // Each box is named by the label before it (screen readers read the label).
    fontLabel->setBuddy(cboDfname);
    cboDfname->setEditText(QStringLiteral("Arial"));
    // Wider than designed, up to the box, so that the text shows whole.
    QLabel *sizeLabel =
        label(fDoc, "Label5", QStringLiteral("Velikost písma:"), 360, 885, 1200, 255);
    cboDfsize = comboBox(fDoc, "cboDfsize", 1560, 840, 975, 315);
    sizeLabel->setBuddy(cboDfsize);
    cboDfsize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                         "36", "48", "72"});
    cboDfsize->setEditText(QStringLiteral("8"));
    // The text colour row is there but not offered.
    Label6 = label(fDoc, "Label6", QStringLiteral("Barva písma:"), 360, 1400, 1095, 255);
    Label6->hide();
    cmdDfcolor = place(new QPushButton(fDoc), "cmdDfcolor", 1560, 1320, 855, 375);
    // The colour buttons show only their colour.
    cmdDfcolor->setAccessibleName(QStringLiteral("Barva písma"));
    cmdDfcolor->setToolTip(QStringLiteral("Barva písma"));
    cmdDfcolor->hide();
    label(fDoc, "Label7", QStringLiteral("Barva pozadí:"), 360, 1880, 1215, 255);
    cmdDdocbg = place(new QPushButton(fDoc), "cmdDdocbg", 1560, 1800, 855, 375);
    cmdDdocbg->setAccessibleName(QStringLiteral("Barva pozadí"));
    cmdDdocbg->setToolTip(QStringLiteral("Barva pozadí"));
    chbRuler = place(new QCheckBox(QStringLiteral("Zobrazovat pravítko"), fDoc), "chbRuler", 360,
                     2400, 2535, 255);
    chbRuler->setChecked(true);
    // The preview has two layers: picDview fills its background (autoFillBackground) and shows the
    // background colour, and lblDview covers it whole and shows the text colour, font and size.
    Frame2 = frame(fDoc, "Frame2", QStringLiteral("Náhled"), 3120, 960, 2175, 1815);
    picDview = place(new QWidget(Frame2), "picDview", 120, 240, 1935, 1455);
    picDview->setAutoFillBackground(true);
    lblDview = place(new QLabel(QStringLiteral("Text"), picDview), "lblDview", 0, 0, 1935, 1455);
    lblDview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDview->setWordWrap(true);
    QFont preview(QStringLiteral("Arial"));
    preview.setPointSizeF(8.25);
    lblDview->setFont(preview);
    // Buttons and preview start from the system colours; Form_Load replaces them where the toolbar
    // or an active document has a colour.
    setButtonColor(cmdDfcolor, OleColor::ButtonText);
    setButtonColor(cmdDdocbg, OleColor::WindowBackground);
    setPreviewFore(OleColor::ButtonText);
    setPreviewBack(OleColor::WindowBackground);

    // Page "Jiné".
    fOther = frame(this, "fOther", QString(), 240, 720, 5535, 3015);
    // One pixel taller than designed: its two lines need it.
    QLabel *suffixLabel =
        label(fOther, "Label2", QStringLiteral("Výběr přípony pro soubory v souborovém panelu:"),
              360, 405, 2415, 405);
    cboSuffix = comboBox(fOther, "cboSuffix", 3240, 360, 1215, 315);
    suffixLabel->setBuddy(cboSuffix);
    cboSuffix->addItems({"*.rtf;*.txt", "*.rtf", "*.txt", "*.*"});
    cboSuffix->setEditText(QStringLiteral("*.*"));
    chbIntro = place(new QCheckBox(QStringLiteral("Přeskočit zaváděcí okno"), fOther), "chbIntro",
                     360, 960, 3375, 255);
    cOld = place(new SpringButton(QStringLiteral("Vše jako po instalaci programu"), fOther), "cOld",
                 840, 2280, 3615, 375);
    // Both pages occupy the same rectangle at 240, 720, so only one may be visible.
    fOther->hide();

    cOK = place(new SpringButton(QStringLiteral("&Použít"), this), "cOK", 1920, 3960, 1695, 495);
    cbCancel =
        place(new SpringButton(QStringLiteral("&Zrušit"), this), "cbCancel", 3960, 3960, 1575, 495);

    // Choosing an item changes the preview; typing into the boxes does not.
    connect(cboDfname, &QComboBox::activated, this, &frmOptions::cboDfname_Click);
    connect(cboDfsize, &QComboBox::activated, this, &frmOptions::cboDfsize_Click);
    connect(cmdDfcolor, &QPushButton::clicked, this, &frmOptions::cmdDfcolor_Click);
    connect(cmdDdocbg, &QPushButton::clicked, this, &frmOptions::cmdDdocbg_Click);
    connect(cOK, &SpringButton::command, this, &frmOptions::cOK_Click);
    connect(cOld, &SpringButton::command, this, &frmOptions::cOld_Click);
    connect(cbCancel, &SpringButton::command, this, &frmOptions::cbCancel_Click);

    Form_Load();
}

void frmOptions::Form_Load()
{
    // Screen fonts, sorted, the first selected; then the format toolbar's font.
    cboDfname->clear();
    // Selecting index 0 already replaces the designed "Arial"; with a frame the toolbar's font
    // text then wins, even when it names no listed font, since the box is editable.
    cboDfname->addItems(FontNames::all());
    cboDfname->setCurrentIndex(0);
    if (m_frame)
        cboDfname->setEditText(m_frame->cboFFont()->currentText());
    if (m_frame)
        cboDfsize->setEditText(m_frame->cboFSize()->currentText());

    // The format toolbar's current text colour.
    if (m_frame && m_frame->picFColor()) {
        // The property is invalid when the toolbar's colour box was never given one, and then the
        // designed ButtonText stays.
        const QVariant c = m_frame->picFColor()->property("oleColor");
        if (c.isValid()) {
            setButtonColor(cmdDfcolor, c.toInt());
            setPreviewFore(c.toInt());
        }
    }
    // The background of the active document's text.
    if (frmDoc *doc = FileCommands::activeDocument()) {
        // Without an active document the background stays WindowBackground.
        setButtonColor(cmdDdocbg, doc->rtbText()->BackColor());
        setPreviewBack(doc->rtbText()->BackColor());
    }
}

// A button never passed to setButtonColor has no property and yields 0.
qint32 frmOptions::buttonColor(const QPushButton *button)
{
    return button->property("oleColor").toInt();
}

void frmOptions::setButtonColor(QPushButton *button, qint32 color)
{
    // The property holds the value that cOK_Click and chooseColor read; the palette only makes it
    // visible.
    button->setProperty("oleColor", color);
    // The button's face shows the colour.
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, OleColor::toColor(color));
    button->setPalette(pal);
    // Repaints the face now rather than waiting for the next paint.
    button->update();
}

void frmOptions::setPreviewBack(qint32 color)
{
    // Only the palette change is visible; the Window colour shows because picDview fills its
    // background.
    picDview->setProperty("oleColor", color);
    QPalette pal = picDview->palette();
    pal.setColor(QPalette::Window, OleColor::toColor(color));
    picDview->setPalette(pal);
}

void frmOptions::setPreviewFore(qint32 color)
{
    lblDview->setProperty("oleColor", color);
    QPalette pal = lblDview->palette();
    pal.setColor(QPalette::WindowText, OleColor::toColor(color));
    lblDview->setPalette(pal);
}

// Hides both pages and shows the one chosen; index 1 shows fOther, index 0 shows fDoc. The
// matching button is rechecked so the buttons follow the page when this is called directly.
void frmOptions::obOpt_Click(int index)
{
    fDoc->hide();
    fOther->hide();
    if (index == 0)
        fDoc->show();
    else if (index == 1)
        fOther->show();
    obOpt[index == 1 ? 1 : 0]->setChecked(true);
}

// Runs only when an item is chosen, so a typed name reaches the preview only when it is chosen
// from the list.
void frmOptions::cboDfname_Click()
{
    QFont f = lblDview->font();
    f.setFamily(cboDfname->currentText());
    lblDview->setFont(f);
}

void frmOptions::cboDfsize_Click()
{
    // "12 pt" gives 12 and changes the preview; "abc" gives 0 and "-3" gives -3, and both return
    // here, leaving the preview's size as it was.
    const double size = leadingNumber(cboDfsize->currentText());
    if (size <= 0)
        return;
    QFont f = lblDview->font();
    f.setPointSizeF(size);
    lblDview->setFont(f);
}

bool frmOptions::chooseColor(QPushButton *button)
{
    // With no frame there is no common dialog; the button keeps its colour and the caller's
    // preview is not touched.
    if (!m_frame)
        return false;
    CommonDialog &dlg = m_frame->cDialog();
    dlg.DialogTitle = QStringLiteral("Barva");
    // The dialog opens at the button's current colour, so confirming without a change stores the
    // same value.
    dlg.Color = buttonColor(button);
    dlg.CancelError = true;
    // A cancelled dialog leaves everything as it was.
    if (!dlg.ShowColor())
        return false;
    setButtonColor(button, dlg.Color);
    return true;
}

void frmOptions::cmdDfcolor_Click()
{
    // The preview follows only after a colour was actually picked.
    if (chooseColor(cmdDfcolor))
        setPreviewFore(buttonColor(cmdDfcolor));
}

void frmOptions::cmdDdocbg_Click()
{
    if (chooseColor(cmdDdocbg))
        setPreviewBack(buttonColor(cmdDdocbg));
}

// Writes every value and leaves the dialog open; the size is stored as typed, so "12 pt" is
// written as "12 pt". FontColor is written too, although its row is hidden, from the colour
// Form_Load took from the toolbar.
void frmOptions::cOK_Click()
{
    const IniFile ini = Settings::file();
    ini.write(Editor, QStringLiteral("FontName"), cboDfname->currentText());
    ini.write(Editor, QStringLiteral("FontSize"), cboDfsize->currentText());
    ini.write(Editor, QStringLiteral("FontColor"), QString::number(buttonColor(cmdDfcolor)));
    ini.write(Editor, QStringLiteral("BGcolor"), QString::number(buttonColor(cmdDdocbg)));
    ini.write(Editor, QStringLiteral("Ruler"), flag(chbRuler->isChecked()));
    ini.write(QStringLiteral("Main"), QStringLiteral("Intro"), flag(chbIntro->isChecked()));

    // The file panel lists the chosen files at once.
    const QString pattern = cboSuffix->currentText();
    // An empty pattern writes nothing under Application and leaves the file panel's list as it
    // was; the other values are still written above.
    if (!pattern.isEmpty()) {
        ini.write(QStringLiteral("Application"), QStringLiteral("FilePattern"), pattern);
        if (m_frame && m_frame->File1())
            m_frame->File1()->setPattern(pattern);
    }
}

void frmOptions::cOld_Click()
{
    // The values of a fresh installation; nothing is written until "Použít".
    cboSuffix->setEditText(QStringLiteral("*.*"));
    chbIntro->setChecked(false);
    cboDfname->setEditText(QStringLiteral("Arial"));
    cboDfsize->setEditText(QStringLiteral("8"));
    setButtonColor(cmdDfcolor, OleColor::ButtonText);
    setButtonColor(cmdDdocbg, OleColor::WindowBackground);
    chbRuler->setChecked(true);
    setPreviewBack(OleColor::WindowBackground);
    setPreviewFore(OleColor::ButtonText);
    // setEditText does not emit activated, so the preview's font is reset here directly rather
    // than through cboDfname_Click and cboDfsize_Click.
    QFont f = lblDview->font();
    f.setFamily(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    lblDview->setFont(f);
}

void frmOptions::cbCancel_Click()
{
    // Closes without writing; values already written by "Použít" stay in the settings file.
    close();
}
