#pragma once

#include <QDialog>
#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class SpringButton;
class frmMDI;

// The options dialog: the look of new documents (font, size, background, ruler) on
// one page, the splash and the file panel's pattern on the other. "Použít" writes the
// choices to the settings file; new document windows take them up, open ones do not.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    explicit frmOptions(frmMDI *frame);

    // The designed controls.
    QPushButton *obOpt[2] = {nullptr, nullptr};
    QGroupBox *fDoc = nullptr;
    QGroupBox *fOther = nullptr;
    QComboBox *cboDfname = nullptr;
    QComboBox *cboDfsize = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *cmdDfcolor = nullptr;
    QPushButton *cmdDdocbg = nullptr;
    QCheckBox *chbRuler = nullptr;
    QGroupBox *Frame2 = nullptr;
    QWidget *picDview = nullptr;
    QLabel *lblDview = nullptr;
    QComboBox *cboSuffix = nullptr;
    QCheckBox *chbIntro = nullptr;
    SpringButton *cOld = nullptr;
    SpringButton *cOK = nullptr;
    SpringButton *cbCancel = nullptr;

    // The colour a colour button shows (an OleColor value).
    static qint32 buttonColor(const QPushButton *button);

    // Event procedures.
    void obOpt_Click(int index);
    void cboDfname_Click();
    void cboDfsize_Click();
    void cmdDfcolor_Click();
    void cmdDdocbg_Click();
    void cOK_Click();
    void cOld_Click();
    void cbCancel_Click();

private:
    void Form_Load();
    void setButtonColor(QPushButton *button, qint32 color);
    void setPreviewBack(qint32 color);
    void setPreviewFore(qint32 color);
    bool chooseColor(QPushButton *button);

    frmMDI *m_frame;
};
