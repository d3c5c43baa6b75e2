#pragma once

#include "ScriptedServices.h"
#include "TestSupport.h"
#include "app/StatusBar.h"
#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "editing/Ruler.h"
#include "host/MainState.h"
#include "platform/richtext/RichTextBox.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

// A loaded, shown frame with scripted prompts and dialogs and its own settings file.
struct DocFixture
{
    ScopedSettingsFolder settings;
    ScopedScriptedServices services;
    std::unique_ptr<frmMDI> frame;

    DocFixture()
    {
        Main() = MainState();
        frame = std::make_unique<frmMDI>();
        frame->Load();
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }
    ~DocFixture()
    {
        // Close what is left without questions.
        for (frmDoc *d : FileCommands::documents())
            d->setMarker(QString());
        FileCommands::CloseAll();
        settle();
        frame.reset();
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmDoc *active() const { return FileCommands::activeDocument(); }
    StatusBar *sb() const { return frame->sbBar(); }
    // Types text as a change of the document (the marker follows).
    static void type(frmDoc *doc, const QString &text)
    {
        doc->rtbText()->setFocus();
        doc->rtbText()->SetSelText(text);
    }
};
