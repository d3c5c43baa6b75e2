#include "editing/SpellMarks.h"

#include "platform/PlatformServices.h"
#include "platform/Speller.h"
#include "platform/richtext/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>

namespace {
// The pause in typing after which the paragraphs in view are checked, and the shorter
// one after scrolling.
constexpr int TypingPause = 350;
constexpr int ScrollPause = 40;
// One round of checking takes at most this long before it lets input in again.
constexpr int RoundMs = 12;
} // namespace

// What one paragraph held when it was checked, kept with the paragraph.
struct SpellMarks::Checked : QTextBlockUserData
{
    // The text checked, by its length and hash: the document keeps no revisions of its
    // paragraphs when it keeps no undo of its own.
    qsizetype length = -1;
    size_t hash = 0;
    quint64 generation = 0;
    QString language;
    QList<SpellCheck::Word> words;
};

SpellMarks::SpellMarks(RichTextBox *box, Speller *speller)
    : m_box(box), m_speller(speller ? speller : &PlatformServices::speller()), m_check(*m_speller)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SpellMarks::idleCheck);
    connect(box->document(), &QTextDocument::contentsChange, this,
            [this] { scheduleCheck(TypingPause); });
    connect(box->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { scheduleCheck(ScrollPause); });
    connect(m_speller, &Speller::wordsChanged, this, [this] {
        ++m_generation;
        scheduleCheck(0);
    });
    box->viewport()->installEventFilter(this);
}

SpellMarks::~SpellMarks() = default;

bool SpellMarks::available() const
{
    return m_speller->available();
}

void SpellMarks::setEnabled(bool on)
{
    on = on && available();
    if (on == m_enabled)
        return;
    m_enabled = on;
    ++m_generation;
    if (on)
        scheduleCheck(0);
    else
        m_timer.stop();
    if (m_box)
        m_box->viewport()->update();
}

void SpellMarks::scheduleCheck(int ms)
{
    if (!m_enabled)
        return;
    // A pause already under way is not made longer by a shorter request.
    if (!m_timer.isActive() || m_timer.remainingTime() > ms)
        m_timer.start(ms);
    else if (ms == TypingPause)
        m_timer.start(ms);
}

const SpellMarks::Checked *SpellMarks::checkedOf(const QTextBlock &block) const
{
    return dynamic_cast<const Checked *>(block.userData());
}

bool SpellMarks::isCurrent(const QTextBlock &block) const
{
    const Checked *c = checkedOf(block);
    if (!c || c->generation != m_generation)
        return false;
    const QString text = block.text();
    return c->length == text.size() && c->hash == qHash(text) &&
           c->language == SpellCheck::languageOf(block);
}

bool SpellMarks::checkBlock(const QTextBlock &block)
{
    if (isCurrent(block))
        return true;
    // The paragraph's user data is the checking's own; a paragraph holding another's is
    // left unchecked.
    if (block.userData() && !checkedOf(block))
        return true;
    const QString language = SpellCheck::languageOf(block);
    if (m_speller->hasLanguage(language) && !m_speller->ready(language))
        return false;
    const QString text = block.text();
    auto *c = new Checked;
    c->length = text.size();
    c->hash = qHash(text);
    c->generation = m_generation;
    c->language = language;
    c->words = m_check.misspelled(text, language);
    QTextBlock(block).setUserData(c);
    return true;
}

QPointF SpellMarks::scrollOffset() const
{
    return QPointF(m_box->horizontalScrollBar()->value(), m_box->verticalScrollBar()->value());
}

// The first paragraph that reaches into the view, found by halving over the paragraphs
// laid out: asking Qt for the text at the view's top corner walks every paragraph after
// it whenever the corner falls outside the text (a margin or the space between
// paragraphs), which is most of the time.
QTextBlock SpellMarks::firstVisibleBlock() const
{
    const QTextDocument *doc = m_box->document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const qreal top = scrollOffset().y();
    const auto above = [&](const QTextBlock &b) {
        // Paragraphs not laid out yet lie below what is laid out, so below the view.
        const QTextLayout *l = b.layout();
        return b.isVisible() && l && l->lineCount() > 0 && layout->blockBoundingRect(b).bottom() <= top;
    };
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (above(doc->findBlockByNumber(mid)))
            lo = mid + 1;
        else
            hi = mid;
    }
    // The cells of a table row stand side by side, so an earlier cell of the row before
    // the paragraph found may reach lower than the cells after it.
    QTextBlock first = doc->findBlockByNumber(lo);
    QTextBlock b = first.previous();
    if (QTextTable *table = b.isValid() ? QTextCursor(b).currentTable() : nullptr) {
        const int rowStart = table->cellAt(table->cellAt(b.position()).row(), 0).firstPosition();
        for (; b.isValid() && b.position() >= rowStart; b = b.previous())
            if (!above(b))
                first = b;
    }
    return first;
}

template <typename F> void SpellMarks::forVisibleBlocks(F &&f) const
{
    QAbstractTextDocumentLayout *layout = m_box->document()->documentLayout();
    const qreal top = scrollOffset().y();
    const qreal bottom = top + m_box->viewport()->height();
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        // A long document is laid out as it is scrolled: what is not laid out yet is
        // not in view.
        if (b.isVisible() && (!b.layout() || b.layout()->lineCount() == 0))
            break;
        const QRectF r = layout->blockBoundingRect(b);
        if (r.top() > bottom)
            break;
        if (r.bottom() <= top)
            continue; // a shorter cell of a table row that reaches into view
        if (b.isVisible() && !f(b, r))
            break;
    }
}

bool SpellMarks::checkVisible()
{
    if (!m_box || !m_enabled)
        return true;
    bool loaded = true;
    bool changed = false;
    forVisibleBlocks([&](const QTextBlock &b, const QRectF &) {
        if (isCurrent(b))
            return true;
        loaded = checkBlock(b);
        changed = changed || loaded;
        return loaded;
    });
    if (changed)
        m_box->viewport()->update();
    return loaded;
}

void SpellMarks::idleCheck()
{
    if (!m_box || !m_enabled)
        return;
    QElapsedTimer clock;
    clock.start();
    bool changed = false;
    enum { Done, Loading, Later } outcome = Done;
    forVisibleBlocks([&](const QTextBlock &b, const QRectF &) {
        if (isCurrent(b))
            return true;
        // Each round checks at least one paragraph: finding the first paragraph in view
        // can itself take a round's time in a long document still being laid out.
        if (changed && clock.elapsed() >= RoundMs) {
            outcome = Later;
            return false;
        }
        if (!checkBlock(b)) {
            outcome = Loading;
            return false;
        }
        changed = true;
        return true;
    });
    if (changed)
        m_box->viewport()->update();
    if (outcome == Loading)
        m_timer.start(100);
    else if (outcome == Later)
        m_timer.start(0);
}

bool SpellMarks::visibleChecked() const
{
    bool all = true;
    forVisibleBlocks([&](const QTextBlock &b, const QRectF &) { return all = isCurrent(b); });
    return all;
}

QList<SpellMarks::Mark> SpellMarks::visibleMarks() const
{
    QList<Mark> out;
    if (!m_box || !m_enabled)
        return out;
    forVisibleBlocks([&](const QTextBlock &b, const QRectF &) {
        if (const Checked *c = checkedOf(b); c && isCurrent(b))
            for (const SpellCheck::Word &w : c->words)
                out.append({b.position() + w.start, w.length, w.text, c->language});
        return true;
    });
    return out;
}

bool SpellMarks::waitForDictionary(const QTextBlock &block)
{
    // Asked for a word directly: worth waiting a moment for a dictionary still loading.
    QElapsedTimer clock;
    clock.start();
    while (!checkBlock(block)) {
        if (clock.elapsed() > 5000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

std::optional<SpellMarks::Mark> SpellMarks::markAt(int docPos)
{
    if (!m_box || !m_enabled)
        return std::nullopt;
    const QTextBlock b = m_box->document()->findBlock(docPos);
    if (!b.isValid() || !waitForDictionary(b))
        return std::nullopt;
    const Checked *c = checkedOf(b);
    if (!c)
        return std::nullopt;
    const int at = docPos - b.position();
    for (const SpellCheck::Word &w : c->words)
        if (at >= w.start && at <= w.start + w.length)
            return Mark{b.position() + w.start, w.length, w.text, c->language};
    return std::nullopt;
}

bool SpellMarks::selectNext()
{
    if (!m_box || !m_enabled)
        return false;
    QTextDocument *doc = m_box->document();
    const int from = m_box->textCursor().selectionEnd();
    const QTextBlock first = doc->findBlock(from);
    QTextBlock b = first;
    bool wrapped = false;
    while (b.isValid()) {
        if (!waitForDictionary(b))
            return false;
        if (const Checked *c = checkedOf(b)) {
            for (const SpellCheck::Word &w : c->words) {
                const int start = b.position() + w.start;
                // In the caret's paragraph: after the caret the first time, before it
                // when the search comes round again.
                if (b == first && !wrapped && start < from)
                    continue;
                if (b == first && wrapped && start >= from)
                    break;
                QTextCursor cursor(doc);
                cursor.setPosition(start);
                cursor.setPosition(start + w.length, QTextCursor::KeepAnchor);
                m_box->setTextCursor(cursor);
                m_box->ensureCursorVisible();
                return true;
            }
        }
        if (wrapped && b == first)
            break;
        b = b.next();
        if (!b.isValid() && !wrapped) {
            wrapped = true;
            b = doc->firstBlock();
        }
    }
    return false;
}

void SpellMarks::replace(const Mark &mark, const QString &text)
{
    if (!m_box)
        return;
    // Through the box's own selection replacement, so that undo gets back the word with
    // its format, as for any other replaced selection.
    const FormattedRun formatted =
        FormattedRun::copy(m_box->document(), mark.docStart, mark.docStart + mark.length);
    const int pos = m_box->fromDocPos(mark.docStart);
    m_box->Select(pos, mark.length);
    m_box->SetSelText(text);
    emit replaced(pos, mark.word, formatted, text);
}

QMenu *SpellMarks::contextMenu(const QPoint &viewportPos, QMenu *editMenu)
{
    if (!m_box || !m_enabled)
        return nullptr;
    const QTextCursor at = m_box->cursorForPosition(viewportPos);
    const std::optional<Mark> mark = markAt(at.position());
    if (!mark)
        return nullptr;
    auto *menu = new QMenu(m_box);
    menu->setObjectName(QStringLiteral("mSpelling"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<RichTextBox> box = m_box;
    const QStringList suggestions = m_speller->suggestions(mark->word, mark->language, 6);
    for (const QString &s : suggestions) {
        QAction *a = menu->addAction(s);
        QFont bold = a->font();
        bold.setBold(true);
        a->setFont(bold);
        connect(a, &QAction::triggered, this, [this, m = *mark, s] { replace(m, s); });
    }
    if (suggestions.isEmpty())
        menu->addAction(QStringLiteral("(žádné návrhy)"))->setEnabled(false);
    menu->addSeparator();
    Speller *speller = m_speller;
    const QString word = mark->word;
    menu->addAction(QStringLiteral("Přidat do slovníku"), this,
                    [speller, word] { speller->addWord(word); })
        ->setObjectName(QStringLiteral("mSadd"));
    menu->addAction(QStringLiteral("Ignorovat vše"), this,
                    [speller, word] { speller->ignoreWord(word); })
        ->setObjectName(QStringLiteral("mSignore"));
    if (editMenu) {
        menu->addSeparator();
        menu->addActions(editMenu->actions());
    }
    return menu;
}

bool SpellMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || m_painting || !m_enabled || !m_box ||
        watched != m_box->viewport())
        return QObject::eventFilter(watched, event);
    // The text is painted first, by the box itself, and the marks over it.
    m_painting = true;
    QCoreApplication::sendEvent(watched, event);
    m_painting = false;
    QPainter painter(m_box->viewport());
    paintMarks(painter, static_cast<QPaintEvent *>(event)->rect());
    return true;
}

void SpellMarks::paintMarks(QPainter &painter, const QRect &area) const
{
    const QPointF offset = scrollOffset();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 0, 0), 1.0));
    forVisibleBlocks([&](const QTextBlock &b, const QRectF &r) {
        const Checked *c = checkedOf(b);
        if (!c || c->generation != m_generation || c->words.isEmpty())
            return true;
        const QTextLayout *layout = b.layout();
        if (!layout || layout->lineCount() == 0)
            return true;
        const QString text = b.text();
        const QPointF origin = r.topLeft() - offset;
        for (const SpellCheck::Word &w : c->words) {
            // Until a changed paragraph is checked again, only the words that still stand
            // where they stood keep their marks.
            if (QStringView(text).mid(w.start, w.length) != w.text)
                continue;
            for (int pos = w.start; pos < w.start + w.length;) {
                const QTextLine line = layout->lineForTextPosition(pos);
                if (!line.isValid())
                    break;
                const int end = qMin(w.start + w.length, line.textStart() + line.textLength());
                const qreal x1 = origin.x() + line.cursorToX(pos);
                const qreal x2 = origin.x() + line.cursorToX(qMax(end, pos + 1));
                const qreal y = origin.y() + line.y() + line.ascent() + 2;
                if (QRectF(x1, y - 2, x2 - x1, 5).intersects(area)) {
                    // A wave of 2 pixels up and down every 4 pixels.
                    QPainterPath wave(QPointF(qMin(x1, x2), y));
                    bool up = true;
                    for (qreal x = qMin(x1, x2) + 2; x <= qMax(x1, x2); x += 2, up = !up)
                        wave.lineTo(x, up ? y - 1.5 : y + 0.5);
                    painter.drawPath(wave);
                }
                pos = qMax(end, pos + 1);
            }
        }
        return true;
    });
}
