/*
 * Builds the insert-object dialog and turns its choice into an embedded object. The constructor
 * lays out two sets of controls in the same place: the kind list with the picture size boxes, or
 * the file box with its browse button. showChoice decides which set shows, and it reruns whenever
 * the option buttons, the list, the icon box or the file text change. cbOK_Click packs the
 * controls into a Request kept in m_request and accepts, while cbCancel_Click clears it. The
 * static insert then fills an OlePackage from a file, a template or built-in contents, launches a
 * new object's editor, writes the object at the selection and watches the launched file.
 */
#include "dialogs/frmInsertObject.h"
#include "widgets/AccessibleName.h"
#include "widgets/DialogLook.h"

#include "host/Host.h"
#include "platform/CommonDialog.h"
#include "platform/richtext/ObjectEditor.h"
#include "platform/richtext/OlePackage.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfObject.h"
#include "widgets/SpringButton.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

using DialogLook::place;

namespace {

// Places a label by its rectangle in twips with its text taken literally, then hands it to
// DialogLook::growToText before returning it.
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
              int height)
{
    auto *lbl = place(new QLabel(text, parent), name, left, top, width, height);
    lbl->setTextFormat(Qt::PlainText);
    DialogLook::growToText(lbl);
    return lbl;
}

} // namespace

// m_kinds is filled before any widget exists, so list row n always stands for m_kinds.at(n);
// showChoice and cbOK_Click index m_kinds by the current row.
frmInsertObject::frmInsertObject(QWidget *owner, const QString &templatesFolder)
    : QDialog(owner), m_kinds(EmbeddedFile::newKinds(templatesFolder))
{
    DialogLook::setUp(this, "frmInsertObject", QStringLiteral("Vložit objekt"), 7455, 4575);

    optCreateNew = place(new QRadioButton(QStringLiteral("&Vytvořit nový"), this), "optCreateNew",
                         240, 360, 1800, 255);
    optFromFile = place(new QRadioButton(QStringLiteral("&Ze souboru"), this), "optFromFile", 240,
                        720, 1800, 255);

    // lblKind and lblFile share a position, as do lstKinds and txtFile below; showChoice keeps
    // only one of each pair visible.
    lblKind = label(this, "lblKind", QStringLiteral("Druh objektu:"), 2280, 120, 2955, 255);
    lstKinds = place(new QListWidget(this), "lstKinds", 2280, 360, 3255, 1815);
    AccessibleName::set(lstKinds, QStringLiteral("Druh objektu"));
    for (const EmbeddedFile::Kind &k : std::as_const(m_kinds))
        lstKinds->addItem(k.text);
    // With an empty kind list the current row stays -1, so showChoice hides the size boxes and OK
    // on "Vytvořit nový" does nothing.
    lstKinds->setCurrentRow(0);
    lblWidth = label(this, "lblWidth", QStringLiteral("Šířka (body):"), 2280, 2340, 1335, 255);
    txtWidth = place(new QSpinBox(this), "txtWidth", 3720, 2280, 1095, 315);
    lblHeight = label(this, "lblHeight", QStringLiteral("Výška (body):"), 2280, 2760, 1335, 255);
    txtHeight = place(new QSpinBox(this), "txtHeight", 3720, 2700, 1095, 315);
    // The lower bound of 1 keeps a new picture from having a zero side; the defaults are 320 ×
    // 240.
    for (QSpinBox *box : {txtWidth, txtHeight})
        box->setRange(1, 10000);
    txtWidth->setValue(320);
    txtHeight->setValue(240);
    AccessibleName::set(txtWidth, QStringLiteral("Šířka obrázku v bodech"));
    AccessibleName::set(txtHeight, QStringLiteral("Výška obrázku v bodech"));
    lblWidth->setBuddy(txtWidth);
    lblHeight->setBuddy(txtHeight);

    lblFile = label(this, "lblFile", QStringLiteral("&Soubor:"), 2280, 120, 2955, 255);
    txtFile = place(new QLineEdit(this), "txtFile", 2280, 360, 3255, 315);
    lblFile->setBuddy(txtFile);
    cbBrowse = place(new SpringButton(QStringLiteral("&Procházet..."), this), "cbBrowse", 2280, 780,
                     1455, 375);

    chbIcon = place(new QCheckBox(QStringLiteral("Zobrazit jako &ikonu"), this), "chbIcon", 2280,
                    3180, 3255, 255);
    lblResult = place(new QLabel(this), "lblResult", 240, 3600, 5295, 735);
    lblResult->setTextFormat(Qt::PlainText);
    lblResult->setWordWrap(true);

    cbOK = place(new SpringButton(QStringLiteral("OK"), this), "cbOK", 5880, 360, 1335, 375);
    cbCancel =
        place(new SpringButton(QStringLiteral("Storno"), this), "cbCancel", 5880, 840, 1335, 375);
    cbOK->setDefault(true);

    connect(optCreateNew, &QRadioButton::clicked, this, &frmInsertObject::optCreateNew_Click);
    connect(optFromFile, &QRadioButton::clicked, this, &frmInsertObject::optFromFile_Click);
    connect(lstKinds, &QListWidget::currentRowChanged, this, &frmInsertObject::lstKinds_Click);
    // A double click on a kind acts as OK.
    connect(lstKinds, &QListWidget::itemDoubleClicked, this, &frmInsertObject::cbOK_Click);
    connect(cbBrowse, &SpringButton::command, this, &frmInsertObject::cbBrowse_Click);
    connect(cbOK, &SpringButton::command, this, &frmInsertObject::cbOK_Click);
    connect(cbCancel, &SpringButton::command, this, &frmInsertObject::cbCancel_Click);
    // Both connections rerun showChoice so the explanation in lblResult follows the icon box and
    // the file text.
    connect(chbIcon, &QCheckBox::toggled, this, &frmInsertObject::showChoice);
    connect(txtFile, &QLineEdit::textChanged, this, &frmInsertObject::showChoice);

    // The dialog opens with the choice of a new object.
    optCreateNew->setChecked(true);
    // setChecked does not emit clicked, so the first layout is made by this direct call.
    showChoice();
}

// The size boxes show only for "Vytvořit nový" with a valid row whose kind is a picture; the text
// is one of four, chosen by the option and the icon box.
void frmInsertObject::showChoice()
{
    const bool fromFile = optFromFile->isChecked();
    const int row = lstKinds->currentRow();
    const bool picture = !fromFile && row >= 0 && row < m_kinds.size() && m_kinds.at(row).picture;
    for (QWidget *w : {static_cast<QWidget *>(lblKind), static_cast<QWidget *>(lstKinds)})
        w->setVisible(!fromFile);
    for (QWidget *w : {static_cast<QWidget *>(lblWidth), static_cast<QWidget *>(txtWidth),
                       static_cast<QWidget *>(lblHeight), static_cast<QWidget *>(txtHeight)})
        w->setVisible(picture);
    for (QWidget *w : {static_cast<QWidget *>(lblFile), static_cast<QWidget *>(txtFile),
                       static_cast<QWidget *>(cbBrowse)})
        w->setVisible(fromFile);
    QString text;
    if (fromFile) {
        text = chbIcon->isChecked()
                   ? QStringLiteral("Vloží do dokumentu obsah souboru jako objekt, zobrazený "
                                    "ikonou a názvem souboru.")
                   : QStringLiteral("Vloží do dokumentu obsah souboru jako objekt; obrázek se "
                                    "zobrazí sám, jiný soubor ikonou a názvem.");
    } else {
        text = chbIcon->isChecked()
                   ? QStringLiteral("Vloží do dokumentu nový objekt zvoleného druhu, zobrazený "
                                    "ikonou, a otevře jej k úpravám.")
                   : QStringLiteral("Vloží do dokumentu nový objekt zvoleného druhu a otevře jej "
                                    "k úpravám.");
    }
    lblResult->setText(text);
}

// Keys runForEnter does not take go to QDialog, whose Escape rejects without running
// cbCancel_Click.
void frmInsertObject::keyPressEvent(QKeyEvent *event)
{
    // Enter runs the focused button, else OK; Escape is Storno.
    if (!SpringButton::runForEnter(this, event))
        QDialog::keyPressEvent(event);
}

void frmInsertObject::optCreateNew_Click()
{
    showChoice();
}

void frmInsertObject::optFromFile_Click()
{
    showChoice();
}

void frmInsertObject::lstKinds_Click()
{
    showChoice();
}

// The browse dialog is the host's shared CommonDialog, so each property it reads is set here
// first; without a host nothing happens.
void frmInsertObject::cbBrowse_Click()
{
    Host *host = Host::instance();
    if (!host)
        return;
    CommonDialog &dlg = host->cDialog();
    dlg.DialogTitle = QStringLiteral("Vložit objekt");
    dlg.Filter = QStringLiteral("Všechny soubory (*.*)|*.*");
    dlg.FilterIndex = 1;
    dlg.FileName = txtFile->text();
    dlg.DefaultExt.clear();
    dlg.Flags = CommonDialog::HideReadOnly;
    dlg.CancelError = false;
    // With CancelError false a cancelled dialog only makes ShowOpen return false, and txtFile
    // keeps its text.
    if (dlg.ShowOpen())
        txtFile->setText(dlg.FileName);
}

// Builds the request from the controls; an empty trimmed file name or an invalid row returns
// without closing the dialog.
void frmInsertObject::cbOK_Click()
{
    Request r;
    r.asIcon = chbIcon->isChecked();
    if (optFromFile->isChecked()) {
        r.fromFile = true;
        r.fileName = txtFile->text().trimmed();
        if (r.fileName.isEmpty())
            return; // nothing chosen yet: the dialog stays
    } else {
        const int row = lstKinds->currentRow();
        if (row < 0 || row >= m_kinds.size())
            return;
        r.kind = m_kinds.at(row);
        // The size is taken for any new kind; insert reads it only when the kind is a picture.
        r.pictureSize = QSize(txtWidth->value(), txtHeight->value());
    }
    m_request = r;
    accept();
}

void frmInsertObject::cbCancel_Click()
{
    // Cleared before reject so request() reports nothing chosen.
    m_request.reset();
    reject();
}

// A null box returns no error and does nothing.
std::optional<EmbeddedFile::Error> frmInsertObject::insert(RichTextBox *box, const Request &r)
{
    using namespace EmbeddedFile;
    if (!box)
        return std::nullopt;
    OlePackage package;
    if (r.fromFile) {
        // readFile fills the contents or returns the error that ends the insert.
        if (const std::optional<Error> e = readFile(r.fileName, package.contents))
            return e;
        // The label is the bare file name; the absolute path goes into sourcePath.
        const QFileInfo info(r.fileName);
        package.label = info.fileName();
        package.sourcePath = info.absoluteFilePath();
    } else {
        package.label = r.kind.fileName;
        // A new object's contents come from an empty picture of the chosen size, else the kind's
        // template file, else the kind's own contents.
        if (r.kind.picture) {
            package.contents = emptyPicture(r.pictureSize);
        } else if (!r.kind.templatePath.isEmpty()) {
            if (const std::optional<Error> e = readFile(r.kind.templatePath, package.contents))
                return e;
        } else {
            package.contents = r.kind.contents;
        }
    }
    package.tempPath = package.label;

    // A new object goes to its program at once: first, so that nothing is inserted
    // when it cannot be opened.
    ObjectEditor *editor = ObjectEditor::attach(box);
    QString path;
    if (!r.fromFile) {
        // Only new objects are launched, and launch sets path; for file objects path stays empty.
        if (const std::optional<Error> e = editor->launch(package, path))
            return e;
    }
    // The selection start is read before the RTF replaces the selection, so objectAt checks the
    // place where the object went in.
    const int start = box->SelStart();
    box->SetSelRTF(objectDocument(package, r.asIcon));
    if (!editor->objectAt(start))
        return error(CannotWrite);
    // Only a launched object is watched, with the contents it started from.
    if (!path.isEmpty())
        editor->watch(start, path, package.contents);
    return std::nullopt;
}
