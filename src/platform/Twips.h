#pragma once

// Twips (1440 to the inch) and screen pixels. Designed sizes and places are given
// in twips; the screen's twips per pixel is 1440 / the primary screen's logical DPI.
namespace Twips {

inline constexpr int PerInch = 1440;

double twipsPerPixel();
// Tests fix the ratio (0 returns to the screen's own).
void setTwipsPerPixelForTesting(double twipsPerPixel);

int toPixels(double twips);     // rounded to whole pixels
double toPixelsF(double twips); // exact, for layout values that round trip
int fromPixels(double pixels);  // rounded to whole twips

} // namespace Twips
