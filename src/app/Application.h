#pragma once

class QApplication;

namespace Application {
// What the program sets up before its first window: Czech translations and the
// substitutes for the fonts the design names.
void prepare(QApplication &app);
// The whole run: start-up, the event loop, the end.
int run(QApplication &app);
} // namespace Application
