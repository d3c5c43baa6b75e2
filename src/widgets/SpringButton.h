#pragma once

#include <QCheckBox>

// The push button of every dialog: a two-state graphical check box whose command
// runs on the click (or, for find and replace, already when the mouse button goes
// down over it) and which springs back up when the mouse button is released.
class SpringButton : public QCheckBox
{
    Q_OBJECT

public:
    enum Trigger { OnClick, OnPress };

    explicit SpringButton(const QString &text, QWidget *parent = nullptr,
                          Trigger trigger = OnClick);

    Trigger trigger() const { return m_trigger; }

signals:
    // The button's command.
    void command();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    QSize sizeHint() const override;

private:
    Trigger m_trigger;
};
