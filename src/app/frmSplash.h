#pragma once

#include <QWidget>

class frmMDI;

// The splash window: shown (unless the settings say to skip it) while the frame
// loads hidden, and then for two seconds in all; closing it shows the frame.
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    explicit frmSplash(QWidget *parent = nullptr);

    // The whole start-up: returns the frame, loaded and shown.
    static frmMDI *startUp();

    // How long the splash stays on screen, in milliseconds (tests may shorten it).
    static int showMilliseconds;
    // Whether the last start-up showed the splash, and for how long.
    static bool lastShown;
    static qint64 lastShownMs;
};
