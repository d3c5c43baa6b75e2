#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QPushButton;
class QWidget;
class SpringButton;
class QWidget;

// The symbol chart "Symboly...": every character from 33 to 255 as a button in a grid,
// in the active document's font. Double clicks (or clicks on the large view) collect
// characters; "Vložit" puts them in place of the active document's selection. The
// window builds its grid when it is created and keeps nothing after it is closed.
class frmSymbols : public QDialog
{
    Q_OBJECT

public:
    explicit frmSymbols(QWidget *frame = nullptr);

    static constexpr int FirstCode = 33;
    static constexpr int LastCode = 255;
    static constexpr int Columns = 21;
    static constexpr int CellTwips = 375;

    // The character a code stands for in the program's single-byte character set.
    static QChar character(int code);
    // A button's caption: the character, the ampersand doubled so that it shows once.
    static QString caption(int code);

    // The grid: index 0 is the designed template, 33 to 255 the loaded buttons
    // (their index is their character code); other indexes hold nothing.
    QPushButton *optZnak(int index) const;

    QWidget *Picture1 = nullptr;
    QLabel *lblView = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblInsert = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblFontName = nullptr;
    SpringButton *cbInsert = nullptr;
    SpringButton *cbCancel = nullptr;

    // The collected characters.
    QString collected() const;

    // Event procedures.
    void optZnak_GotFocus(int index);
    void optZnak_LostFocus(int index);
    void optZnak_DblClick(int index);
    void lblView_Click();
    void cbInsert_Click();
    void cbCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    QPushButton *newButton(int index);
    void setButtonBack(QPushButton *button, qint32 color);
    void appendCollected(const QString &text);

    std::array<QPushButton *, LastCode + 1> m_optZnak{};
    QString m_viewChar = QStringLiteral("!"); // the character the large view shows
};
