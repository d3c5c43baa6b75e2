#pragma once

#include "../document/DocFixture.h"
#include "widgets/SpringButton.h"

#include <QAction>
#include <QTest>
#include <QTimer>
#include <functional>

// A frame with one document holding `text`, and helpers to drive the modal search
// dialogs from inside their modal run.
struct SearchFixture : DocFixture
{
    frmDoc *doc = nullptr;
    RichTextBox *rtb = nullptr;

    explicit SearchFixture(const QString &text = QString())
    {
        doc = FileCommands::NewDocument();
        rtb = doc->rtbText();
        rtb->SetText(text);
        rtb->SetSelStart(0);
        doc->setMarker(QString()); // as if just loaded
        Main().NewSearch = false;  // as at start of the program
        services.prompts.calls.clear();
    }

    // A menu command of the document window, as its shortcut runs it.
    void command(const char *menuItem) const
    {
        QAction *a = doc->menuItem(QLatin1String(menuItem));
        QVERIFY2(a, menuItem);
        a->trigger();
    }

    QStringList messages() const
    {
        QStringList out;
        for (const auto &c : services.prompts.calls)
            out << c.text;
        return out;
    }

    // A mouse press and release over a dialog button, as the user makes them.
    static void press(SpringButton *button, Qt::MouseButton mouse = Qt::LeftButton)
    {
        QTest::mousePress(button, mouse);
        if (button->isVisible())
            QTest::mouseRelease(button, mouse);
    }
};

// Acts on the modal dialog `Dlg` once its modal run has started; afterwards `ran`
// tells whether it was open and `stayedOpen` whether the actions left it open (it is
// then closed by its close box).
template <typename Dlg> class OnOpen
{
public:
    bool ran = false;
    bool stayedOpen = false;

    explicit OnOpen(std::function<void(Dlg *)> act) : m_act(std::move(act))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            Dlg *dialog = Dlg::loaded();
            if (!dialog || !dialog->isVisible())
                return;
            ran = true;
            m_act(dialog);
            stayedOpen = Dlg::loaded() == dialog && dialog->isVisible();
            if (stayedOpen)
                dialog->close();
        });
        m_timer.start(0);
    }

private:
    std::function<void(Dlg *)> m_act;
    QTimer m_timer;
};
