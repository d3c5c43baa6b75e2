#include "print/PageLayout.h"

#include "host/MainState.h"
#include "platform/Twips.h"
#include "platform/richtext/RichTextBox.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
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
    if (dpiX <= 0 || dpiY <= 0)
        return QRect();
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

bool PageLayout::unchanged() const
{
    return m_box && m_box->TextLength() == TextLength;
}

void PageLayout::yieldNow()
{
    if (m_yield)
        m_yield();
}

int PageLayout::formatPage(QPaintDevice *device, QPainter *painter, int first)
{
    int next = m_box->FormatRange(device, painter, TextRect, PageRect, first, -1);
    // A page that took nothing would repeat for ever: end the text there.
    if (next <= first)
        next = TextLength;
    return next;
}

int PageLayout::countPages(const QSize &surfacePixels)
{
    if (!m_box)
        return 1;
    QImage surface = screenSurface(surfacePixels);
    PageRect = surfacePageRect(surface.size());
    TextRect = textRectFor(PageRect, m_margins);
    TextLength = m_box->TextLength();
    NextCharPosition = 0;
    int count = 1;
    int first = 0;
    for (;;) {
        // Measuring only: the pages would be drawn over each other and cleared anyway.
        NextCharPosition = formatPage(&surface, nullptr, first);
        if (NextCharPosition >= TextLength)
            break;
        first = NextCharPosition;
        yieldNow();
        if (!unchanged())
            break;
        ++count;
    }
    if (m_box)
        m_box->FormatRangeDone();
    return count;
}

int PageLayout::drawPage(QImage &surface, int page)
{
    surface.fill(Qt::white);
    if (!m_box)
        return 0;
    PageRect = surfacePageRect(surface.size());
    TextRect = textRectFor(PageRect, m_margins);
    TextLength = m_box->TextLength();
    int counter = 1;
    int first = 0;
    for (;;) {
        // Pages before the wanted one are only measured; the wanted one is drawn.
        NextCharPosition = formatPage(&surface, nullptr, first);
        if (NextCharPosition >= TextLength || counter >= page)
            break;
        first = NextCharPosition;
        yieldNow();
        if (!unchanged())
            break;
        ++counter;
    }
    if (m_box) {
        QPainter painter(&surface);
        m_box->FormatRange(&surface, &painter, TextRect, PageRect, first, -1);
        painter.end();
        m_box->FormatRangeDone();
    }
    return counter;
}

int PageLayout::print(QPrinter &printer, int fromPage, int toPage)
{
    printedStarts.clear();
    if (!m_box)
        return 0;
    fromPage = std::max(fromPage, 1);
    if (toPage < 0 || (toPage > 0 && toPage < fromPage))
        toPage = 0;

    // Pages before the first wanted one are laid out on a screen-resolution surface.
    QImage scratch = screenSurface(QSize(1, 1));
    PageRect = printerPageRect(printer);
    TextRect = textRectFor(PageRect, m_margins);
    TextLength = m_box->TextLength();
    NextCharPosition = 0;
    int i = 1;
    while (i != fromPage) {
        NextCharPosition = formatPage(&scratch, nullptr, NextCharPosition);
        if (NextCharPosition >= TextLength)
            break;
        yieldNow();
        if (!unchanged()) {
            NextCharPosition = TextLength; // nothing more from a changed text
            break;
        }
        ++i;
    }
    if (m_box)
        m_box->FormatRangeDone();
    // Only a wanted page with text opens the print job.
    if (!m_box || NextCharPosition >= TextLength || PageRect.isEmpty())
        return 0;

    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // The job's own page size may differ from what was read before it opened.
    PageRect = printerPageRect(printer);
    TextRect = textRectFor(PageRect, m_margins);
    int first = NextCharPosition;
    int printed = 0;
    for (;;) {
        printedStarts << first;
        NextCharPosition = formatPage(&printer, &painter, first);
        ++printed;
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
