#include "editing/CaretReport.h"

#include "editing/FormatToolbar.h"
#include "editing/Ruler.h"
#include "editing/SpellCheck.h"
#include "host/Host.h"
#include "platform/Speller.h"
#include "platform/richtext/RichTextBox.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <optional>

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

ClipboardOffer &offerCache()
{
    static ClipboardOffer offer;
    return offer;
}

ClipboardOffer &clipboardOffer()
{
    ClipboardOffer &offer = offerCache();
    static QPointer<QClipboard> watched;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (watched != clipboard) {
        watched = clipboard;
        offer.known = false;
        if (clipboard)
            QObject::connect(clipboard, &QClipboard::dataChanged, clipboard,
                             [] { offerCache().known = false; });
    }
    if (!offer.known && clipboard) {
        const QMimeData *mime = clipboard->mimeData();
        offer.text = mime && !clipboard->text().isEmpty();
        offer.rtf = false;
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
    if (rightIndent)
        right = ruler->scaleWidth() - *rightIndent - 100;
    ruler->setMarkers(first, other, right);
}

void enable(QAction *action, bool on)
{
    if (action)
        action->setEnabled(on);
}

void press(Host *frame, const char *key, std::optional<bool> on)
{
    if (QAction *button = frame->formatButton(QLatin1String(key)))
        button->setChecked(on.value_or(false));
}

std::optional<bool> alignmentIs(std::optional<int> alignment, int value)
{
    if (!alignment)
        return std::nullopt;
    return *alignment == value;
}

} // namespace

CaretReport::CaretReport(const RichTextBox *box, Ruler *ruler, MenuItems items)
    : m_box(box), m_ruler(ruler), m_items(std::move(items))
{
    // A change of the clipboard moves no caret: the paste commands follow it on their
    // own, once the code that changes it has finished (inserting a picture puts the
    // picture there and then the text back).
    if (QClipboard *clipboard = QGuiApplication::clipboard(); clipboard && box)
        QObject::connect(
            clipboard, &QClipboard::dataChanged, box,
            [this] {
                offerCache().known = false;
                followClipboard(Host::instance());
            },
            Qt::QueuedConnection);
}

void CaretReport::followClipboard(Host *frame) const
{
    const auto menuItem = [this](const char *name) {
        return m_items ? m_items(QLatin1String(name)) : nullptr;
    };
    QAction *paste = menuItem("mEpaste");
    const ClipboardOffer &offer = clipboardOffer();
    enable(paste, offer.text);
    enable(menuItem("mEpastespecial"), offer.rtf);
    if (frame && Host::activeText() == m_box)
        frame->followMenuItem(QStringLiteral("paste"), paste);
}

QString CaretReport::caretText(const RichTextBox *box)
{
    return QStringLiteral(" Řádek: %1 / Znak: %2 / Výběr: %3 ")
        .arg(QString::number(GetCurrentLine(box)), QString::number(GetColumnIndex(box)),
             QString::number(box->SelLength()));
}

QString CaretReport::linesText(const RichTextBox *box)
{
    return QStringLiteral(" %1 řádků").arg(GetTotalLines(box));
}

void CaretReport::run(Host *frame, bool full) const
{
    const RichTextBox *box = m_box;
    if (frame) {
        frame->setPanelText(Panel::Caret, caretText(box));
        frame->setPanelText(Panel::Lines, linesText(box));
    }
    placeMarkers(m_ruler, box);
    const auto menuItem = [this](const char *name) {
        return m_items ? m_items(QLatin1String(name)) : nullptr;
    };
    // The language the caret's paragraph is spell checked in; also after undo and redo,
    // which may have put another language back.
    if (QAction *english = menuItem("mTlangen")) {
        const bool on = SpellCheck::languageOf(box->textCursor().block()) == Speller::English;
        english->setChecked(on);
        if (QAction *czech = menuItem("mTlangcs"))
            czech->setChecked(!on);
    }
    if (!full)
        return;

    QAction *cut = menuItem("mEcut");
    QAction *copy = menuItem("mEcopy");
    QAction *paste = menuItem("mEpaste");
    const bool hasSelection = box->SelLength() != 0;
    enable(cut, hasSelection);
    enable(copy, hasSelection);
    enable(menuItem("mEdelete"), hasSelection);
    followClipboard(nullptr);
    enable(menuItem("mEselectall"), !box->IsEmpty());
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

    if (const std::optional<double> size = box->SelFontSize())
        FormatToolbar::showFontSize(frame, *size);
    if (const std::optional<QString> name = box->SelFontName())
        FormatToolbar::showFontName(frame, *name);
    if (const std::optional<qint32> colour = box->SelColor())
        FormatToolbar::setBoxColor(frame->picFColor(), *colour);
}

int CaretReport::GetTotalLines(const RichTextBox *RTF)
{
    // What is laid out so far: a long document is counted to its end while the program
    // waits for input (the box reports LinesCounted), so no key waits for the whole count.
    return RTF->LinesSoFar();
}

int CaretReport::GetCurrentLine(const RichTextBox *RTF)
{
    return RTF->GetLineFromChar(-1) + 1;
}

int CaretReport::GetColumnIndex(const RichTextBox *RTF)
{
    const int first = RTF->GetLineIndex(GetCurrentLine(RTF) - 1);
    return RTF->SelStart() - first + 1;
}
