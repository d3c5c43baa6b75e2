#include "editing/Formatter.h"

#include "editing/FormatToolbar.h"
#include "editing/Ruler.h"
#include "host/Host.h"
#include "platform/CommonDialog.h"
#include "platform/Speller.h"
#include "platform/richtext/FormattedRun.h"
#include "platform/richtext/RichTextBox.h"

#include <QAction>
#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <functional>

namespace {

// Bullets hang this far (twips) from the first-line marker.
constexpr int BulletHanging = 250;
// Screen fonts, effects, the font must exist.
constexpr int FontDialogFlags = 0x10101;

// A format toolbar toggle button: pressed (Value 1) or released (Value 0).
void setButton(const char *key, bool pressed)
{
    if (const Host *f = Host::instance())
        if (QAction *a = f->formatButton(QLatin1String(key)))
            a->setChecked(pressed);
}

// Replaces the text of every run in [start, end) (document positions) by its converted
// text with the run's own format, so the formatting of each character survives.
// Returns the change in length.
int convertRuns(QTextDocument *doc, int start, int end, const std::function<QString(QString)> &f)
{
    struct Run
    {
        int pos;
        int length;
        QString text;
        QTextCharFormat format;
    };
    QList<Run> runs;
    FormattedRun::walk(doc, start, end,
                       [&](int pos, const QString &text, const QTextCharFormat &format) {
                           const QString converted = f(text);
                           if (converted != text)
                               runs.append({pos, int(text.size()), converted, format});
                       });
    if (runs.isEmpty())
        return 0;
    int delta = 0;
    QTextCursor c(doc);
    c.beginEditBlock();
    // From the end, so the earlier positions stay valid.
    for (auto it = runs.crbegin(); it != runs.crend(); ++it) {
        c.setPosition(it->pos);
        c.setPosition(it->pos + it->length, QTextCursor::KeepAnchor);
        c.insertText(it->text, it->format);
        delta += int(it->text.size()) - it->length;
    }
    c.endEditBlock();
    return delta;
}

} // namespace

void Formatter::TBold()
{
    // A mixed selection turns wholly bold.
    rtbText->SetSelBold(!rtbText->SelBold().value_or(false));
    setButton("bold", rtbText->SelBold().value_or(false));
}

void Formatter::TItalic()
{
    rtbText->SetSelItalic(!rtbText->SelItalic().value_or(false));
    setButton("italic", rtbText->SelItalic().value_or(false));
}

void Formatter::TUnderline()
{
    rtbText->SetSelUnderline(!rtbText->SelUnderline().value_or(false));
    setButton("underline", rtbText->SelUnderline().value_or(false));
}

void Formatter::TextFontColor()
{
    Host *f = Host::instance();
    if (!f)
        return;
    CommonDialog &dlg = f->cDialog();
    dlg.DialogTitle = QStringLiteral("Barva písma");
    dlg.Color = FormatToolbar::boxColor(f->picOldColor());
    dlg.CancelError = true;
    if (!dlg.ShowColor())
        return;
    rtbText->SetSelColor(dlg.Color);
    FormatToolbar::setBoxColor(f->picFColor(), dlg.Color);
    FormatToolbar::setBoxColor(f->picOldColor(), dlg.Color);
}

void Formatter::TBarFormatUn()
{
    setButton("left", false);
    setButton("center", false);
    setButton("right", false);
}

void Formatter::TLeft()
{
    rtbText->SetSelAlignment(RichTextBox::AlignLeft);
    TBarFormatUn();
    setButton("left", true);
}

void Formatter::TCenter()
{
    rtbText->SetSelAlignment(RichTextBox::AlignCenter);
    TBarFormatUn();
    setButton("center", true);
}

void Formatter::TRight()
{
    rtbText->SetSelAlignment(RichTextBox::AlignRight);
    TBarFormatUn();
    setButton("right", true);
}

void Formatter::TBullets()
{
    // The first-line marker as it stands now: the change below runs the caret report.
    const int first = picRuler ? picRuler->markerLeft(Ruler::FirstLine) : 0;
    // Paragraphs partly with and partly without bullets all get one.
    rtbText->SetSelBullet(!rtbText->SelBullet().value_or(false));
    const bool on = rtbText->SelBullet().value_or(false);
    setButton("bullets", on);
    if (on) {
        rtbText->SetSelIndent(first);
        rtbText->SetSelHangingIndent(first + BulletHanging);
    }
}

void Formatter::FontDialog()
{
    Host *f = Host::instance();
    if (!f)
        return;
    // The dialog shows what it kept from its last use, not the selection.
    CommonDialog &dlg = f->cDialog();
    dlg.DialogTitle = QStringLiteral("Písmo");
    dlg.Flags = FontDialogFlags;
    dlg.CancelError = true;
    if (!dlg.ShowFont())
        return;
    rtbText->SetSelBold(dlg.FontBold);
    rtbText->SetSelItalic(dlg.FontItalic);
    rtbText->SetSelFontName(dlg.FontName);
    rtbText->SetSelFontSize(dlg.FontSize);
    rtbText->SetSelStrikeThru(dlg.FontStrikethru);
    rtbText->SetSelUnderline(dlg.FontUnderline);
    rtbText->SetSelColor(dlg.Color);
    FormatToolbar::showFontName(f, dlg.FontName);
    FormatToolbar::showFontSize(f, dlg.FontSize);
    FormatToolbar::setBoxColor(f->picOldColor(), dlg.Color);
    setButton("bold", dlg.FontBold);
    setButton("italic", dlg.FontItalic);
    setButton("underline", dlg.FontUnderline);
}

namespace {

// Case conversion of the selection through the user's locale. The converted characters
// keep their formatting, and the converted text stays selected.
void convertSelection(RichTextBox *rtb, bool upper)
{
    const int start = rtb->SelStart();
    const int length = rtb->SelLength();
    if (length <= 0)
        return;
    const QLocale locale;
    const auto convert = [&locale, upper](const QString &s) {
        return upper ? locale.toUpper(s) : locale.toLower(s);
    };
    const int docStart = rtb->toDocPos(start);
    const int docEnd = rtb->toDocPos(start + length);
    const int delta = convertRuns(rtb->document(), docStart, docEnd, convert);
    rtb->Select(start, length + delta);
}

} // namespace

void Formatter::UpperCase()
{
    convertSelection(rtbText, true);
}

void Formatter::LowerCase()
{
    convertSelection(rtbText, false);
}

std::pair<int, int> Formatter::selectedParagraphs(const RichTextBox *box)
{
    const QTextCursor c = box->textCursor();
    const QTextDocument *doc = box->document();
    const QTextBlock first = doc->findBlock(c.selectionStart());
    QTextBlock last = doc->findBlock(c.selectionEnd());
    // A selection of whole lines ends at the start of the paragraph after them.
    if (last != first && c.selectionEnd() == last.position())
        last = last.previous();
    return {first.position(), last.position() + last.length() - 1};
}

bool Formatter::SetLanguage(int number)
{
    const auto [start, end] = selectedParagraphs(rtbText);
    QTextDocument *doc = rtbText->document();
    const auto has = [number](const QTextCharFormat &f) {
        return f.hasProperty(Speller::LanguageProperty) &&
               f.intProperty(Speller::LanguageProperty) == number;
    };
    bool all = true;
    for (QTextBlock b = doc->findBlock(start); all && b.isValid() && b.position() <= end;
         b = b.next())
        all = has(b.charFormat());
    FormattedRun::walk(doc, start, end, [&](int, const QString &, const QTextCharFormat &f) {
        all = all && has(f);
    });
    QTextCharFormat language;
    language.setProperty(Speller::LanguageProperty, number);
    if (!all) {
        QTextCursor c(doc);
        c.beginEditBlock();
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.mergeCharFormat(language);
        c.mergeBlockCharFormat(language);
        c.endEditBlock();
    }
    // A format picked at the caret for the next typing (bold switched on) takes the
    // language too.
    if (!rtbText->textCursor().hasSelection())
        rtbText->mergeCurrentCharFormat(language);
    return !all;
}
