/*
 * Builds the print preview dialog in code from twip positions and then drives it. Form_Load runs
 * from the constructor: it counts the pages, fills the scale and page boxes, draws page 1 on the
 * full-size surface PicX and copies it, stretched, onto each of the five zoom labels inside PicZ.
 * A scale change only switches which label is visible and resizes the scroll bars; a page change
 * redraws PicX and copies it again. Toolbar actions, both boxes and both scroll bars all lead into
 * the same handlers, and m_loading keeps the boxes' signals quiet while Form_Load fills them.
 */
#include "print/frmPrintView.h"

#include "host/MainState.h"
#include "platform/Hourglass.h"
#include "platform/OleColor.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "platform/richtext/RichTextBox.h"
#include "print/PageLayout.h"
#include "widgets/DialogLook.h"
#include "widgets/AccessibleName.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <cmath>
#include <optional>

namespace {

// Names the widget and converts its designed twip rectangle to pixels; returns the same widget so
// creation, placement and assignment fit in one expression.
template <typename W> W *place(W *w, const char *name, int left, int top, int width, int height)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                   Twips::toPixels(height));
    return w;
}

// The scale box entries, largest first: entry i is shown by Pic[i], and cboScale_Click sets
// ZoomLevel to the box index plus 1, so "25" is level 5.
const char *const scales[] = {"150", "100", "75", "50", "25"};

// A 16-bit picture size: rounded to the nearest whole twip.
int twips16(double value)
{
    // lround takes halves away from zero before the clamp to -32768..32767; for an 11906-twip
    // width, factor 0.75 gives 8929.5 and so 8930, and 0.25 gives 2976.5 and so 2977.
    return int(std::clamp<long>(std::lround(value), -32768, 32767));
}

} // namespace

frmPrintView::frmPrintView(QWidget *parent, RichTextBox *box) : QDialog(parent), m_box(box)
{
    setObjectName(QStringLiteral("frmPrintView"));
    setWindowTitle(QStringLiteral("Náhled tisku..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(Twips::toPixels(9375), Twips::toPixels(6765));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::toColor(OleColor::Highlight));
    setPalette(pal);

    tbarPrint = place(new QToolBar(this), "tbarPrint", 0, 0, 9375, 390);
    tbarPrint->setAutoFillBackground(true);
    tbarPrint->setPalette(QPalette());
    QStyle *st = style();
    struct Spec
    {
        const char *key;
        const char *tip;
        QIcon icon;
    };
    // The order of these two arrays and of the addWidget calls below gives the bar's order: close,
    // print, zoom in, zoom out, scale box, previous, next, page box.
    const Spec before[] = {
        {"close", "Konec", QIcon(QStringLiteral(":/icons/main/exit.svg"))},
        {"print", "Tisk dokumentu", QIcon(QStringLiteral(":/icons/main/print.svg"))},
        {"zoomin", "Přiblížit", st->standardIcon(QStyle::SP_ArrowUp)},
        {"zoomout", "Vzdálit", st->standardIcon(QStyle::SP_ArrowDown)},
    };
    const Spec after[] = {
        {"previous", "Předchozí stránka", st->standardIcon(QStyle::SP_ArrowLeft)},
        {"next", "Následující stránka", st->standardIcon(QStyle::SP_ArrowRight)},
    };
    // Each action carries its key as object name, which is how button() finds it, and its click
    // passes the key, copied into the lambda, to tbarPrint_ButtonClick.
    auto addButton = [this](const Spec &s) {
        QAction *a = tbarPrint->addAction(s.icon, QString::fromUtf8(s.tip));
        a->setObjectName(QLatin1String(s.key));
        if (QWidget *button = tbarPrint->widgetForAction(a))
            button->setAccessibleName(QString::fromUtf8(s.tip));
        const QString key = QLatin1String(s.key);
        connect(a, &QAction::triggered, this, [this, key] { tbarPrint_ButtonClick(key); });
    };
    for (const Spec &s : before)
        addButton(s);
    cboScale = place(new QComboBox, "cboScale", 1920, 45, 855, 315);
    tbarPrint->addWidget(cboScale);
    AccessibleName::set(cboScale, QStringLiteral("Měřítko"));
    for (const Spec &s : after)
        addButton(s);
    cboPageNo = place(new QComboBox, "cboPageNo", 3840, 45, 855, 315);
    tbarPrint->addWidget(cboPageNo);
    AccessibleName::set(cboPageNo, QStringLiteral("Číslo stránky"));
    AccessibleName::setForOverflowButtons(tbarPrint);
    Picture1 = place(new QWidget(tbarPrint), "Picture1", 4800, 0, 3495, 375);
    Picture1->setFixedSize(Twips::toPixels(3495), Twips::toPixels(375));
    Label1 = place(new QLabel(QStringLiteral("Celkový počet stránek:"), Picture1), "Label1", 360,
                   75, 2055, 180);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DialogLook::growToText(Label1);
    lblTotalPages = place(new QLabel(Picture1), "lblTotalPages", 2520, 45, 615, 300);
    lblTotalPages->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalPages->setFrameShape(QFrame::Box);
    lblTotalPages->setAutoFillBackground(true);
    QPalette window = lblTotalPages->palette();
    window.setColor(QPalette::Window, OleColor::toColor(OleColor::WindowBackground));
    lblTotalPages->setPalette(window);
    QFont sansSerif(QStringLiteral("MS Sans Serif"));
    sansSerif.setPointSizeF(9.75);
    lblTotalPages->setFont(sansSerif);
    // The panel of the page count stands at its designed place on the bar, outside the
    // bar's own layout, whose inner margins would push it down and cut its bottom off.
    Picture1->raise();

    HScroll1 = place(new QScrollBar(Qt::Horizontal, this), "HScroll1", 0, 6480, 9135, 255);
    VScroll1 = place(new QScrollBar(Qt::Vertical, this), "VScroll1", 9120, 435, 255, 6045);
    // Both bars move 20 pixels per arrow or page click; their maximum is set later by Form_Resize
    // from the shown picture's size.
    for (QScrollBar *bar : {HScroll1, VScroll1}) {
        bar->setSingleStep(20);
        bar->setPageStep(20);
        bar->setMinimum(0);
        connect(bar, &QScrollBar::valueChanged, this, &frmPrintView::scrolled);
    }

    PicZ = place(new QFrame(this), "PicZ", 0, 435, 9120, 6045);
    PicZ->setFrameShape(QFrame::Box);
    PicZ->setLineWidth(1);
    PicZ->setAutoFillBackground(true);
    QPalette orange = PicZ->palette();
    orange.setColor(QPalette::Window, OleColor::toColor(0x00C0E0FF));
    PicZ->setPalette(orange);
    const char *names[] = {"Pic1", "Pic2", "Pic3", "Pic4", "Pic5"};
    // Five labels, all hidden at first; Form_Load sizes them and ShowZoomPicture shows at most
    // one.
    for (int i = 0; i < 5; ++i) {
        Pic[i] = new QLabel(PicZ);
        Pic[i]->setObjectName(QLatin1String(names[i]));
        Pic[i]->setFrameShape(QFrame::Box);
        Pic[i]->setLineWidth(1);
        Pic[i]->setAutoFillBackground(true);
        QPalette white = Pic[i]->palette();
        white.setColor(QPalette::Window, OleColor::toColor(OleColor::CaptionText));
        Pic[i]->setPalette(white);
        Pic[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Pic[i]->hide();
    }

    // clear, addItem and setCurrentIndex in Form_Load fire currentIndexChanged; m_loading swallows
    // those, while user changes and the changes made by ZoomIn, ZoomOut, PreviousPage and NextPage
    // reach the handlers.
    connect(cboScale, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            cboScale_Click();
    });
    connect(cboPageNo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            cboPageNo_Click();
    });

    // Runs last, once every control it touches exists.
    Form_Load();
}

QAction *frmPrintView::button(const QString &key) const
{
    // Looks only among the toolbar's direct children, where addAction put the actions; null for an
    // unknown key.
    return tbarPrint->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
}

QLabel *frmPrintView::zoomPicture(int index) const
{
    // 1-based: index 1 is Pic[0] ("150"); 0 or 6 gives null.
    return index >= 1 && index <= 5 ? Pic[index - 1] : nullptr;
}

void frmPrintView::Form_Load()
{
    // The hourglass sits in an optional so it can end before the pictures are shown; it still ends
    // on the early return below.
    std::optional<Hourglass> wait(std::in_place);
    // Cleared here, so closing the dialog any other way than through the print button leaves it
    // false.
    printSettings().PrintRequested = false;
    m_loading = true;

    const QRect page = pageLayout().PageRect;
    const double w = page.width();
    const double h = page.height();
    PicX = PageLayout::screenSurface(QSize(Twips::toPixels(w), Twips::toPixels(h)));
    const double factor[] = {std::sqrt(1.5), 1.0, 0.75, 0.5, 0.25};
    for (int i = 0; i < 5; ++i) {
        // The 100 per cent picture keeps the page's exact twip size; the others are scaled and
        // rounded by twips16.
        const double pw = i == 1 ? w : twips16(factor[i] * w);
        const double ph = i == 1 ? h : twips16(factor[i] * h);
        Pic[i]->setGeometry(0, 0, Twips::toPixels(pw), Twips::toPixels(ph));
    }

    PageLayout layout = pageLayout();
    // Without a text box there is a single empty page starting at character 0.
    TotalPages = m_box ? layout.countPages() : 1;
    PageStarts = m_box ? layout.pageStarts : QList<int>{0};
    lblTotalPages->setText(QString::number(TotalPages));

    cboPageNo->clear();
    for (int i = 1; i <= TotalPages; ++i)
        cboPageNo->addItem(QString::number(i));
    // Must precede UpdatePageButtons, which reads the page number from the box's current text.
    cboPageNo->setCurrentIndex(0);
    UpdatePageButtons();

    cboScale->clear();
    for (const char *s : scales)
        cboScale->addItem(QLatin1String(s));
    // Index 4 is "25"; its signal is swallowed by m_loading, so cboScale_Click is run by hand once
    // loading is off, which shows Pic5, sizes the scroll bars and sets the zoom buttons.
    cboScale->setCurrentIndex(4);
    m_loading = false;
    cboScale_Click();

    FormPreviewPage(PicX, 1);
    // processEvents between copies lets the dialog react while each smooth scaling runs; a failed
    // copy ends loading and leaves the remaining pictures empty.
    for (int i = 1; i <= 5; ++i) {
        QCoreApplication::processEvents();
        if (!CopyToZoomPicture(i))
            return;
    }
    wait.reset();
    PicZ->show();
    HideZoomPicture = false;
    // Level 5 matches the box's index 4.
    ZoomLevel = 5;
    ShowZoomPicture();
}

PageLayout frmPrintView::pageLayout() const
{
    // The printer's own pages; an A4 page on the screen when there is no usable printer.
    PageLayout layout(m_box, PageLayout::currentMargins());
    const QPrinter &printer = PlatformServices::printer();
    // An empty printable rectangle is taken as no usable printer.
    if (PageLayout::printerPageRect(printer).isEmpty())
        layout.setScreenTarget(QRect(0, 0, 11906, 16838));
    else
        layout.setPrinterTarget(printer);
    return layout;
}

void frmPrintView::FormPreviewPage(QImage &surface, int page)
{
    PageLayout layout = pageLayout();
    // Without a box the surface is just blank white.
    if (m_box)
        layout.drawPage(surface, page);
    else
        surface.fill(Qt::white);
}

bool frmPrintView::CopyToZoomPicture(int index)
{
    QLabel *target = zoomPicture(index);
    if (!target)
        return false;
    // The label's area inside its 1-pixel frame; the page is stretched to it without keeping the
    // aspect ratio.
    const QSize inner = target->contentsRect().size();
    const QImage scaled = inner.isEmpty() || PicX.isNull()
                              ? QImage()
                              : PicX.scaled(inner, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A null result covers an empty label size, a null PicX and a failed scaling; after the
    // message the caller stops copying.
    if (scaled.isNull()) {
        PlatformServices::prompts().MsgBox(
            QStringLiteral("Nastala chyba ve velikosti obrázku. Nelze pokračovat."),
            Prompts::OkOnly);
        return false;
    }
    target->setPixmap(QPixmap::fromImage(scaled));
    return true;
}

void frmPrintView::ShowZoomPicture()
{
    // Only the label of ZoomLevel is visible, and none while HideZoomPicture is set.
    for (int i = 1; i <= 5; ++i)
        zoomPicture(i)->setVisible(i == ZoomLevel && !HideZoomPicture);
}

int frmPrintView::pageValue() const
{
    // toInt gives 0 for empty or non-numeric text, such as a cleared box.
    return cboPageNo->currentText().toInt();
}

void frmPrintView::UpdatePageButtons()
{
    const int v = pageValue();
    QAction *previous = button(QStringLiteral("previous"));
    QAction *next = button(QStringLiteral("next"));
    // With 3 pages, page 1 enables only next, page 2 both, page 3 only previous; a single page
    // disables both.
    if (TotalPages == 1) {
        previous->setEnabled(false);
        next->setEnabled(false);
    } else if (v != 1) {
        previous->setEnabled(true);
        next->setEnabled(v != TotalPages);
    } else {
        previous->setEnabled(false);
        next->setEnabled(true);
    }
}

void frmPrintView::PreviousPage()
{
    // Moving the index fires currentIndexChanged, and cboPageNo_Click then draws the page.
    if (TotalPages != 1 && pageValue() > 1)
        cboPageNo->setCurrentIndex(cboPageNo->currentIndex() - 1);
}

void frmPrintView::NextPage()
{
    if (TotalPages != 1 && TotalPages > pageValue())
        cboPageNo->setCurrentIndex(cboPageNo->currentIndex() + 1);
}

void frmPrintView::ZoomIn()
{
    // Level 1 is the largest picture; from level 3 this selects index 1, which is level 2, and the
    // signal runs cboScale_Click.
    if (ZoomLevel > 1)
        cboScale->setCurrentIndex(ZoomLevel - 2);
}

void frmPrintView::ZoomOut()
{
    // From level 3 this selects index 3, which is level 4 ("50").
    if (ZoomLevel < 5)
        cboScale->setCurrentIndex(ZoomLevel);
}

void frmPrintView::tbarPrint_ButtonClick(const QString &key)
{
    if (key == QLatin1String("close")) {
        close();
    } else if (key == QLatin1String("print")) {
        // Left set after the dialog closes; Form_Load is what clears it.
        printSettings().PrintRequested = true;
        close();
    } else if (key == QLatin1String("zoomin")) {
        ZoomIn();
    } else if (key == QLatin1String("zoomout")) {
        ZoomOut();
    } else if (key == QLatin1String("previous")) {
        PreviousPage();
    } else if (key == QLatin1String("next")) {
        NextPage();
    }
}

void frmPrintView::cboScale_Click()
{
    const int index = cboScale->currentIndex();
    // -1 while the box is empty.
    if (index < 0)
        return;
    ZoomLevel = index + 1;
    // Zoom in is off at "150", zoom out at "25".
    button(QStringLiteral("zoomin"))->setEnabled(ZoomLevel != 1);
    button(QStringLiteral("zoomout"))->setEnabled(ZoomLevel != 5);
    // The new picture is shown before Form_Resize, which fits the bars to the first visible label.
    ShowZoomPicture();
    Form_Resize();
    // A change of value fires scrolled, which moves the shown picture to match.
    HScroll1->setValue(0);
    VScroll1->setValue(0);
}

void frmPrintView::cboPageNo_Click()
{
    // currentIndex -1 (empty box) gives 0 and nothing happens.
    const int page = cboPageNo->currentIndex() + 1;
    if (page < 1)
        return;
    UpdatePageButtons();
    // The hourglass lasts until the method returns, the early return included.
    Hourglass wait;
    FormPreviewPage(PicX, page);
    for (int i = 1; i <= 5; ++i) {
        QCoreApplication::processEvents();
        if (!CopyToZoomPicture(i))
            return;
    }
    // Hidden and shown again so that it repaints.
    const int level = ZoomLevel;
    HideZoomPicture = true;
    // The detour level only has to differ from level; with HideZoomPicture set, all five labels
    // are hidden either way.
    ZoomLevel = level == 1 ? 2 : level - 1;
    ShowZoomPicture();
    HideZoomPicture = false;
    // Restored before the second call, so the same label comes back; the scroll position is kept.
    ZoomLevel = level;
    ShowZoomPicture();
}

void frmPrintView::Form_Resize()
{
    // The first label not explicitly hidden is the one ShowZoomPicture left visible.
    QLabel *shown = nullptr;
    for (QLabel *p : Pic)
        if (!p->isHidden()) {
            shown = p;
            break;
        }
    // None is visible while HideZoomPicture is set.
    if (!shown)
        return;
    const QSize picture = shown->size();
    const QSize zone = PicZ->size();
    // A picture smaller than the viewport keeps its bar at 0 (hidden).
    VScroll1->setRange(0, std::max(0, picture.height() - zone.height() + 17));
    // For example, a 1000-pixel-wide picture in a 900-pixel zone gives a range of 0 to 117.
    HScroll1->setRange(0, std::max(0, picture.width() - zone.width() + 17));
    VScroll1->setVisible(picture.height() > zone.height());
    HScroll1->setVisible(picture.width() > zone.width());
}

void frmPrintView::scrolled()
{
    // Moves the shown label by minus the bar values: a horizontal value of 100 puts its left edge
    // 100 pixels left of PicZ's.
    if (QLabel *p = zoomPicture(ZoomLevel))
        p->move(-HScroll1->value(), -VScroll1->value());
}
