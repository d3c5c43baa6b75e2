#pragma once

#include <QCheckBox>

class QKeyEvent;

// The push button of every dialog: a two-state graphical check box whose command
// runs on the click (or, for find and replace, already when the mouse button goes
// down over it) and which springs back up when the mouse button is released. A button
// that acts on the press also runs from its access key (Alt and the underlined letter)
// and, as its dialog's default, from Enter.
class SpringButton : public QCheckBox
{
    Q_OBJECT

public:
    enum Trigger { OnClick, OnPress };

    explicit SpringButton(const QString &text, QWidget *parent = nullptr,
                          Trigger trigger = OnClick);

    Trigger trigger() const { return m_trigger; }

    // The dialog's default button: Enter runs it unless another button has the focus.
    bool isDefault() const { return m_default; }
    void setDefault(bool on);

    // Runs the button for a key event that reached its dialog `window`: Enter (or the
    // keypad's Enter) runs the focused button, else the default one. True when a
    // button ran.
    static bool runForEnter(QWidget *window, const QKeyEvent *event);

signals:
    // The button's command.
    void command();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    QSize sizeHint() const override;

private:
    // Runs the command once, as the press of a mouse button does.
    void runFromKeyboard();

    Trigger m_trigger;
    bool m_default = false;
};
