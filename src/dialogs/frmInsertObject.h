#pragma once

#include "platform/richtext/EmbeddedFile.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class RichTextBox;
class SpringButton;

// The insert-object dialog "Vložit objekt": a new object of a kind from the list (an
// empty picture of a chosen size, a text note, the desktop's templates) or an object
// made from a chosen file, shown as its picture or as an icon. It opens with
// "Vytvořit nový" selected; OK closes it with the choice in request(), Storno and Escape
// close it with nothing chosen.
class frmInsertObject : public QDialog
{
    Q_OBJECT

public:
    struct Request
    {
        bool fromFile = false;
        QString fileName;        // from a file
        EmbeddedFile::Kind kind; // a new object
        QSize pictureSize;       // a new picture
        bool asIcon = false;
    };

    // templatesFolder: where the desktop's templates are (EmbeddedFile::templatesFolder()).
    explicit frmInsertObject(QWidget *owner = nullptr, const QString &templatesFolder = QString());

    QRadioButton *optCreateNew = nullptr;
    QRadioButton *optFromFile = nullptr;
    QLabel *lblKind = nullptr;
    QListWidget *lstKinds = nullptr;
    QLabel *lblWidth = nullptr;
    QSpinBox *txtWidth = nullptr;
    QLabel *lblHeight = nullptr;
    QSpinBox *txtHeight = nullptr;
    QLabel *lblFile = nullptr;
    QLineEdit *txtFile = nullptr;
    SpringButton *cbBrowse = nullptr;
    QCheckBox *chbIcon = nullptr;
    QLabel *lblResult = nullptr;
    SpringButton *cbOK = nullptr;
    SpringButton *cbCancel = nullptr;

    // What OK chose; nullopt before OK (or after Storno).
    std::optional<Request> request() const { return m_request; }

    // Event procedures.
    void optCreateNew_Click();
    void optFromFile_Click();
    void lstKinds_Click();
    void cbBrowse_Click();
    void cbOK_Click();
    void cbCancel_Click();

    // Makes the object the request asks for and puts it at the box's selection as one
    // character; a new object is opened for editing at once. What went wrong, if anything
    // (then nothing was inserted).
    static std::optional<EmbeddedFile::Error> insert(RichTextBox *box, const Request &request);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showChoice();

    QList<EmbeddedFile::Kind> m_kinds;
    std::optional<Request> m_request;
};
