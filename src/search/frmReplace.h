#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SpringButton;

// The Replace dialog "Nahrazování...": the text to find, its replacement, the case
// setting and the direction. "Nah&radit" selects the next occurrence and closes;
// "Nahradit &vše" replaces everything and stays. Its buttons act when the mouse button
// goes down over them.
class frmReplace : public QDialog
{
    Q_OBJECT

public:
    explicit frmReplace(QWidget *parent = nullptr);
    ~frmReplace() override;

    // The dialog while it is loaded, or null.
    static frmReplace *loaded();
    // Closes the dialog (the modal run returns).
    void Unload();

    QLabel *Label1 = nullptr;
    QLineEdit *txtFind = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtReply = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optDirection[2] = {nullptr, nullptr};
    QCheckBox *chbCase = nullptr;
    SpringButton *cbReplace = nullptr;
    SpringButton *cbReAll = nullptr;
    SpringButton *cbCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void txtFind_Change(const QString &text);
    void chbCase_Click(bool checked);
    void optDirection_Click(int index);
    void cbReplace_MouseDown();
    void cbReAll_MouseDown();
    void cbCancel_MouseDown();

    static frmReplace *s_loaded;
};
