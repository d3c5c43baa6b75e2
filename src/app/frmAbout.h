#pragma once

#include <QDialog>
#include <QRect>

class QLabel;
class SpringButton;

// The about box: the product name and version, the maker's contact data with a
// link that starts a message to the maker and one that opens the maker's web page.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *lblVersion = nullptr;
    QLabel *Label12 = nullptr; // the support e-mail link
    QLabel *Label13 = nullptr; // the web link
    SpringButton *cbClose = nullptr;

    // The hand pointer the links show.
    static QCursor handCursor();

    // Event procedures.
    void Label12_Click();
    void Label13_Click();
    void cbClose_Click();

    // The outlines drawn on the box (rounded rectangles), in pixels.
    QRect Shape1;
    QRect Shape2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load();
};
