/*
 * Cuts a rich text box's text into pages, working in twips. A target must be set first: it fixes
 * PageRect and TextRect, and m_target is a 1×1 image that only carries the device's dots per inch.
 * cutUpTo asks the box for one page at a time from a character position and records pageStarts.
 * Between pages it yields and stops if the box is gone or its text length changed. countPages,
 * drawPage and print build on it, and each ends the box's formatting with FormatRangeDone.
 */
#include "print/PageLayout.h"

#include "host/MainState.h"
#include "platform/Twips.h"
#include "platform/richtext/RichTextBox.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <climits>
#include <cmath>

PageLayout::Margins PageLayout::currentMargins()
{
    const PrintSettings &m = printSettings();
    return {m.MarginLeft, m.MarginTop, m.MarginRight, m.MarginBottom};
}

QRect PageLayout::textRectFor(const QRect &pageRect, const Margins &margins)
{
    const double w = pageRect.width();
    const double h = pageRect.height();
    // Inches to twips. QRect's inclusive corner means left 100 and right 500 give a width of 400.
    const int left = int(std::lround(margins.left * Twips::PerInch));
    const int top = int(std::lround(margins.top * Twips::PerInch));
    const int right = int(std::lround(w - margins.right * Twips::PerInch));
    const int bottom = int(std::lround(h - margins.bottom * Twips::PerInch));
    // QRect's right and bottom are inclusive.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect PageLayout::printerPageRect(const QPrinter &printer)
{
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();
    // A zero dpi would divide by zero; the empty rect it returns makes print() stop.
    if (dpiX <= 0 || dpiY <= 0)
        return QRect();
    // Device pixels to twips: pixels × PerInch / dots per inch.
    const int w = int(std::lround(printer.width() * double(Twips::PerInch) / dpiX));
    const int h = int(std::lround(printer.height() * double(Twips::PerInch) / dpiY));
    return QRect(0, 0, w, h);
}

QRect PageLayout::surfacePageRect(const QSize &pixels)
{
    const double tpp = Twips::twipsPerPixel();
    return QRect(0, 0, int(std::lround(pixels.width() * tpp)),
                 int(std::lround(pixels.height() * tpp)));
}

int PageLayout::printerLineWidth(const QPrinter &printer, const Margins &margins)
{
    const int dpiX = printer.logicalDpiX();
    // Uses the physical paper width, not the printable area of printerPageRect, so the two widths
    // can differ.
    const double paper =
        dpiX > 0 ? printer.paperRect(QPrinter::DevicePixel).width() * double(Twips::PerInch) / dpiX
                 : 0;
    return int(std::lround(paper - margins.right * Twips::PerInch - margins.left * Twips::PerInch));
}

QImage PageLayout::screenSurface(const QSize &pixels)
{
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Dots per metre that give the screen's dots per inch back.
    const double dpi = Twips::PerInch / Twips::twipsPerPixel();
    // Inches to metres: at 96 dpi, 96 / 0.0254 ≈ 3780 dots per metre.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

PageLayout::PageLayout(RichTextBox *box, const Margins &margins) : m_box(box), m_margins(margins)
{
    m_yield = [] { QCoreApplication::processEvents(); };
}

void PageLayout::setPrinterTarget(const QPrinter &printer)
{
    // A stand-in image of the printer's resolution: the layout only measures on it, so
    // the same cutting serves before the job opens, while it prints and in the preview.
    m_target = QImage(1, 1, QImage::Format_RGB32);
    m_target.setDotsPerMeterX(int(std::lround(printer.logicalDpiX() / 0.0254)));
    m_target.setDotsPerMeterY(int(std::lround(printer.logicalDpiY() / 0.0254)));
    PageRect = printerPageRect(printer);
    TextRect = textRectFor(PageRect, m_margins);
}

void PageLayout::setScreenTarget(const QRect &pageTwips)
{
    // A 1×1 screen image is enough: only its resolution is used for layout.
    m_target = screenSurface(QSize(1, 1));
    PageRect = pageTwips;
    TextRect = textRectFor(PageRect, m_margins);
}

bool PageLayout::unchanged() const
{
    // A null QPointer (the box deleted during a yield) also counts as changed, which ends the
    // loop.
    return m_box && m_box->TextLength() == TextLength;
}

void PageLayout::yieldNow()
{
    if (m_yield)
        m_yield();
}

int PageLayout::formatPage(QPainter *painter, int first)
{
    int next = m_box->FormatRange(&m_target, painter, TextRect, PageRect, first, -1);
    // A page that took nothing would repeat for ever: end the text there.
    if (next <= first)
        next = TextLength;
    return next;
}

int PageLayout::cutUpTo(int page)
{
    TextLength = m_box->TextLength();
    // Page 1 always starts at 0; each later page's start is appended as it is reached.
    pageStarts = {0};
    int counter = 1;
    int first = 0;
    // Example: page 3 with 1200 characters and pages of 500 gives starts {0, 500, 1000},
    // NextCharPosition 1000, and returns 3.
    while (counter < page) {
        const int next = formatPage(nullptr, first);
        // The text ended before the wanted page: the count and pageStarts.last() describe the last
        // page.
        if (next >= TextLength) {
            NextCharPosition = next;
            return counter;
        }
        first = next;
        yieldNow();
        if (!unchanged()) {
            NextCharPosition = TextLength; // nothing more from a changed text
            return counter;
        }
        ++counter;
        pageStarts << first;
    }
    NextCharPosition = first;
    return counter;
}

int PageLayout::countPages()
{
    // Without a box or target nothing is cut and the count is 1.
    if (!m_box || !hasTarget())
        return 1;
    const int count = cutUpTo(INT_MAX);
    // Checked again because a yield inside cutUpTo may have deleted the box.
    if (m_box)
        m_box->FormatRangeDone();
    return count;
}

int PageLayout::countPages(const QSize &surfacePixels)
{
    // screenSurface widens the size to at least 1×1, so the page rect is never empty.
    setScreenTarget(surfacePageRect(screenSurface(surfacePixels).size()));
    return countPages();
}

int PageLayout::drawPage(QImage &surface, int page)
{
    surface.fill(Qt::white);
    if (!m_box)
        return 0;
    // Without a target the surface is the page.
    const bool surfaceIsPage = !hasTarget();
    if (surfaceIsPage)
        setScreenTarget(surfacePageRect(surface.size()));
    const int drawn = cutUpTo(page);
    if (m_box) {
        QPainter painter(&surface);
        // pageStarts.last() is the wanted page, or the last page when the text ended first; that
        // is why a page past the end draws the last page.
        formatPage(&painter, pageStarts.last());
        painter.end();
        m_box->FormatRangeDone();
    }
    if (surfaceIsPage)
        m_target = QImage();
    return drawn;
}

int PageLayout::print(QPrinter &printer, int fromPage, int toPage)
{
    printedStarts.clear();
    if (!m_box)
        return 0;
    fromPage = std::max(fromPage, 1);
    // A negative toPage, or one below fromPage, becomes 0 (to the end); i starts at 1 or more, so
    // i == toPage never stops the loop then.
    if (toPage < 0 || (toPage > 0 && toPage < fromPage))
        toPage = 0;

    setPrinterTarget(printer);
    if (PageRect.isEmpty())
        return 0;
    // A first cut before any job opens, so nothing is sent to the printer when fromPage lies past
    // the text.
    int i = cutUpTo(fromPage);
    if (m_box)
        m_box->FormatRangeDone();
    // Only a wanted page with text opens the print job.
    if (!m_box || NextCharPosition >= TextLength)
        return 0;

    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // The job's own page may differ from what was read before it opened: the pages
    // are cut again on it, so that the skipped pages match the printed ones.
    if (const QRect jobPage = printerPageRect(printer); jobPage != PageRect) {
        setPrinterTarget(printer);
        i = cutUpTo(fromPage);
        if (!m_box || NextCharPosition >= TextLength || PageRect.isEmpty()) {
            // The job is already open at this point, so it is aborted rather than left with no
            // pages.
            printer.abort();
            painter.end();
            return 0;
        }
    }
    int first = NextCharPosition;
    int printed = 0;
    for (;;) {
        printedStarts << first;
        NextCharPosition = formatPage(&painter, first);
        ++printed;
        // Stops after the page that reaches the text's end or after page toPage; newPage() is
        // called only when another page follows.
        if (NextCharPosition >= TextLength || i == toPage)
            break;
        first = NextCharPosition;
        yieldNow();
        if (!unchanged())
            break;
        if (!printer.newPage())
            break;
        ++i;
    }
    painter.end();
    if (m_box)
        m_box->FormatRangeDone();
    return printed;
}
