#include "platform/richtext/RtfDocumentBuilder.h"

#include "platform/richtext/BulletIndent.h"
#include "platform/richtext/ListNumbers.h"
#include "platform/richtext/RtfModel.h"

#include <QTextDocument>

namespace {

// Qt marks every paragraph of a list changed each time the list gains one, so a list
// of n paragraphs costs n * n / 2 (200,000 bullets took minutes): a long list goes on in
// a new list of the same format. A new bullet list looks the same as before; a new
// numbered list counts from 1 again, so numbered lists get longer parts.
bool isNumbered(int style)
{
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

int maxListItems(int style)
{
    return isNumbered(style) ? 500 : 32;
}

// Earlier \pn lists looked at for one that goes on.
constexpr qsizetype MaxContinuable = 16;

quint64 pnListKey(const RtfListKey &key)
{
    return (quint64(quint32(key.style)) << 32) | quint32(key.level);
}

// A bullet's size is the paragraph's: its character format's, else the document's.
double bulletPoints(const QTextCharFormat &charFormat, const QTextDocument *document)
{
    const double points = charFormat.fontPointSize();
    return points > 0 ? points : document->defaultFont().pointSizeF();
}

quint64 numberedListKey(const RtfListKey &key)
{
    return (quint64(quint32(key.id)) << 32) | quint32(key.level);
}

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(const QTextCursor &cursor, Mode mode)
    : m_cursor(cursor), m_mode(mode)
{
    m_cursor.beginEditBlock();
    if (m_cursor.hasSelection())
        m_cursor.removeSelectedText();
    m_targetFormat = m_cursor.blockFormat();
}

RtfDocumentBuilder::~RtfDocumentBuilder() = default;

void RtfDocumentBuilder::openParagraph(const QTextBlockFormat &paragraphFormat,
                                       const QTextCharFormat &charFormat, const RtfListKey &list)
{
    if (m_open)
        return;
    if (m_capture) {
        m_capture->openParagraph(paragraphFormat, charFormat, list);
        m_open = true;
        return;
    }
    flushRun();
    QTextBlockFormat format = paragraphFormat;
    if (list.style == QTextListFormat::ListDisc)
        BulletIndent::apply(format, bulletPoints(charFormat, document()));
    if (m_first) {
        // The first paragraph shares the block at the cursor; its properties apply when
        // it starts there.
        if (m_mode == Replace || m_cursor.atBlockStart()) {
            m_cursor.setBlockFormat(format);
            // A cell's first paragraph keeps the cell's format (its spans, borders and
            // shading live in the character format of the cell's start).
            if (!m_cursor.blockCharFormat().isTableCellFormat())
                m_cursor.setBlockCharFormat(charFormat);
            m_formatApplied = true;
            if (QTextList *old = m_cursor.currentList(); old && list.style == 0)
                old->remove(m_cursor.block());
            joinList(list);
        }
    } else {
        m_cursor.insertBlock(format, charFormat);
        m_formatApplied = true;
        if (QTextList *old = m_cursor.currentList())
            old->remove(m_cursor.block());
        joinList(list);
    }
    m_open = true;
    m_endedWithBreak = false;
}

void RtfDocumentBuilder::joinList(const RtfListKey &key)
{
    if (key.style == 0) {
        m_lastList = nullptr;
        m_lastKey = {};
        return;
    }
    QTextList *list = nullptr;
    if (m_lastList && key == m_lastKey) {
        list = m_lastList;
    } else if (key.id > 0) {
        list = m_numberedLists.value(numberedListKey(key));
    } else {
        list = continuedList(key);
    }
    int start = key.start;
    if (list && list->count() >= maxListItems(key.style)) {
        // The list goes on in a new part that counts on from the last.
        start = ListNumbers::start(list->format()) + list->count();
        list = nullptr;
    }
    if (!list) {
        QTextListFormat format;
        format.setStyle(QTextListFormat::Style(key.style));
        format.setIndent(0);
        if (start != 1 && isNumbered(key.style))
            format.setProperty(RtfModel::ListStart, start);
        list = m_cursor.createList(format);
        rememberList(key, list);
    } else {
        list->add(m_cursor.block());
    }
    m_lastList = list;
    m_lastKey = key;
}

// A \pn paragraph that starts with the number an earlier list of its kind would give
// next goes on in that list: so are lists written that other paragraphs interrupt, and
// list items that restate their list because their own format differs.
QTextList *RtfDocumentBuilder::continuedList(const RtfListKey &key)
{
    if (key.start <= 1 || !isNumbered(key.style))
        return nullptr;
    const auto it = m_pnLists.constFind(pnListKey(key));
    if (it == m_pnLists.constEnd())
        return nullptr;
    for (auto list = it->crbegin(); list != it->crend(); ++list) {
        if (*list && ListNumbers::start((*list)->format()) + (*list)->count() == key.start)
            return *list;
    }
    return nullptr;
}

void RtfDocumentBuilder::rememberList(const RtfListKey &key, QTextList *list)
{
    if (key.id > 0) {
        m_numberedLists.insert(numberedListKey(key), list);
        return;
    }
    if (!isNumbered(key.style))
        return;
    QList<QPointer<QTextList>> &lists = m_pnLists[pnListKey(key)];
    if (lists.size() >= MaxContinuable)
        lists.removeFirst();
    lists.append(list);
}

void RtfDocumentBuilder::updateParagraph(const QTextBlockFormat &format)
{
    if (!m_open)
        return;
    if (m_capture) {
        m_capture->updateParagraph(format);
        return;
    }
    if (!m_formatApplied)
        return;
    flushRun();
    if (const QTextList *list = m_cursor.currentList();
        list && list->format().style() == QTextListFormat::ListDisc) {
        QTextBlockFormat bullet = format;
        BulletIndent::apply(bullet, bulletPoints(m_cursor.blockCharFormat(), document()));
        m_cursor.setBlockFormat(bullet);
        return;
    }
    m_cursor.setBlockFormat(format);
}

void RtfDocumentBuilder::closeParagraph(bool explicitBreak)
{
    if (m_capture) {
        m_capture->closeParagraph(explicitBreak);
        m_open = false;
        return;
    }
    flushRun();
    m_open = false;
    m_first = false;
    m_formatApplied = false;
    m_endedWithBreak = explicitBreak;
}

void RtfDocumentBuilder::appendText(QStringView text, const QTextCharFormat &format, quint64 serial)
{
    if (text.isEmpty())
        return;
    if (m_capture) {
        m_capture->appendText(text, format, serial);
        return;
    }
    if (serial != m_runSerial) {
        flushRun();
        m_runFormat = format;
        m_runSerial = serial;
    }
    m_run.append(text);
}

void RtfDocumentBuilder::appendImage(const QTextImageFormat &format)
{
    if (m_capture) {
        m_capture->appendImage(format);
        return;
    }
    flushRun();
    m_cursor.insertImage(format);
}

void RtfDocumentBuilder::setCapture(Capture *capture)
{
    flushRun();
    m_capture = capture;
}

QTextCursor &RtfDocumentBuilder::cursor()
{
    flushRun();
    return m_cursor;
}

void RtfDocumentBuilder::enterCell(int position, bool append)
{
    flushRun();
    m_cursor.setPosition(position);
    m_open = false;
    m_first = !append;
    m_formatApplied = false;
}

void RtfDocumentBuilder::leaveTable(int position)
{
    enterCell(position);
    m_endedWithBreak = false;
    m_lastList = nullptr;
    m_lastKey = {};
}

void RtfDocumentBuilder::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, m_runFormat);
    m_run.resize(0);
}

void RtfDocumentBuilder::finish()
{
    flushRun();
    if (m_mode == Insert && m_endedWithBreak && !m_open)
        m_cursor.insertBlock(m_targetFormat);
    m_cursor.endEditBlock();
}
