/*
 * A host that registers itself as the Host instance for its lifetime and replaces the frame with
 * plain state: the tests set the active document, the dialog and the owner widget directly, and
 * panel texts and enabled flags are kept in maps. Every widget query returns null, every part
 * reports visible, and every frame action does nothing.
 */
#pragma once

#include "host/Host.h"
#include "platform/CommonDialog.h"

#include <QMap>

// A host without a frame: it keeps what the status panels were given and has no
// toolbars, so the logic below the frame is tested on its own.
class TestHost : public Host
{
public:
    TestHost() { Host::setInstance(this); }
    // Destruction sets the instance to null, even if another host was installed after this one.
    ~TestHost() override { Host::setInstance(nullptr); }

    HostDocument *document = nullptr;
    QMap<Panel, QString> texts;
    QMap<Panel, bool> enabled;
    CommonDialog dialog;
    QWidget *owner = nullptr;

    QWidget *window() override { return owner; }
    HostDocument *activeDocument() const override { return document; }
    // A panel that was never set reads as an empty string, and as disabled below.
    QString panelText(Panel panel) const override { return texts.value(panel); }
    void setPanelText(Panel panel, const QString &text) override { texts[panel] = text; }
    bool panelEnabled(Panel panel) const override { return enabled.value(panel); }
    void setPanelEnabled(Panel panel, bool on) override { enabled[panel] = on; }
    CommonDialog &cDialog() override { return dialog; }
    QAction *mainButton(const QString &) const override { return nullptr; }
    QAction *formatButton(const QString &) const override { return nullptr; }
    QComboBox *cboFFont() const override { return nullptr; }
    QComboBox *cboFSize() const override { return nullptr; }
    QFrame *picFColor() const override { return nullptr; }
    QFrame *picOldColor() const override { return nullptr; }
    bool partVisible(Part) const override { return true; }
    QMdiArea *mdiArea() const override { return nullptr; }
    void showMenus(const QList<QMenu *> &) override {}
    void showFrameMenus() override {}
    void setDocumentState() override {}
    void setNoDocumentState() override {}
    void refreshFileLists() override {}
    void runCommand(const QString &, HostDocument *) override {}
    void fillWindowList(QMenu *) override {}
    void EndProgram() override {}
};
