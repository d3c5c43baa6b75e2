/*
 * Builds the Replace dialog and ties it to the shared search state as Find does. Edits to the
 * search text mark a new search and enable Replace and Replace all together, only while the text
 * is non-empty. Case and direction are written as they change, and every button copies both boxes
 * into the state before it acts. The replacement box is filled from the stored replacement on load
 * and written back on Cancel, so it carries over between openings.
 */
#include "search/frmReplace.h"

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

frmReplace *frmReplace::s_loaded = nullptr;

frmReplace::frmReplace(QWidget *parent) : QDialog(parent)
{
    SearchDialogLook::setUp(this, "frmReplace", QStringLiteral("Nahrazování..."), 6495, 2175);

    Label1 = place(new QLabel(QStringLiteral("&Co hledat:"), this), "Label1", 360, 280, 1095, 255);
    txtFind = place(new QLineEdit(this), "txtFind", 1560, 240, 2655, 285);
    Label1->setBuddy(txtFind);
    Label2 = place(new QLabel(QStringLiteral("Na&hradit s:"), this), "Label2", 360, 760, 1095, 255);
    txtReply = place(new QLineEdit(this), "txtReply", 1560, 720, 2655, 285);
    Label2->setBuddy(txtReply);
    Frame1 = place(new QGroupBox(QStringLiteral("Směr hledání:"), this), "Frame1", 2040, 1200, 2175,
                   615);
    optDirection[0] = place(new QRadioButton(QStringLiteral("Nahor&u"), Frame1), "optDirection0",
                            240, 240, 855, 255);
    optDirection[1] = place(new QRadioButton(QStringLiteral("&Dole"), Frame1), "optDirection1",
                            1200, 240, 855, 255);
    optDirection[1]->setChecked(true);
    chbCase = place(new WrapCheckBox(QStringLiteral("Rozlišovat písmena?"), this), "chbCase", 360,
                    1440, 1455, 375);
    cbReplace = place(new SpringButton(QStringLiteral("Nah&radit"), this, SpringButton::OnPress),
                      "cbReplace", 4560, 240, 1575, 495);
    cbReAll = place(new SpringButton(QStringLiteral("Nahradit &vše"), this, SpringButton::OnPress),
                    "cbReAll", 4560, 840, 1575, 495);
    cbCancel = place(new SpringButton(QStringLiteral("&Zrušit"), this, SpringButton::OnPress),
                     "cbCancel", 4560, 1440, 1575, 495);

    connect(txtFind, &QLineEdit::textChanged, this, &frmReplace::txtFind_Change);
    connect(chbCase, &QCheckBox::toggled, this, &frmReplace::chbCase_Click);
    // Only the button coming on records its index; the one going off also fires toggled and is
    // ignored.
    for (int i = 0; i < 2; ++i)
        connect(optDirection[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optDirection_Click(i);
        });
    connect(cbReplace, &SpringButton::command, this, &frmReplace::cbReplace_MouseDown);
    connect(cbReAll, &SpringButton::command, this, &frmReplace::cbReAll_MouseDown);
    connect(cbCancel, &SpringButton::command, this, &frmReplace::cbCancel_MouseDown);

    // Enter runs the search button unless another button has the focus.
    cbReplace->setDefault(true);

    // Load
    s_loaded = this;
    // Both action buttons start disabled because the search box starts empty.
    cbReplace->setEnabled(false);
    cbReAll->setEnabled(false);
    const int direction = searchState().SearchDirection;
    // Runs after the connections, so checking Up writes 0 back through optDirection_Click; an
    // out-of-range value leaves Down checked.
    if (direction == 0 || direction == 1)
        optDirection[direction]->setChecked(true);
    // The replacement is the only box the constructor restores from the state; the search box
    // starts empty.
    txtReply->setText(searchState().ReplaceText);
}

frmReplace::~frmReplace()
{
    // Only the registered dialog clears the pointer, so an older dialog destroyed late does not
    // hide a newer one.
    if (s_loaded == this)
        s_loaded = nullptr;
}

frmReplace *frmReplace::loaded()
{
    return s_loaded;
}

void frmReplace::Unload()
{
    done(QDialog::Rejected);
}

void frmReplace::keyPressEvent(QKeyEvent *event)
{
    // Enter goes to the focused or default SpringButton, because QDialog's own Enter handling does
    // not drive these check-box-based buttons.
    if (!SpringButton::runForEnter(this, event))
        QDialog::keyPressEvent(event);
}

void frmReplace::txtFind_Change(const QString &text)
{
    searchState().NewSearch = true;
    cbReplace->setEnabled(!text.isEmpty());
    cbReAll->setEnabled(!text.isEmpty());
}

void frmReplace::chbCase_Click(bool checked)
{
    searchState().MatchCase = checked;
}

void frmReplace::optDirection_Click(int index)
{
    searchState().SearchDirection = index;
}

void frmReplace::cbReplace_MouseDown()
{
    // Both texts go into the state just before the command runs; nothing copies them on each edit.
    searchState().FindText = txtFind->text();
    searchState().ReplaceText = txtReply->text();
    SearchCommands::SearchNextForReplace();
}

void frmReplace::cbReAll_MouseDown()
{
    searchState().FindText = txtFind->text();
    searchState().ReplaceText = txtReply->text();
    SearchCommands::ReplaceAll();
}

void frmReplace::cbCancel_MouseDown()
{
    // Case is already written on each toggle; it is written again here with both texts so all
    // three match the boxes when the dialog closes.
    searchState().FindText = txtFind->text();
    searchState().ReplaceText = txtReply->text();
    searchState().MatchCase = chbCase->isChecked();
    Unload();
}
