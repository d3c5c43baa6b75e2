#pragma once

#include <QCheckBox>

// A check box whose caption wraps onto further lines within the box's width, as the
// designed check boxes of the search dialogs do; the whole box takes the click.
class WrapCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrapCheckBox(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
