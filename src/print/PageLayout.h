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

    // What the last page loop used and returned.
    QRect TextRect;
    QRect PageRect;
    int TextLength = 0;
    int NextCharPosition = 0;
    // The first character of every page printed by the last print().
    QList<int> printedStarts;

    // Runs between pages so that the window system stays responsive (by default
    // pending events are processed). Loops stop when the box is gone or its text
    // changed meanwhile.
    void setYield(std::function<void()> yield) { m_yield = std::move(yield); }

    // Number of pages of the text laid out on a screen surface of that size; at least 1.
    int countPages(const QSize &surfacePixels);
    // Clears `surface` and draws page `page` (1-based) on it; a page beyond the end
    // draws the last page. Returns the number of the page drawn (0 without a box).
    int drawPage(QImage &surface, int page);
    // Prints pages fromPage to toPage (0: to the end). Pages before fromPage are laid
    // out on a screen surface only. Returns the number of pages printed; nothing is
    // printed (and no job opened) when no text remains for fromPage or the printer
    // cannot be opened.
    int print(QPrinter &printer, int fromPage, int toPage);

private:
    bool unchanged() const;
    void yieldNow();
    // One page from `first` on `device`; the guard keeps every loop moving forward.
    int formatPage(QPaintDevice *device, QPainter *painter, int first);

    QPointer<RichTextBox> m_box;
    Margins m_margins;
    std::function<void()> m_yield;
};
