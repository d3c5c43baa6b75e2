#include "platform/richtext/RichTextBox.h"

#include "platform/KeyCodes.h"
#include "platform/LinkAddress.h"
#include "platform/OleColor.h"
#include "platform/PlatformServices.h"
#include "platform/Shell.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "platform/richtext/BulletIndent.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/TableText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <vector>
#include <climits>
#include <memory>
#include <utility>

namespace {

constexpr char16_t ParagraphSeparator = 0x2029;
constexpr char16_t LineSeparator = 0x2028;

// Clipboard formats for rich text; the first is the one offered, all are accepted.
const char *const RtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// Text as callers give it ("\v" for a line break) to the document's characters.
QString toDocumentText(QString text)
{
    text.replace(QLatin1Char('\v'), QChar(LineSeparator));
    return text;
}

// The document's characters to the control's plain text: CR LF ends a paragraph, "\v" is
// a line break. Done over the string itself: it grows by one character per paragraph end
// and is rewritten from the back, so a document's whole text needs no second copy.
void fromDocumentTextInPlace(QString &text)
{
    const qsizetype n = text.size();
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    std::vector<qsizetype> separators; // paragraph and line ends, in order
    for (qsizetype i = 0; i < n; ++i) {
        if ((in[i] & 0xFFFE) == LineSeparator) [[unlikely]] // U+2028 or U+2029
            separators.push_back(i);
    }
    qsizetype breaks = 0;
    for (const qsizetype at : separators)
        breaks += in[at] == ParagraphSeparator;
    text.resize(n + breaks);
    char16_t *s = reinterpret_cast<char16_t *>(text.data());
    // From the back, each piece between two ends moves by the breaks before it.
    qsizetype end = n;
    for (auto it = separators.rbegin(); it != separators.rend(); ++it) {
        const qsizetype at = *it;
        std::memmove(s + at + 1 + breaks, s + at + 1, size_t(end - at - 1) * sizeof(char16_t));
        if (s[at] == ParagraphSeparator) {
            --breaks;
            s[at + breaks] = u'\r';
            s[at + breaks + 1] = u'\n';
        } else {
            s[at + breaks] = u'\v';
        }
        end = at;
    }
}

QString fromDocumentText(QStringView raw)
{
    QString text = raw.toString();
    fromDocumentTextInPlace(text);
    return text;
}

bool isWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_');
}

int alignmentCode(const QTextBlockFormat &f)
{
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        return -1;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return RichTextBox::AlignRight;
    if (a & Qt::AlignHCenter)
        return RichTextBox::AlignCenter;
    return RichTextBox::AlignLeft;
}

} // namespace

struct RichTextBox::Private
{
    explicit Private(RichTextBox *box) : q(box) {}

    RichTextBox *q;

    // Every content change, formatting included, starts a new revision.
    quint64 revision = 1;
    mutable quint64 textRevision = 0;
    mutable QString text;
    // The cell ends that read as a tab in Text(), for the revision they were found at.
    mutable quint64 tabsRevision = 0;
    mutable std::vector<int> tabs;

    const std::vector<int> &cellTabs() const
    {
        if (tabsRevision != revision) {
            tabs = TableText::cellTabs(doc());
            tabsRevision = revision;
        }
        return tabs;
    }

    // The selection last reported by SelChange (QTextDocument positions).
    int lastAnchor = 0;
    int lastPosition = 0;

    // Per-block line counts live in the document's block map (QTextBlock::setLineCount),
    // which sums them in a tree. Only blocks changed since the last query are recounted.
    bool linesAllDirty = true;
    int dirtyFrom = -1;
    int dirtyTo = -1;
    QTimer *linesTimer = nullptr;
    int linesStill = 0; // rounds in which Qt laid nothing new out
    static constexpr int LinesRound = 20;       // milliseconds between counting rounds
    static constexpr int LinesStillRounds = 10; // still rounds before a piece is laid out here
    static constexpr int LinesPiece = 64 * 1024; // characters laid out then
    qreal linesWidth = -1;
    QFont linesFont;

    qint32 backColor = OleColor::WindowBackground;
    bool selectionHidden = false;
    int batchDepth = 0;
    QSizeF batchPageSize;
    QPalette basePalette;

    // Page cutting: a copy of the document laid out for the target device's resolution.
    std::unique_ptr<QTextDocument> pageDoc;
    QImage pageDevice;
    quint64 pageRevision = 0;
    int pageDpiX = 0;
    int pageDpiY = 0;
    qreal pageWidth = 0;

    QTextDocument *doc() const { return q->document(); }

    void noteChange(int from, int removed, int added)
    {
        ++revision;
        if (linesAllDirty)
            return;
        const auto shift = [&](int p) {
            if (p >= from + removed)
                return p - removed + added;
            return p >= from ? from + added : p;
        };
        if (dirtyFrom < 0) {
            dirtyFrom = from;
            dirtyTo = from + added;
        } else {
            dirtyFrom = std::min(shift(dirtyFrom), from);
            dirtyTo = std::max(shift(dirtyTo), from + added);
        }
    }

    void checkSelection()
    {
        const QTextCursor c = q->textCursor();
        if (c.anchor() == lastAnchor && c.position() == lastPosition)
            return;
        lastAnchor = c.anchor();
        lastPosition = c.position();
        emit q->SelChange();
    }

    void applyPalette()
    {
        QPalette p = basePalette;
        p.setColor(QPalette::Base, OleColor::toColor(backColor));
        if (selectionHidden) {
            // No brush for either role: the layout then draws neither a selection
            // background nor selected-text colours, only the text as it is.
            p.setBrush(QPalette::Highlight, QBrush(Qt::NoBrush));
            p.setBrush(QPalette::HighlightedText, QBrush(Qt::NoBrush));
        }
        q->setPalette(p);
        q->viewport()->update();
    }

    // Follows Qt's layout of a long document while the program waits for input: Qt lays
    // the text out a piece at a time in the background, and each round counts the lines
    // of the paragraphs laid out since the last one; LinesCounted reports the end. The
    // count never lays text out itself: a document laid out to its end makes every later
    // edit move all the paragraphs after it, which would slow typing down. Only when
    // Qt's layout stands still for a while is the next piece laid out here.
    void watchLayout()
    {
        if (!linesTimer) {
            linesTimer = new QTimer(q);
            linesTimer->setInterval(LinesRound);
            QObject::connect(linesTimer, &QTimer::timeout, q, [this] {
                const int before = dirtyFrom;
                bool all = dirtyFrom < 0 || syncLines(-1, false);
                if (!all && dirtyFrom == before && ++linesStill >= LinesStillRounds) {
                    const int end = doc()->characterCount() - 1;
                    all = syncLines(std::min(end, dirtyFrom + LinesPiece)) || syncLines(-1, false);
                }
                if (dirtyFrom != before)
                    linesStill = 0;
                if (all) {
                    linesTimer->stop();
                    emit q->LinesCounted();
                }
            });
        }
        if (!linesTimer->isActive()) {
            linesStill = 0;
            linesTimer->start();
        }
    }

    // Brings the block map's line counts up to date with the laid-out lines, for the
    // blocks up to and including the one at `upTo` (a document position; -1: all of
    // them). With `layOut`, blocks that are not laid out yet are laid out first; without
    // it the count stops at the first such block. Returns true when every block is
    // counted.
    bool syncLines(int upTo = -1, bool layOut = true)
    {
        QTextDocument *document = doc();
        if (document->pageSize().isNull()) {
            // A control that was never shown has no layout width yet.
            document->setTextWidth(std::max(1, q->viewport()->width()));
        }
        const qreal width = document->pageSize().width();
        if (width != linesWidth || document->defaultFont() != linesFont) {
            linesAllDirty = true;
            linesWidth = width;
            linesFont = document->defaultFont();
        }
        const int end = document->characterCount() - 1;
        if (linesAllDirty) {
            linesAllDirty = false;
            dirtyFrom = 0;
            dirtyTo = end;
        }
        if (dirtyFrom < 0)
            return true;
        const QTextBlock first = document->findBlock(std::clamp(dirtyFrom, 0, end));
        QTextBlock last = document->findBlock(std::clamp(dirtyTo, 0, end));
        if (upTo >= 0) {
            const QTextBlock wanted = document->findBlock(std::clamp(upTo, 0, end));
            if (wanted.position() < first.position())
                return false;
            if (wanted.position() < last.position())
                last = wanted;
        }
        // Asking for a block's rectangle lays out everything up to it.
        if (layOut)
            document->documentLayout()->blockBoundingRect(last);
        QTextBlock b = first;
        for (; b.isValid(); b = b.next()) {
            const QTextLayout *layout = b.layout();
            const int laidOut = layout ? layout->lineCount() : 0;
            if (laidOut == 0 && !layOut && b.length() > 0)
                break; // not laid out yet
            const int lines = std::max(1, laidOut);
            if (b.lineCount() != lines)
                b.setLineCount(lines);
            if (b == last) {
                b = b.next();
                break;
            }
        }
        if (!b.isValid() || b.position() > std::clamp(dirtyTo, 0, end)) {
            dirtyFrom = dirtyTo = -1;
            return true;
        }
        dirtyFrom = b.position();
        return false;
    }

    QFont defaultFont() const { return doc()->defaultFont(); }

    // The document's characters without the closing paragraph separator.
    QString rawText() const
    {
        QString raw = doc()->toRawText();
        raw.truncate(doc()->characterCount() - 1);
        TableText::resolveFrameMarks(raw, doc(), cellTabs());
        return raw;
    }

    // One value over the characters of the selection; empty when they differ.
    // Pictures count only when the selection holds nothing else.
    template <typename T, typename Get> std::optional<T> charValue(Get get) const
    {
        const QTextCursor c = q->textCursor();
        if (!c.hasSelection())
            return get(c.charFormat());
        const int from = c.selectionStart();
        const int to = c.selectionEnd();
        std::optional<T> textValue;
        std::optional<T> objectValue;
        bool objectsMixed = false;
        for (QTextBlock b = doc()->findBlock(from); b.isValid() && b.position() < to;
             b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.position() >= to)
                    break;
                if (fragment.position() + fragment.length() <= from)
                    continue;
                const QTextCharFormat f = fragment.charFormat();
                const T v = get(f);
                if (f.isImageFormat() || f.objectType() != QTextFormat::NoObject) {
                    if (objectValue && *objectValue != v)
                        objectsMixed = true;
                    objectValue = v;
                } else if (!textValue) {
                    textValue = v;
                } else if (*textValue != v) {
                    return std::nullopt;
                }
            }
        }
        if (textValue)
            return textValue;
        if (objectValue)
            return objectsMixed ? std::nullopt : objectValue;
        return get(c.charFormat());
    }

    // The paragraphs the selection touches, as QTextCursor's block operations see them.
    template <typename F> void forEachBlock(F f) const
    {
        const QTextCursor c = q->textCursor();
        const QTextBlock last = doc()->findBlock(c.selectionEnd());
        for (QTextBlock b = doc()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
            if (!f(b) || b == last)
                break;
        }
    }

    template <typename T, typename Get> std::optional<T> blockValue(Get get) const
    {
        std::optional<T> value;
        bool mixed = false;
        forEachBlock([&](const QTextBlock &b) {
            const T v = get(b);
            if (value && *value != v)
                mixed = true;
            value = v;
            return !mixed;
        });
        return mixed ? std::nullopt : value;
    }

    // Changes the block format of every paragraph of the selection, in one edit.
    template <typename F> void changeBlocks(F change)
    {
        QTextCursor edit(doc());
        edit.beginEditBlock();
        forEachBlock([&](const QTextBlock &b) {
            QTextBlockFormat f = b.blockFormat();
            change(f);
            QTextCursor(b).setBlockFormat(f);
            BulletIndent::place(b);
            return true;
        });
        edit.endEditBlock();
    }

    // Bullets of the selected paragraphs follow their first characters' format; an
    // empty paragraph's bullet follows the format typing there writes in.
    void placeBullets()
    {
        // Most paragraphs have no bullet: they are not touched, not even by an empty edit.
        bool bullets = false;
        forEachBlock([&bullets](const QTextBlock &b) {
            bullets = b.textList() || b.blockFormat().hasProperty(BulletIndent::FirstLineIndent);
            return !bullets;
        });
        if (!bullets)
            return;
        QTextCursor edit(doc());
        edit.beginEditBlock();
        const QTextCharFormat typing = q->textCursor().charFormat();
        forEachBlock([&typing](const QTextBlock &b) {
            BulletIndent::place(b, &typing);
            return true;
        });
        edit.endEditBlock();
    }

    void mergeChar(const QTextCharFormat &f) { q->mergeCurrentCharFormat(f); }

    bool insertRtf(const QByteArray &rtf, QTextCursor &cursor)
    {
        const quint64 before = revision;
        cursor.beginEditBlock();
        QString error;
        const bool ok = RtfReader::insert(rtf, cursor, &error);
        cursor.endEditBlock();
        if (!ok)
            q->m_error = error;
        return ok || revision != before;
    }

    bool insertImage(const QImage &image, QTextCursor &cursor)
    {
        if (image.isNull())
            return false;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return false;
        static int serial = 0;
        const QString name = QStringLiteral("rtb-picture:%1").arg(++serial);
        doc()->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(image.width());
        f.setHeight(image.height());
        f.setProperty(RtfModel::PictKind, QStringLiteral("pngblip"));
        f.setProperty(RtfModel::PictData, png);
        f.setProperty(RtfModel::PictWidth, image.width());
        f.setProperty(RtfModel::PictHeight, image.height());
        f.setProperty(RtfModel::PictGoalWidth, Twips::fromPixels(image.width()));
        f.setProperty(RtfModel::PictGoalHeight, Twips::fromPixels(image.height()));
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertImage(f);
        cursor.endEditBlock();
        return true;
    }

    void preparePageLayout(int dpiX, int dpiY, qreal width)
    {
        if (pageDoc && pageRevision == revision && pageDpiX == dpiX && pageDpiY == dpiY &&
            qFuzzyCompare(pageWidth, width))
            return;
        // The layout measures on a stand-in image of the device's resolution, so the
        // cached layout never refers to a device that may be gone by the next page.
        pageDevice = QImage(1, 1, QImage::Format_RGB32);
        pageDevice.setDotsPerMeterX(qRound(dpiX / 0.0254));
        pageDevice.setDotsPerMeterY(qRound(dpiY / 0.0254));
        pageDoc.reset(doc()->clone());
        pageDoc->setUndoRedoEnabled(false);
        pageDoc->setDocumentMargin(0);
        pageDoc->documentLayout()->setPaintDevice(&pageDevice);
        pageDoc->setTextWidth(width);
        pageRevision = revision;
        pageDpiX = dpiX;
        pageDpiY = dpiY;
        pageWidth = width;
    }
};

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent), d(new Private(this))
{
    setUndoRedoEnabled(false);
    setAcceptRichText(true);
    // The vertical bar always shows, as in word processors: the text keeps its width
    // when a document grows past one screen, so the document is never laid out again
    // for it (and Qt shows no bar at all while it lays out a very long document).
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    d->basePalette = palette();
    QTextDocument *doc = document();
    // Paragraphs run left to right unless their own format says otherwise (RTF's
    // \rtlpar), as in RTF. Left to Qt, the direction of every paragraph is guessed
    // from its text, and Qt guesses it again for every paragraph after an edit, which
    // made each key in a long document read the whole rest of its text.
    QTextOption option = doc->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    doc->setDefaultTextOption(option);
    connect(doc, &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) { d->noteChange(from, removed, added); });
    connect(doc, &QTextDocument::contentsChanged, this, &RichTextBox::Change);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { d->checkSelection(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] { d->checkSelection(); });
    d->applyPalette();
}

RichTextBox::~RichTextBox()
{
    delete d;
}

// ---- Content --------------------------------------------------------------------------

QString RichTextBox::Text() const
{
    if (d->textRevision != d->revision) {
        d->text = d->rawText();
        fromDocumentTextInPlace(d->text);
        d->textRevision = d->revision;
    }
    return d->text;
}

void RichTextBox::SetText(const QString &text)
{
    // As one batch, a long text is laid out from the top a piece at a time, so its
    // first screen shows before the rest is laid out. The view stays at the top.
    Batch batch(this, false);
    document()->setPlainText(toDocumentText(text));
}

bool RichTextBox::IsEmpty() const
{
    return document()->characterCount() <= 1;
}

int RichTextBox::TextLength() const
{
    const QTextDocument *doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1 - int(d->cellTabs().size());
}

QByteArray RichTextBox::TextRTF() const
{
    return RtfWriter::write(document());
}

void RichTextBox::SetTextRTF(const QByteArray &rtf)
{
    Batch batch(this);
    QTextCursor edit(document());
    edit.beginEditBlock();
    QString error;
    const bool ok = RtfReader::read(rtf, document(), &error);
    edit.endEditBlock();
    if (!ok)
        m_error = error;
    SetSelStart(0);
}

// ---- Positions ------------------------------------------------------------------------

int RichTextBox::toDocPos(int pos) const
{
    const QTextDocument *doc = document();
    if (pos <= 0)
        return 0;
    // Block n starts at position() + n in Text(): each earlier break adds one character,
    // but a cell end that reads as a tab adds none.
    const std::vector<int> &tabs = d->cellTabs();
    const auto textStart = [&](const QTextBlock &b, int number) {
        return b.position() + number - TableText::tabsBefore(tabs, b.position());
    };
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (textStart(doc->findBlockByNumber(mid), mid) <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const int offset = pos - textStart(b, lo);
    return b.position() + std::min(offset, b.length() - 1);
}

int RichTextBox::fromDocPos(int docPos) const
{
    const QTextDocument *doc = document();
    docPos = std::clamp(docPos, 0, doc->characterCount() - 1);
    return docPos + doc->findBlock(docPos).blockNumber() -
           TableText::tabsBefore(d->cellTabs(), docPos);
}

// ---- Selection ------------------------------------------------------------------------

int RichTextBox::SelStart() const
{
    return fromDocPos(textCursor().selectionStart());
}

void RichTextBox::SetSelStart(int pos)
{
    QTextCursor c = textCursor();
    c.setPosition(toDocPos(pos));
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return 0;
    return fromDocPos(c.selectionEnd()) - fromDocPos(c.selectionStart());
}

void RichTextBox::SetSelLength(int length)
{
    Select(SelStart(), length);
}

void RichTextBox::Select(int start, int length)
{
    const int total = TextLength();
    start = std::clamp(start, 0, total);
    const int end = std::clamp(start + std::max(length, 0), start, total);
    QTextCursor c = textCursor();
    c.setPosition(toDocPos(start));
    c.setPosition(toDocPos(end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    if (!d->cellTabs().empty()) {
        // Across cells the selection reads as Text() does.
        const int start = SelStart();
        return Text().mid(start, SelLength());
    }
    return fromDocumentText(textCursor().selectedText());
}

void RichTextBox::SetSelText(const QString &text)
{
    QTextCursor c = textCursor();
    if (c.hasSelection())
        noteRemoval(c.selectionStart(), c.selectionEnd());
    if (text.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(toDocumentText(text));
    setTextCursor(c);
}

QByteArray RichTextBox::SelRTF() const
{
    const QTextCursor c = textCursor();
    return RtfWriter::write(document(), c.selectionStart(), c.selectionEnd());
}

void RichTextBox::SetSelRTF(const QByteArray &rtf)
{
    QTextCursor c = textCursor();
    d->insertRtf(rtf, c);
    setTextCursor(c);
}

// ---- Character format -----------------------------------------------------------------

std::optional<bool> RichTextBox::SelBold() const
{
    const bool byDefault = d->defaultFont().weight() >= QFont::Bold;
    return d->charValue<bool>([byDefault](const QTextCharFormat &f) {
        return f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::Bold : byDefault;
    });
}

void RichTextBox::SetSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    d->mergeChar(f);
}

std::optional<bool> RichTextBox::SelItalic() const
{
    const bool byDefault = d->defaultFont().italic();
    return d->charValue<bool>([byDefault](const QTextCharFormat &f) {
        return f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : byDefault;
    });
}

void RichTextBox::SetSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    d->mergeChar(f);
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    const bool byDefault = d->defaultFont().underline();
    return d->charValue<bool>([byDefault](const QTextCharFormat &f) {
        const bool set = f.hasProperty(QTextFormat::TextUnderlineStyle) ||
                         f.hasProperty(QTextFormat::FontUnderline);
        return set ? f.fontUnderline() : byDefault;
    });
}

void RichTextBox::SetSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    d->mergeChar(f);
}

std::optional<bool> RichTextBox::SelStrikeThru() const
{
    const bool byDefault = d->defaultFont().strikeOut();
    return d->charValue<bool>([byDefault](const QTextCharFormat &f) {
        return f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : byDefault;
    });
}

void RichTextBox::SetSelStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    d->mergeChar(f);
}

std::optional<QString> RichTextBox::SelFontName() const
{
    const QString byDefault = d->defaultFont().family();
    return d->charValue<QString>([&byDefault](const QTextCharFormat &f) {
        QString name = RtfModel::fontName(f);
        if (name.isEmpty())
            name = f.stringProperty(QTextFormat::FontFamily);
        return name.isEmpty() ? byDefault : name;
    });
}

void RichTextBox::SetSelFontName(const QString &name)
{
    QTextCharFormat f;
    RtfModel::setFontName(f, name);
    d->mergeChar(f);
    d->placeBullets();
}

std::optional<double> RichTextBox::SelFontSize() const
{
    const double byDefault = d->defaultFont().pointSizeF();
    return d->charValue<double>([byDefault](const QTextCharFormat &f) {
        const double size = f.fontPointSize();
        return size > 0 ? size : byDefault;
    });
}

void RichTextBox::SetSelFontSize(double points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    d->mergeChar(f);
    d->placeBullets();
}

std::optional<qint32> RichTextBox::SelColor() const
{
    const qint32 automatic = OleColor::fromColor(palette().color(QPalette::Text));
    return d->charValue<qint32>([automatic](const QTextCharFormat &f) {
        if (!f.hasProperty(QTextFormat::ForegroundBrush))
            return automatic;
        const QBrush brush = f.foreground();
        return brush.style() == Qt::NoBrush ? automatic : OleColor::fromColor(brush.color());
    });
}

void RichTextBox::SetSelColor(qint32 color)
{
    QTextCharFormat f;
    f.setForeground(OleColor::toColor(color));
    d->mergeChar(f);
}

// ---- Paragraph format -----------------------------------------------------------------

std::optional<int> RichTextBox::SelAlignment() const
{
    const auto value =
        d->blockValue<int>([](const QTextBlock &b) { return alignmentCode(b.blockFormat()); });
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

void RichTextBox::SetSelAlignment(int alignment)
{
    Qt::Alignment a;
    switch (alignment) {
    case AlignLeft: a = Qt::AlignLeft; break;
    case AlignRight: a = Qt::AlignRight; break;
    case AlignCenter: a = Qt::AlignHCenter; break;
    default: return;
    }
    QTextBlockFormat f;
    f.setAlignment(a);
    textCursor().mergeBlockFormat(f);
}

std::optional<bool> RichTextBox::SelBullet() const
{
    return d->blockValue<bool>([](const QTextBlock &b) {
        const QTextList *list = b.textList();
        return list && list->format().style() == QTextListFormat::ListDisc;
    });
}

void RichTextBox::SetSelBullet(bool on)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    if (on) {
        if (SelBullet() != true) {
            QTextListFormat f;
            f.setStyle(QTextListFormat::ListDisc);
            f.setIndent(0);
            c.createList(f);
        }
    } else {
        d->forEachBlock([](const QTextBlock &b) {
            if (QTextList *list = b.textList()) {
                // The paragraph's own first-line indent comes back with the bullet gone.
                QTextBlockFormat f = b.blockFormat();
                BulletIndent::restore(f);
                QTextCursor(b).setBlockFormat(f);
                list->remove(b);
            }
            return true;
        });
    }
    d->placeBullets();
    c.endEditBlock();
}

std::optional<int> RichTextBox::SelIndent() const
{
    return d->blockValue<int>([](const QTextBlock &b) {
        const QTextBlockFormat f = b.blockFormat();
        return RtfModel::layoutToTwips(f.leftMargin() + BulletIndent::firstLine(f));
    });
}

void RichTextBox::SetSelIndent(int twips)
{
    const double first = RtfModel::twipsToLayout(twips);
    d->changeBlocks(
        [first](QTextBlockFormat &f) { f.setLeftMargin(first - BulletIndent::firstLine(f)); });
}

std::optional<int> RichTextBox::SelHangingIndent() const
{
    return d->blockValue<int>([](const QTextBlock &b) {
        return RtfModel::layoutToTwips(-BulletIndent::firstLine(b.blockFormat()));
    });
}

void RichTextBox::SetSelHangingIndent(int twips)
{
    const double hanging = RtfModel::twipsToLayout(twips);
    d->changeBlocks([hanging](QTextBlockFormat &f) {
        const double first = f.leftMargin() + BulletIndent::firstLine(f);
        BulletIndent::setFirstLine(f, -hanging);
        f.setLeftMargin(first + hanging);
    });
}

std::optional<int> RichTextBox::SelRightIndent() const
{
    return d->blockValue<int>(
        [](const QTextBlock &b) { return RtfModel::layoutToTwips(b.blockFormat().rightMargin()); });
}

void RichTextBox::SetSelRightIndent(int twips)
{
    QTextBlockFormat f;
    f.setRightMargin(RtfModel::twipsToLayout(twips));
    textCursor().mergeBlockFormat(f);
}

// ---- Control look ---------------------------------------------------------------------

QFont RichTextBox::Font() const
{
    return document()->defaultFont();
}

void RichTextBox::SetFont(const QFont &font)
{
    // The widget's font is pushed into the document on every font change of the widget,
    // so both carry it.
    setFont(font);
    document()->setDefaultFont(font);
}

qint32 RichTextBox::BackColor() const
{
    return d->backColor;
}

void RichTextBox::SetBackColor(qint32 color)
{
    d->backColor = color;
    d->applyPalette();
}

void RichTextBox::HideSelection(bool hide)
{
    if (d->selectionHidden == hide)
        return;
    d->selectionHidden = hide;
    d->applyPalette();
}

// ---- Files ----------------------------------------------------------------------------

bool RichTextBox::LoadFile(const QString &path)
{
    // As one batch, the new text is laid out once it is all in, from the top and a
    // piece at a time, so its first screen shows before the rest is laid out.
    Batch batch(this);
    if (!m_file.read(path, document())) {
        m_error = m_file.errorString();
        return false;
    }
    m_error.clear();
    SetSelStart(0);
    return true;
}

bool RichTextBox::SaveFile(const QString &path, int type)
{
    const bool ok =
        m_file.write(path, document(), type == TextFile ? DocumentFile::Text : DocumentFile::Rtf);
    m_error = m_file.errorString();
    return ok;
}

// ---- Search ---------------------------------------------------------------------------

int RichTextBox::Find(const QString &text, int start, int end, int options)
{
    if (text.isEmpty())
        return -1;
    const QString all = Text();
    const int limit = end < 0 ? int(all.size()) : std::min(end, int(all.size()));
    const Qt::CaseSensitivity cs = options & MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int at = std::max(start, 0);
    while (true) {
        at = int(all.indexOf(text, at, cs));
        if (at < 0 || at + text.size() > limit)
            return -1;
        const int after = at + int(text.size());
        const bool whole =
            !(options & WholeWord) || ((at == 0 || !isWordChar(all.at(at - 1))) &&
                                       (after >= all.size() || !isWordChar(all.at(after))));
        if (whole)
            break;
        ++at;
    }
    if (!(options & NoHighlight))
        Select(at, int(text.size()));
    return at;
}

void RichTextBox::Span(const QString &set, bool forward, bool negate)
{
    const QString all = Text();
    int start = SelStart();
    int end = start + SelLength();
    const auto spans = [&](QChar ch) { return set.contains(ch) != negate; };
    if (forward) {
        while (end < all.size() && spans(all.at(end)))
            ++end;
    } else {
        while (start > 0 && spans(all.at(start - 1)))
            --start;
    }
    Select(start, end - start);
}

void RichTextBox::UpTo(const QString &set, bool forward, bool negate)
{
    const QString all = Text();
    const auto stops = [&](QChar ch) { return set.contains(ch) != negate; };
    int pos;
    if (forward) {
        pos = SelStart() + SelLength();
        while (pos < all.size() && !stops(all.at(pos)))
            ++pos;
    } else {
        pos = SelStart();
        while (pos > 0 && !stops(all.at(pos - 1)))
            --pos;
    }
    SetSelStart(pos);
}

// ---- Batches ------------------------------------------------------------------------

RichTextBox::Batch::Batch(RichTextBox *box, bool showCaret) : m_box(box), m_showCaret(showCaret)
{
    Private *d = m_box->d;
    if (d->batchDepth++ > 0)
        return;
    m_box->viewport()->setUpdatesEnabled(false);
    // Without a page size the document's layout lets its blocks be: otherwise every
    // edit would move every block after it. The text is laid out once at the end.
    QTextDocument *document = m_box->document();
    d->batchPageSize = document->pageSize();
    if (!d->batchPageSize.isNull())
        document->setPageSize(QSizeF(0, 0));
}

RichTextBox::Batch::~Batch()
{
    Private *d = m_box->d;
    if (--d->batchDepth > 0)
        return;
    if (!d->batchPageSize.isNull()) {
        m_box->document()->setPageSize(d->batchPageSize);
        d->linesAllDirty = true;
    }
    m_box->viewport()->setUpdatesEnabled(true);
    if (m_showCaret)
        m_box->ensureCursorVisible();
    m_box->viewport()->update();
    emit m_box->BatchDone();
}

bool RichTextBox::Batching() const
{
    return d->batchDepth > 0;
}

quint64 RichTextBox::Revision() const
{
    return d->revision;
}

// ---- Lines ----------------------------------------------------------------------------

int RichTextBox::GetLineCount() const
{
    d->syncLines();
    return std::max(1, document()->lineCount());
}

int RichTextBox::LinesSoFar(bool *complete) const
{
    const bool all = d->syncLines(-1, false);
    if (complete)
        *complete = all;
    if (!all)
        d->watchLayout();
    return std::max(1, document()->lineCount());
}

int RichTextBox::GetLineFromChar(int pos) const
{
    const int docPos = pos < 0 ? textCursor().selectionStart() : toDocPos(pos);
    // The lines before the caret's paragraph are all that its line number needs.
    d->syncLines(docPos);
    const QTextBlock b = document()->findBlock(docPos);
    int lineInBlock = 0;
    if (const QTextLayout *layout = b.layout(); layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(docPos - b.position());
        if (line.isValid())
            lineInBlock = line.lineNumber();
    }
    return b.firstLineNumber() + lineInBlock;
}

int RichTextBox::GetLineIndex(int line) const
{
    if (line < 0)
        line = GetLineFromChar(-1);
    // The counts before the first paragraph not counted yet are exact; a line beyond
    // them needs the whole count.
    if (!d->syncLines(-1, false)) {
        const QTextBlock b = document()->findBlockByLineNumber(line);
        if (!b.isValid() || b.position() + b.length() > d->dirtyFrom)
            d->syncLines();
    }
    if (line >= document()->lineCount())
        return -1;
    const QTextBlock b = document()->findBlockByLineNumber(line);
    if (!b.isValid())
        return -1;
    const int lineInBlock = line - b.firstLineNumber();
    int start = 0;
    if (const QTextLayout *layout = b.layout(); layout && lineInBlock < layout->lineCount())
        start = layout->lineAt(lineInBlock).textStart();
    return fromDocPos(b.position() + start);
}

// ---- Page cutting ---------------------------------------------------------------------

int RichTextBox::FormatRange(QPaintDevice *device, QPainter *painter, const QRect &textRectTwips,
                             const QRect &pageRectTwips, int firstChar, int lastChar)
{
    Q_UNUSED(pageRectTwips)
    const int total = TextLength();
    firstChar = std::max(firstChar, 0);
    if (!device || firstChar >= total)
        return std::min(firstChar, total);

    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    const qreal left = textRectTwips.x() * qreal(dpiX) / Twips::PerInch;
    const qreal top = textRectTwips.y() * qreal(dpiY) / Twips::PerInch;
    const qreal width = std::max<qreal>(1, textRectTwips.width() * qreal(dpiX) / Twips::PerInch);
    const qreal height = textRectTwips.height() * qreal(dpiY) / Twips::PerInch;
    d->preparePageLayout(dpiX, dpiY, width);

    QTextDocument *doc = d->pageDoc.get();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const int startPos = toDocPos(firstChar);
    const int limitPos = lastChar < 0 ? INT_MAX : toDocPos(lastChar);

    // A block's top in the document: a table cell's blocks are laid out relative to
    // their cell, which the bounding rectangle places.
    const auto blockTop = [layout](const QTextBlock &b) {
        return layout->blockBoundingRect(b).y() - b.layout()->boundingRect().y();
    };
    QTextBlock block = doc->findBlock(startPos);
    const qreal firstTop = blockTop(block);
    const QTextLayout *blockLayout = block.layout();
    int lineNo = 0;
    if (const QTextLine line = blockLayout->lineForTextPosition(startPos - block.position());
        line.isValid())
        lineNo = line.lineNumber();
    const qreal pageTop =
        blockLayout->lineCount() > 0 ? firstTop + blockLayout->lineAt(lineNo).y() : firstTop;
    qreal usedBottom = pageTop;
    bool placedAny = false;
    int result = -1;
    while (block.isValid() && result < 0) {
        const qreal blockY = blockTop(block);
        blockLayout = block.layout();
        for (; lineNo < blockLayout->lineCount(); ++lineNo) {
            const QTextLine line = blockLayout->lineAt(lineNo);
            const int lineStart = block.position() + line.textStart();
            const qreal bottom = blockY + line.y() + line.height();
            // At least one line goes on every page, so page loops always advance.
            if (placedAny && (lineStart >= limitPos || bottom - pageTop > height + 0.01)) {
                result = lineStart;
                break;
            }
            placedAny = true;
            usedBottom = bottom;
        }
        lineNo = 0;
        block = block.next();
    }

    if (painter && placedAny) {
        painter->save();
        if (const QPaintDevice *target = painter->device();
            target && (target->logicalDpiX() != dpiX || target->logicalDpiY() != dpiY))
            painter->scale(qreal(target->logicalDpiX()) / dpiX,
                           qreal(target->logicalDpiY()) / dpiY);
        painter->setClipRect(QRectF(left, top, width, usedBottom - pageTop), Qt::IntersectClip);
        painter->translate(left, top - pageTop);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, pageTop, width, usedBottom - pageTop);
        context.palette.setColor(QPalette::Text, Qt::black);
        context.cursorPosition = -1;
        layout->draw(painter, context);
        painter->restore();
    }
    return result < 0 ? total : fromDocPos(result);
}

void RichTextBox::FormatRangeDone()
{
    d->pageDoc.reset();
    d->pageDevice = QImage();
}

// ---- Clipboard and pictures -----------------------------------------------------------

void RichTextBox::PasteFromClipboard()
{
    insertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void RichTextBox::PastePlainText()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        SetSelText(text);
}

bool RichTextBox::InsertPicture(const QImage &image)
{
    QTextCursor c = textCursor();
    if (!d->insertImage(image, c)) {
        m_error = tr("The picture cannot be inserted.");
        return false;
    }
    setTextCursor(c);
    return true;
}

bool RichTextBox::InsertPictureFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_error = reader.errorString();
        return false;
    }
    return InsertPicture(image);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    if (!source)
        return false;
    for (const char *type : RtfMimeTypes) {
        if (source->hasFormat(QLatin1String(type)))
            return true;
    }
    return source->hasText() || source->hasImage();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source)
        return;
    QTextCursor c = textCursor();
    if (c.hasSelection())
        noteRemoval(c.selectionStart(), c.selectionEnd());
    c.beginEditBlock();
    bool done = false;
    for (const char *type : RtfMimeTypes) {
        if (source->hasFormat(QLatin1String(type))) {
            done = d->insertRtf(source->data(QLatin1String(type)), c);
            break;
        }
    }
    if (!done && source->hasImage())
        done = d->insertImage(qvariant_cast<QImage>(source->imageData()), c);
    if (!done && source->hasText()) {
        const QString text = source->text();
        if (!text.isEmpty())
            c.insertText(toDocumentText(text));
    }
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

void RichTextBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!Paths::localFiles(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void RichTextBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!Paths::localFiles(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void RichTextBox::dropEvent(QDropEvent *event)
{
    const QStringList files = Paths::localFiles(*event->mimeData());
    if (files.isEmpty()) {
        QTextEdit::dropEvent(event);
        return;
    }
    // Copy, so that a file manager never deletes what it thinks was moved.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit FilesDropped(files);
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    auto *mime = new QMimeData;
    // Other programs take plain text by lines: a line break is a line end like a
    // paragraph's.
    QString text = SelText();
    text.replace(QLatin1Char('\v'), QLatin1String("\r\n"));
#ifndef Q_OS_WIN
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
    mime->setText(text);
    const QByteArray rtf = SelRTF();
    mime->setData(QLatin1String(RtfMimeTypes[0]), rtf);
    mime->setData(QLatin1String(RtfMimeTypes[1]), rtf);
    return mime;
}

// ---- Events ---------------------------------------------------------------------------

namespace {

// Keys whose built-in handling the program's own commands replace.
bool isProgramKey(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
           event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Paste);
}

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

} // namespace

bool RichTextBox::event(QEvent *event)
{
    // Cut and copy keys belong to the program's menu commands, not to the editor's own.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy)) {
            event->ignore();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    int code = KeyCodes::fromEvent(event);
    if (code != 0) {
        const QPointer<RichTextBox> alive(this);
        emit KeyDown(code, KeyCodes::shiftState(event->modifiers()));
        if (!alive)
            return;
        if (code == 0) {
            event->accept();
            return;
        }
    }
    if (isProgramKey(event)) {
        event->accept();
        return;
    }
    noteRemovalFor(event);
    QTextEdit::keyPressEvent(event);
}

std::optional<RichTextBox::Removal> RichTextBox::takeRemoval()
{
    return std::exchange(m_removal, std::nullopt);
}

void RichTextBox::noteRemoval(int docStart, int docEnd)
{
    m_removal = Removal{fromDocPos(docStart), FormattedRun::copy(document(), docStart, docEnd)};
}

void RichTextBox::noteRemovalFor(const QKeyEvent *event)
{
    // A key that types or deletes removes the selection; without one, the deleting keys
    // remove the character or word beside the caret.
    const QTextCursor c = textCursor();
    if (c.hasSelection()) {
        if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace ||
            event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut))
            noteRemoval(c.selectionStart(), c.selectionEnd());
        return;
    }
    QTextCursor::MoveOperation move = QTextCursor::NoMove;
    if (event->matches(QKeySequence::DeleteStartOfWord))
        move = QTextCursor::PreviousWord;
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        move = QTextCursor::NextWord;
    else if (event->key() == Qt::Key_Backspace)
        move = QTextCursor::PreviousCharacter;
    else if (event->key() == Qt::Key_Delete)
        move = QTextCursor::NextCharacter;
    if (move == QTextCursor::NoMove)
        return;
    QTextCursor span = c;
    span.movePosition(move, QTextCursor::KeepAnchor);
    if (span.hasSelection())
        noteRemoval(span.selectionStart(), span.selectionEnd());
}

void RichTextBox::keyReleaseEvent(QKeyEvent *event)
{
    int code = KeyCodes::fromEvent(event);
    if (code != 0 && !event->isAutoRepeat()) {
        const QPointer<RichTextBox> alive(this);
        emit KeyUp(code, KeyCodes::shiftState(event->modifiers()));
        if (!alive)
            return;
    }
    QTextEdit::keyReleaseEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    const int button = buttonCode(event->button());
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    const int shift = KeyCodes::shiftState(event->modifiers());
    const QPointer<RichTextBox> alive(this);
    QTextEdit::mouseReleaseEvent(event);
    if (!alive)
        return;
    // Ctrl+click opens a link; a drag that selected text opens nothing.
    if (event->button() == Qt::LeftButton && !textCursor().hasSelection()) {
        const QString link = linkAt(event->position().toPoint(), event->modifiers());
        if (LinkAddress::isOpenable(link))
            PlatformServices::shell().open(link);
    }
    if (alive && button != 0)
        emit MouseUp(button, shift, at.x(), at.y());
}

void RichTextBox::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    const bool onLink = !linkAt(event->position().toPoint(), event->modifiers()).isEmpty();
    if (onLink)
        viewport()->setCursor(Qt::PointingHandCursor);
    else if (viewport()->cursor().shape() == Qt::PointingHandCursor)
        viewport()->setCursor(isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
}

QString RichTextBox::linkAt(const QPoint &viewportPos, Qt::KeyboardModifiers modifiers) const
{
    if (!(modifiers & Qt::ControlModifier))
        return QString();
    return anchorAt(viewportPos);
}

void RichTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}
