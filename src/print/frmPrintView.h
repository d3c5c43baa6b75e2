#pragma once

#include "print/PageLayout.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QToolBar;
class QWidget;
class RichTextBox;

// The print preview: the document's pages as printing cuts them, drawn once at full
// size on a hidden surface and stretched onto five zoom pictures (150, 100, 75, 50 and
// 25 per cent); a scale change only shows another picture.
class frmPrintView : public QDialog
{
    Q_OBJECT

public:
    // Prepares page 1 at scale "25" for the text of `box`.
    explicit frmPrintView(QWidget *parent, RichTextBox *box);

    // The designed controls.
    QToolBar *tbarPrint = nullptr;
    QComboBox *cboScale = nullptr;
    QComboBox *cboPageNo = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblTotalPages = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QFrame *PicZ = nullptr;
    QLabel *Pic[5] = {}; // Pic1 ("150") to Pic5 ("25")
    QImage PicX;         // the hidden full-size page

    // A toolbar button by key: close, print, zoomin, zoomout, previous, next.
    QAction *button(const QString &key) const;
    QLabel *zoomPicture(int index) const; // 1 to 5

    int TotalPages = 1;
    // The first character of every page, as the printer cuts them.
    QList<int> PageStarts;
    int ZoomLevel = 5;
    bool HideZoomPicture = false;

    // Draws page `page` of the text on `surface`.
    void FormPreviewPage(QImage &surface, int page);
    bool CopyToZoomPicture(int index);
    void ShowZoomPicture();
    void UpdatePageButtons();
    void PreviousPage();
    void NextPage();
    void ZoomIn();
    void ZoomOut();
    void tbarPrint_ButtonClick(const QString &key);
    void cboScale_Click();
    void cboPageNo_Click();
    void Form_Resize();

private:
    void Form_Load();
    PageLayout pageLayout() const;
    bool copyAll();
    void scrolled();
    int pageValue() const;

    QPointer<RichTextBox> m_box;
    bool m_loading = false;
};
