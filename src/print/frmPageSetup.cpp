/*
 * A modal dialog that edits the four print margins, in inches. The constructor places the widgets
 * in twips through DialogLook, connects the three buttons and fills the combo boxes from
 * printSettings. Apply parses each entry back into the settings, Print only sets PrintRequested
 * for the caller to read after exec, and Cancel just closes. Margins snap to 0.05-inch steps from
 * 0 to 4.
 */
#include "print/frmPageSetup.h"
#include "widgets/DialogLook.h"

#include "host/MainState.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"
#include "widgets/SpringButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <cmath>

namespace {

using DialogLook::place;

QLabel *label(QWidget *parent, const char *name, const QString &text, int l, int t, int w, int h)
{
    auto *lbl = place(new QLabel(text, parent), name, l, t, w, h);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return lbl;
}

QComboBox *comboBox(QWidget *parent, const char *name, int l, int t)
{
    // Editable so any value can be typed; NoInsert keeps typed text out of the list, and the value
    // is read back through currentText.
    auto *box = place(new QComboBox(parent), name, l, t, 1095, 315);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

frmPageSetup::frmPageSetup(QWidget *parent) : QDialog(parent)
{
    DialogLook::setUp(this, "frmPageSetup", QStringLiteral("Nastavení tisknuté stránky"), 6615,
                      3270);

    Frame1 = place(new QGroupBox(QStringLiteral("Okraje:"), this), "Frame1", 360, 240, 5895, 1695);
    QLabel *leftLabel = label(Frame1, "Label1", QStringLiteral("Levý:"), 480, 480, 735, 255);
    cboLeft = comboBox(Frame1, "cboLeft", 1320, 440);
    leftLabel->setBuddy(cboLeft);
    label(Frame1, "Label5", QStringLiteral("in"), 2440, 480, 255, 255);
    QLabel *rightLabel = label(Frame1, "Label2", QStringLiteral("Pravý:"), 480, 1080, 735, 255);
    cboRight = comboBox(Frame1, "cboRight", 1320, 1040);
    rightLabel->setBuddy(cboRight);
    label(Frame1, "Label6", QStringLiteral("in"), 2440, 1080, 255, 255);
    QLabel *topLabel = label(Frame1, "Label3", QStringLiteral("Horní:"), 3240, 480, 735, 255);
    cboTop = comboBox(Frame1, "cboTop", 4080, 440);
    topLabel->setBuddy(cboTop);
    label(Frame1, "Label7", QStringLiteral("in"), 5200, 480, 255, 255);
    QLabel *bottomLabel = label(Frame1, "Label4", QStringLiteral("Dolní:"), 3240, 1080, 735, 255);
    cboBottom = comboBox(Frame1, "cboBottom", 4080, 1040);
    bottomLabel->setBuddy(cboBottom);
    label(Frame1, "Label8", QStringLiteral("in"), 5200, 1080, 255, 255);
    Label9 = label(this, "Label9", QStringLiteral("1,00 in = 2,54 cm"), 480, 2040, 1695, 255);

    cbUsing =
        place(new SpringButton(QStringLiteral("&Použít"), this), "cbUsing", 360, 2400, 1695, 495);
    cbCancel =
        place(new SpringButton(QStringLiteral("&Zrušit"), this), "cbCancel", 2520, 2400, 1575, 495);
    cbPrint =
        place(new SpringButton(QStringLiteral("&Tisk..."), this), "cbPrint", 4560, 2400, 1695, 495);
    connect(cbUsing, &SpringButton::command, this, &frmPageSetup::cbUsing_Click);
    connect(cbCancel, &SpringButton::command, this, &frmPageSetup::cbCancel_Click);
    connect(cbPrint, &SpringButton::command, this, &frmPageSetup::cbPrint_Click);

    Form_Load();
}

int frmPageSetup::entryIndex(double margin)
{
    // NaN or infinity maps to entry 0.
    if (!std::isfinite(margin))
        return 0;
    // nearbyint rounds half to even in the default rounding mode.
    return int(std::clamp(std::nearbyint(margin / 0.05), 0.0, 80.0));
}

double frmPageSetup::marginFromText(const QString &text, double old)
{
    bool ok = false;
    // Tries the user's locale first, matching the entries' own format, then the C locale, so a
    // point as well as the locale's decimal separator is accepted.
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Unparsable or non-finite text keeps the margin that was set.
    if (!ok || !std::isfinite(value))
        return old;
    // The step index back to inches, e.g. 21 / 20 = 1.05.
    return entryIndex(value) / 20.0;
}

void frmPageSetup::Form_Load()
{
    PrintSettings &m = printSettings();
    // Cleared on every opening, so a print request from an earlier session does not carry over to
    // a later exec.
    m.PrintRequested = false;
    // 0 to 4 by 0.05 as a counting loop: the last value is just under 4, shown as 4,00.
    QStringList entries;
    for (double v = 0; v <= 4; v += 0.05)
        entries << QLocale().toString(v, 'f', 2);
    const std::pair<QComboBox *, double> boxes[] = {
        {cboLeft, m.MarginLeft},
        {cboRight, m.MarginRight},
        {cboTop, m.MarginTop},
        {cboBottom, m.MarginBottom},
    };
    for (const auto &[box, margin] : boxes) {
        box->clear();
        box->addItems(entries);
        // min keeps the index inside the list even if the float loop produced fewer than 81
        // entries.
        const int index = std::min<int>(entryIndex(margin), int(entries.size()) - 1);
        box->setCurrentIndex(index);
        // Sets the edit field too, so it shows the same formatted text as the chosen entry.
        box->setEditText(entries.at(index));
    }
}

void frmPageSetup::cbUsing_Click()
{
    PrintSettings &m = printSettings();
    m.MarginLeft = marginFromText(cboLeft->currentText(), m.MarginLeft);
    m.MarginRight = marginFromText(cboRight->currentText(), m.MarginRight);
    m.MarginTop = marginFromText(cboTop->currentText(), m.MarginTop);
    m.MarginBottom = marginFromText(cboBottom->currentText(), m.MarginBottom);
    close();
}

void frmPageSetup::cbCancel_Click()
{
    close();
}

void frmPageSetup::cbPrint_Click()
{
    // Callers check this flag after exec returns and only then start printing.
    printSettings().PrintRequested = true;
    close();
}
