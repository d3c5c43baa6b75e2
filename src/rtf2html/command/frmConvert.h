#pragma once

#include <QWidget>

// The borderless wait window shown on top while a document converts to HTML.
class frmConvert : public QWidget
{
    Q_OBJECT

public:
    explicit frmConvert(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
