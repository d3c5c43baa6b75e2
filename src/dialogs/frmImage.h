#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class DirListBox;
class DriveListBox;
class FileListBox;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QWidget;
class RichTextBox;
class SpringButton;
class QWidget;

// The insert-image dialog " Vložení obrázku...": browse for a picture file, see it at
// full size and as a stretched thumbnail with its size, and put it at the active
// document's selection. The picture travels through the clipboard, which gets back the
// plain text it held when the dialog was created.
class frmImage : public QDialog
{
    Q_OBJECT

public:
    explicit frmImage(QWidget *frame = nullptr);

    // The file pattern of a position in the type box, empty outside the list.
    static QString typePattern(int index);
    // A folder and a file name joined by one separator, also in a root folder.
    static QString pictureFilePath(const QString &folder, const QString &name);
    // Bitmaps, GIF, icons, JPEG and other formats Qt reads; Windows metafiles give
    // the bitmap they draw. A null image when the file holds no picture.
    static QImage loadPicture(const QString &path);

    DriveListBox *Drive1 = nullptr;
    DirListBox *Dir1 = nullptr;
    FileListBox *File1 = nullptr;
    QComboBox *cboType = nullptr;
    QFrame *Picture1 = nullptr;
    QLabel *picImage = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *lblHeight = nullptr;
    QLabel *lblWidth = nullptr;
    QLabel *lblSize = nullptr;
    SpringButton *cbInsert = nullptr;
    SpringButton *cbCancel = nullptr;
    RichTextBox *rtbClipboard = nullptr;

    // picImage's picture (null when cleared) and what the box shows: its own size in
    // the window colour with the picture drawn at the top left.
    QImage picture() const { return m_picture; }
    QImage image() const;
    // The picture Image2 stretches over its square.
    QImage thumbnail() const { return m_thumbnail; }

    // Event procedures.
    void Drive1_Change();
    void Dir1_Change();
    void cboType_Click();
    void File1_Click();
    void VScroll1_Change();
    void HScroll1_Change();
    void cbInsert_Click();
    void cbCancel_Click();

private:
    void Form_Load();
    void setPicture(const QImage &picture);

    QImage m_picture;
    QImage m_thumbnail;
};
