#pragma once

#include <QString>

// The shared state of the Main module: alive for the whole run, reached by every
// window through Main().
struct MainState
{
    int DocumentCount = 0; // documents created by New; gives "Dokument N" captions
    QString FileSizeText;  // size in bytes of the file last loaded/saved/activated, decimal

    // Search state shared by Find and Replace and by all document windows.
    QString FindText;
    QString ReplaceText;
    bool MatchCase = false;
    int SearchDirection = 1; // 1 down, 0 up
    bool NewSearch = false;
    int SearchPos = 0;

    // Print margins in inches.
    double MarginLeft = 1;
    double MarginRight = 1;
    double MarginTop = 1;
    double MarginBottom = 1;
    bool PrintRequested = false;

    // What the frame's load sets (DocumentCount lives with the run, not the frame).
    void resetForFrameLoad()
    {
        MarginLeft = MarginRight = MarginTop = MarginBottom = 1;
        PrintRequested = false;
        SearchDirection = 1;
    }
};

MainState &Main();
