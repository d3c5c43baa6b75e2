#include "app/frmSplash.h"

#include "app/frmMDI.h"
#include "host/Maker.h"
#include "platform/OleColor.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QThread>
#include <QWindow>

int frmSplash::showMilliseconds = 2000;
bool frmSplash::lastShown = false;
qint64 frmSplash::lastShownMs = 0;

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, int l, int t, int w, int h)
{
    auto *lbl = new QLabel(text, parent);
    lbl->setObjectName(QLatin1String(name));
    lbl->setGeometry(Twips::toPixels(l), Twips::toPixels(t), Twips::toPixels(w),
                     Twips::toPixels(h));
    return lbl;
}

// Paints a window that has just been shown before the caller blocks: the window
// system first maps it and sends its expose event (waited for a short while), then
// the window is painted and the painting handed to the window system. The user's
// input waits.
void paintNow(QWidget &w)
{
    constexpr auto flags = QEventLoop::ExcludeUserInputEvents;
    QElapsedTimer waited;
    waited.start();
    QApplication::processEvents(flags);
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && waited.elapsed() < 500) {
        QApplication::processEvents(flags, 10);
        QThread::msleep(5);
    }
    w.repaint();
    QApplication::processEvents(flags);
    QApplication::sync();
}

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral(" Zaváděcí okno..."));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::toColor(OleColor::Highlight));
    pal.setColor(QPalette::WindowText, OleColor::toColor(OleColor::WindowBackground));
    setPalette(pal);
    resize(Twips::toPixels(3555), Twips::toPixels(1950));

    QLabel *l1 = label(this, "Label1", QStringLiteral("Pelvano Text"), 240, 240, 3135, 615);
    QFont big(QStringLiteral("MS Sans Serif"));
    big.setPointSizeF(24);
    big.setBold(true);
    l1->setFont(big);
    QPalette p1 = l1->palette();
    p1.setColor(QPalette::WindowText, QColor(255, 192, 128));
    l1->setPalette(p1);

    QLabel *l2 = label(this, "Label2", Maker::legalNotice(), 1080, 840, 2415, 255);
    l2->setAlignment(Qt::AlignCenter);

    QLabel *l3 =
        label(this, "Label3", QStringLiteral("Win 95/98/2000/Me/XP"), 1080, 1200, 2415, 255);
    l3->setAlignment(Qt::AlignCenter);
    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPointSizeF(8.25);
    small.setBold(true);
    l3->setFont(small);

    QLabel *img1 = label(this, "Image1", QString(), 240, 960, 720, 720);
    img1->setPixmap(QIcon(QStringLiteral(":/images/program.svg")).pixmap(img1->size()));
    QLabel *img2 = label(this, "Image2", QString(), 2400, 1680, 1095, 240);
    img2->setPixmap(QIcon(QStringLiteral(":/images/banner.svg")).pixmap(img2->size()));
}

frmMDI *frmSplash::startUp()
{
    // Any number but 0 skips the splash; a value that is no number reads as the default 0.
    const int intro = Settings::file().readInt(QStringLiteral("Main"), QStringLiteral("Intro"), 0);
    auto *frame = new frmMDI;
    frmSplash splash;
    lastShown = false;
    lastShownMs = 0;
    if (intro == 0) {
        QElapsedTimer shown;
        shown.start();
        splash.setGeometry(300, 200, 243, 155);
        splash.show();
        splash.raise();
        splash.setCursor(Qt::WaitCursor);
        paintNow(splash);
        frame->Load();
        paintNow(splash);
        // The rest of the two seconds passes without handling window events.
        const qint64 left = showMilliseconds - shown.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(left));
        splash.unsetCursor();
        lastShown = true;
        lastShownMs = shown.elapsed();
    } else {
        frame->Load();
    }
    // Closing the splash shows the frame; the splash's close must not end the run.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    splash.close();
    frame->show();
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
    return frame;
}
