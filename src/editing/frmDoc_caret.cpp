/*
 * Updates the window's status bar, ruler markers, edit commands and format toolbar from the box
 * each time the selection changes. rtbText_SelChange always reports the caret's line, column and
 * selection length and places the ruler markers. Only while trapUndo is on does it go on to enable
 * the commands and press the format buttons. What the clipboard offers is cached in clipboardOffer
 * and reset by the clipboard's dataChanged signal.
 */
#include "app/StatusBar.h"
#include "app/frmMDI.h"
#include "document/frmDoc.h"
#include "editing/FormatToolbar.h"
#include "editing/Ruler.h"
#include "platform/richtext/RichTextBox.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <optional>

// The caret report: whenever the caret or the selection moves, the status bar, the
// ruler's markers, the edit commands and the format toolbar follow the selection.

namespace {

// What the clipboard offers, read again only after the clipboard has changed: the
// report runs on every keystroke, and reading another program's clipboard is a round
// trip to it.
struct ClipboardOffer
{
    bool known = false;
    bool text = false;
    bool rtf = false;
};

ClipboardOffer &clipboardOffer()
{
    // Both statics live as long as the program; the QPointer turns null if the clipboard object is
    // destroyed, and that forces a new connection on the next call.
    static ClipboardOffer offer;
    static QPointer<QClipboard> watched;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Only the first call for a given clipboard object connects, and the clipboard is the
    // connection's context, so the connection ends with that clipboard.
    if (watched != clipboard) {
        watched = clipboard;
        offer.known = false;
        if (clipboard)
            QObject::connect(clipboard, &QClipboard::dataChanged, clipboard,
                             [] { clipboardOffer().known = false; });
    }
    if (!offer.known && clipboard) {
        const QMimeData *mime = clipboard->mimeData();
        // Paste needs non-empty text, not just some MIME data.
        offer.text = mime && !clipboard->text().isEmpty();
        offer.rtf = false;
        // Paste special counts as offered when any one of these RTF types carries data.
        for (const char *type : {"text/rtf", "application/rtf", "text/richtext"})
            if (mime && !mime->data(QLatin1String(type)).isEmpty())
                offer.rtf = true;
        offer.known = true;
    }
    return offer;
}

// A marker whose paragraph value reads as Null (paragraphs with different indents)
// stays where it is.
void placeMarkers(Ruler *ruler, const RichTextBox *box)
{
    if (!ruler)
        return;
    // Each marker starts from its current place and moves only when its paragraph value is known;
    // the other-lines marker needs both the indent and the hanging indent.
    int first = ruler->markerLeft(Ruler::FirstLine);
    int other = ruler->markerLeft(Ruler::OtherLines);
    int right = ruler->markerLeft(Ruler::RightIndent);
    const std::optional<int> indent = box->SelIndent();
    const std::optional<int> hanging = box->SelHangingIndent();
    const std::optional<int> rightIndent = box->SelRightIndent();
    if (indent)
        first = *indent;
    if (indent && hanging)
        other = *indent + *hanging;
    // The right indent is measured back from the ruler's scale width, so the marker stands at that
    // width less the indent and 100.
    if (rightIndent)
        right = ruler->scaleWidth() - *rightIndent - 100;
    ruler->setMarkers(first, other, right);
}

void enable(QAction *action, bool on)
{
    if (action)
        action->setEnabled(on);
}

void press(frmMDI *frame, const char *key, std::optional<bool> on)
{
    // A value read as Null, as for a mixed selection, shows the button released; a button the
    // frame lacks is skipped.
    if (QAction *button = frame->formatButton(QLatin1String(key)))
        button->setChecked(on.value_or(false));
}

std::optional<bool> alignmentIs(std::optional<int> alignment, int value)
{
    // An unknown alignment stays unknown, so press shows all three alignment buttons released.
    if (!alignment)
        return std::nullopt;
    return *alignment == value;
}

} // namespace

void frmDoc::rtbText_SelChange()
{
    const RichTextBox *box = rtbText;
    frmMDI *frame = frmMDI::instance();
    if (frame) {
        StatusBar *sb = frame->sbBar();
        // Panel 2 shows the caret's line and column, both counted from one, and the selection
        // length; panel 3 shows the total line count.
        sb->setPanelText(2, QStringLiteral(" Řádek: %1 / Znak: %2 / Výběr: %3 ")
                                .arg(QString::number(GetCurrentLine(box)),
                                     QString::number(GetColumnIndex(box)),
                                     QString::number(box->SelLength())));
        sb->setPanelText(3, QStringLiteral(" %1 řádků").arg(GetTotalLines(box)));
    }
    placeMarkers(picRuler, box);

    // While undo or redo edits the text, or the window is loading, only the caret's
    // position is reported.
    if (!trapUndo)
        return;

    QAction *cut = menuItem(QStringLiteral("mEcut"));
    QAction *copy = menuItem(QStringLiteral("mEcopy"));
    QAction *paste = menuItem(QStringLiteral("mEpaste"));
    // Cut, copy and delete need a selection; paste and paste special follow the cached clipboard
    // offer; select all needs a box that is not empty.
    const bool hasSelection = box->SelLength() != 0;
    enable(cut, hasSelection);
    enable(copy, hasSelection);
    enable(menuItem(QStringLiteral("mEdelete")), hasSelection);
    const ClipboardOffer &offer = clipboardOffer();
    enable(paste, offer.text);
    enable(menuItem(QStringLiteral("mEpastespecial")), offer.rtf);
    enable(menuItem(QStringLiteral("mEselectall")), !box->IsEmpty());
    // Without a frame there are no toolbar buttons to update.
    if (!frame)
        return;

    frame->followMenuItem(QStringLiteral("cut"), cut);
    frame->followMenuItem(QStringLiteral("copy"), copy);
    frame->followMenuItem(QStringLiteral("paste"), paste);

    press(frame, "bold", box->SelBold());
    press(frame, "italic", box->SelItalic());
    press(frame, "underline", box->SelUnderline());
    press(frame, "bullets", box->SelBullet());
    const std::optional<int> alignment = box->SelAlignment();
    press(frame, "left", alignmentIs(alignment, RichTextBox::AlignLeft));
    press(frame, "center", alignmentIs(alignment, RichTextBox::AlignCenter));
    press(frame, "right", alignmentIs(alignment, RichTextBox::AlignRight));

    // Font size, name and colour are shown only when the whole selection shares one value;
    // otherwise the toolbar keeps what it showed before.
    if (const std::optional<double> size = box->SelFontSize())
        FormatToolbar::showFontSize(frame, *size);
    if (const std::optional<QString> name = box->SelFontName())
        FormatToolbar::showFontName(frame, *name);
    if (const std::optional<qint32> colour = box->SelColor())
        FormatToolbar::setBoxColor(frame->picFColor(), *colour);
}

int frmDoc::GetTotalLines(const RichTextBox *RTF) const
{
    return RTF->GetLineCount();
}

int frmDoc::GetCurrentLine(const RichTextBox *RTF) const
{
    // The line index that GetLineFromChar gives for -1 counts from zero, and the report counts
    // from one.
    return RTF->GetLineFromChar(-1) + 1;
}

int frmDoc::GetColumnIndex(const RichTextBox *RTF) const
{
    // first is the character index where the caret's line starts; with the line starting at 40 and
    // the caret at 43, the column is 4.
    const int first = RTF->GetLineIndex(GetCurrentLine(RTF) - 1);
    return RTF->SelStart() - first + 1;
}
