/*
 * Builds the Find dialog and ties it to the shared search state. Editing the text marks a new
 * search and enables Find only while there is text, and the case box and direction buttons write
 * their setting at once. Find copies the text into the state and runs the next search, and Cancel
 * copies text and case and then closes. s_loaded points at the live dialog from the constructor to
 * the destructor.
 */
#include "search/frmFind.h"

#include "host/MainState.h"
#include "search/SearchCommands.h"
#include "search/SearchDialogLook.h"
#include "widgets/SpringButton.h"

#include "search/WrapCheckBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using SearchDialogLook::place;

frmFind *frmFind::s_loaded = nullptr;

frmFind::frmFind(QWidget *parent) : QDialog(parent)
{
    SearchDialogLook::setUp(this, "frmFind", QStringLiteral("Hledání..."), 6495, 1695);

    Label1 = place(new QLabel(QStringLiteral("&Co hledat:"), this), "Label1", 360, 280, 1095, 255);
    txtFind = place(new QLineEdit(this), "txtFind", 1560, 240, 2655, 285);
    Label1->setBuddy(txtFind);
    chbCase = place(new WrapCheckBox(QStringLiteral("Rozlišovat písmena?"), this), "chbCase", 360,
                    840, 1215, 375);
    Frame1 =
        place(new QGroupBox(QStringLiteral("Směr hledání:"), this), "Frame1", 1800, 720, 2415, 615);
    optDirection[0] = place(new QRadioButton(QStringLiteral("Nahor&u"), Frame1), "optDirection0",
                            240, 240, 855, 255);
    optDirection[1] = place(new QRadioButton(QStringLiteral("&Dole"), Frame1), "optDirection1",
                            1320, 240, 855, 255);
    optDirection[1]->setChecked(true);
    cbFind = place(new SpringButton(QStringLiteral("&Najít"), this, SpringButton::OnPress),
                   "cbFind", 4560, 240, 1575, 495);
    cbCancel = place(new SpringButton(QStringLiteral("&Zrušit"), this, SpringButton::OnPress),
                     "cbCancel", 4560, 840, 1575, 495);

    connect(txtFind, &QLineEdit::textChanged, this, &frmFind::txtFind_Change);
    connect(chbCase, &QCheckBox::toggled, this, &frmFind::chbCase_Click);
    // toggled fires for the button going off as well as for the one coming on; only the one coming
    // on records its index.
    for (int i = 0; i < 2; ++i)
        connect(optDirection[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optDirection_Click(i);
        });
    connect(cbFind, &SpringButton::command, this, &frmFind::cbFind_MouseDown);
    connect(cbCancel, &SpringButton::command, this, &frmFind::cbCancel_MouseDown);

    // Enter runs the search button unless another button has the focus.
    cbFind->setDefault(true);

    // Load
    s_loaded = this;
    // The text box starts empty, so Find starts disabled; the first edit that leaves text enables
    // it.
    cbFind->setEnabled(false);
    const int direction = searchState().SearchDirection;
    // The saved direction is applied after the connections, so checking Up also writes 0 back
    // through optDirection_Click; a value other than 0 or 1 leaves Down checked.
    if (direction == 0 || direction == 1)
        optDirection[direction]->setChecked(true);
}

frmFind::~frmFind()
{
    // Only the registered dialog clears the pointer, so destroying an older dialog after a newer
    // one has loaded keeps the newer one reachable.
    if (s_loaded == this)
        s_loaded = nullptr;
}

frmFind *frmFind::loaded()
{
    return s_loaded;
}

void frmFind::Unload()
{
    done(QDialog::Rejected);
}

void frmFind::keyPressEvent(QKeyEvent *event)
{
    // SpringButton derives from QCheckBox, not from a push button, so Enter is routed here to the
    // focused or default SpringButton; other keys keep QDialog's handling.
    if (!SpringButton::runForEnter(this, event))
        QDialog::keyPressEvent(event);
}

void frmFind::txtFind_Change(const QString &text)
{
    searchState().NewSearch = true;
    cbFind->setEnabled(!text.isEmpty());
}

void frmFind::chbCase_Click(bool checked)
{
    searchState().MatchCase = checked;
}

void frmFind::optDirection_Click(int index)
{
    searchState().SearchDirection = index;
}

void frmFind::cbFind_MouseDown()
{
    searchState().FindText = txtFind->text();
    SearchCommands::SearchNext();
}

void frmFind::cbCancel_MouseDown()
{
    searchState().FindText = txtFind->text();
    searchState().MatchCase = chbCase->isChecked();
    Unload();
}
