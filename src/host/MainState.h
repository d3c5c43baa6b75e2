#pragma once

#include <QString>

// The search shared by Find and Replace and by all document windows.
struct SearchState
{
    QString FindText;
    QString ReplaceText;
    bool MatchCase = false;
    int SearchDirection = 1; // 1 down, 0 up
    bool NewSearch = false;
    int SearchPos = 0;
};

// Page margins in inches, and whether a dialog asked for the print to run.
struct PrintSettings
{
    double MarginLeft = 1;
    double MarginRight = 1;
    double MarginTop = 1;
    double MarginBottom = 1;
    bool PrintRequested = false;
};

// The documents of the run: the counter behind the "Dokument N" captions, and the size
// of the file last loaded, saved or activated.
struct DocumentCounter
{
    int DocumentCount = 0; // documents created by New; only grows
    QString FileSizeText;  // size in bytes, decimal
};

// The shared state of the Main module: alive for the whole run, reached by every
// window through Main(). Each part is also reachable on its own, so that a subsystem
// sees only what it works with.
struct MainState : DocumentCounter, SearchState, PrintSettings
{
    // What the frame's load sets (the counter lives with the run, not the frame).
    void resetForFrameLoad()
    {
        static_cast<PrintSettings &>(*this) = PrintSettings();
        SearchDirection = 1;
    }
};

MainState &Main();
inline SearchState &searchState()
{
    return Main();
}
inline PrintSettings &printSettings()
{
    return Main();
}
inline DocumentCounter &documentCounter()
{
    return Main();
}
