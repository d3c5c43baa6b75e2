#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class SpringButton;

// The page setup dialog: the four print margins in inches, each chosen from 0,00 to
// 4,00 in steps of 0,05 (typed values are clamped to that range and snapped to the
// steps; text that is no number leaves its margin as it was). "Tisk..." asks the
// caller to print with the margins from before the dialog.
class frmPageSetup : public QDialog
{
    Q_OBJECT

public:
    explicit frmPageSetup(QWidget *parent = nullptr);

    // The designed controls.
    QGroupBox *Frame1 = nullptr;
    QComboBox *cboLeft = nullptr;
    QComboBox *cboRight = nullptr;
    QComboBox *cboTop = nullptr;
    QComboBox *cboBottom = nullptr;
    QLabel *Label9 = nullptr;
    SpringButton *cbUsing = nullptr;
    SpringButton *cbCancel = nullptr;
    SpringButton *cbPrint = nullptr;

    // The list entry for a margin: round(margin / 0.05), half to even, within 0 to 80.
    static int entryIndex(double margin);
    // A box's text as a margin, or `old` when it is no number.
    static double marginFromText(const QString &text, double old);

    void cbUsing_Click();
    void cbCancel_Click();
    void cbPrint_Click();

private:
    void Form_Load();
};
