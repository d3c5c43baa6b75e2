/*
 * Converts between twips and pixels through one ratio. A test can fix that ratio; otherwise it is
 * read from the primary screen at each call.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
double forcedRatio = 0;
}

namespace Twips {

double twipsPerPixel()
{
    if (forcedRatio > 0)
        return forcedRatio;
    if (auto *screen = QGuiApplication::primaryScreen()) {
        const double dpi = screen->logicalDotsPerInchX();
        if (dpi > 0)
            return PerInch / dpi;
    }
    // Without a screen, the ratio of a 96 DPI screen is used.
    return 15.0;
}

void setTwipsPerPixelForTesting(double ratio)
{
    forcedRatio = ratio;
}

double toPixelsF(double twips)
{
    return twips / twipsPerPixel();
}

int toPixels(double twips)
{
    return int(std::lround(toPixelsF(twips)));
}

int fromPixels(double pixels)
{
    return int(std::lround(pixels * twipsPerPixel()));
}

} // namespace Twips
