#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SpringButton;

// The Find dialog "Hledání...": the text to find, the case setting and the direction.
// Its buttons act when the mouse button goes down over them. It exists from its load
// (the constructor) until it is destroyed; what it leaves behind is in Main().
class frmFind : public QDialog
{
    Q_OBJECT

public:
    explicit frmFind(QWidget *parent = nullptr);
    ~frmFind() override;

    // The dialog while it is loaded, or null.
    static frmFind *loaded();
    // Closes the dialog (the modal run returns).
    void Unload();

    QLabel *Label1 = nullptr;
    QLineEdit *txtFind = nullptr;
    QCheckBox *chbCase = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optDirection[2] = {nullptr, nullptr};
    SpringButton *cbFind = nullptr;
    SpringButton *cbCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void txtFind_Change(const QString &text);
    void chbCase_Click(bool checked);
    void optDirection_Click(int index);
    void cbFind_MouseDown();
    void cbCancel_MouseDown();

    static frmFind *s_loaded;
};
