#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <functional>

class QPaintDevice;
class QPainter;
class QPrinter;
class RichTextBox;

// Cuts the text of a rich text box into pages and prints or draws them. The box lays
// out each page itself (RichTextBox::FormatRange); this class keeps the page geometry
// in twips and runs the page loops shared by printing, page counting and the preview.
class PageLayout
{
public:
    // Print margins in inches.
    struct Margins
    {
        double left = 1;
        double top = 1;
        double right = 1;
        double bottom = 1;
    };
    // The margins of the Main module.
    static Margins currentMargins();

    // The page less the margins, rounded to whole twips.
    static QRect textRectFor(const QRect &pageRect, const Margins &margins);
    // The printer's printable area in twips (its origin is the area's top-left corner).
    static QRect printerPageRect(const QPrinter &printer);
    // A screen surface of that many pixels, in twips by the screen's twips per pixel.
    static QRect surfacePageRect(const QSize &pixels);
    // The width of a text line between the margins on the printer's physical page.
    static int printerLineWidth(const QPrinter &printer, const Margins &margins);
    // A white drawing surface at the screen's resolution.
    static QImage screenSurface(const QSize &pixels);

    explicit PageLayout(RichTextBox *box, const Margins &margins = currentMargins());

    // Pages are cut on the metrics of one device: by default the screen, with the page
    // of the surface drawn on. Printing and the preview cut on the printer's own
    // resolution and printable page, so that a page printed alone, the same page of
    // the whole document and the page the preview shows all hold the same lines.
    void setPrinterTarget(const QPrinter &printer);
    // A page of `pageTwips` at the screen's resolution.
    void setScreenTarget(const QRect &pageTwips);
    bool hasTarget() const { return !m_target.isNull(); }

    // What the last page loop used and returned.
    QRect TextRect;
    QRect PageRect;
    int TextLength = 0;
    int NextCharPosition = 0;
    // The first character of every page the last loop went through, from page 1 on.
    QList<int> pageStarts;
    // The first character of every page printed by the last print().
    QList<int> printedStarts;

    // Runs between pages so that the window system stays responsive (by default
    // pending events are processed). Loops stop when the box is gone or its text
    // changed meanwhile.
    void setYield(std::function<void()> yield) { m_yield = std::move(yield); }

    // Number of pages of the text on the target; at least 1 (1 without a target).
    int countPages();
    // The same on a screen surface of that size.
    int countPages(const QSize &surfacePixels);
    // Clears `surface` and draws page `page` (1-based) of the target on it, scaled to
    // the surface's resolution; without a target, the page is the surface. A page
    // beyond the end draws the last page. Returns the number of the page drawn (0
    // without a box).
    int drawPage(QImage &surface, int page);
    // Prints pages fromPage to toPage (0: to the end), every page cut on the printer's
    // metrics, the skipped ones too. Returns the number of pages printed; nothing is
    // printed (and no job opened) when no text remains for fromPage or the printer
    // cannot be opened.
    int print(QPrinter &printer, int fromPage, int toPage);

private:
    bool unchanged() const;
    void yieldNow();
    // One page from `first` on the target, drawn by `painter` when given; the guard
    // keeps every loop moving forward.
    int formatPage(QPainter *painter, int first);
    // Cuts the pages before `page` (1-based) and returns its number, or the number
    // of the last page when the text ends before it; NextCharPosition is then the
    // first character of that page, or TextLength when the text ended.
    int cutUpTo(int page);

    QPointer<RichTextBox> m_box;
    Margins m_margins;
    // A stand-in of the target's resolution: the text is laid out on it.
    QImage m_target;
    std::function<void()> m_yield;
};
