/*
 * Puts Qt dialogs behind the Prompts interface. MsgBox turns the flag values into a QMessageBox
 * with Czech button texts and maps the button pressed back to an Answer value; InputBox wraps
 * QInputDialog. Both sit over the active window.
 */
#include "platform/Prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

QString Prompts::title()
{
    return QStringLiteral("Pelvano Text");
}

int QtPrompts::MsgBox(const QString &text, int flags)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title());
    // The design joins lines with CR LF; Qt shows a bare LF as the line break.
    box.setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Only the Question bit (32) gives an icon. The low three bits choose the buttons, and any
    // value there other than YesNoCancel or YesNo gives an OK box.
    box.setIcon((flags & Question) ? QMessageBox::Question : QMessageBox::NoIcon);
    if ((flags & 7) == YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ano"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Ne"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Storno"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes: return Yes;
        case QMessageBox::No: return No;
        // Escape and the close box come back as Cancel.
        default: return Cancel;
        }
    }
    if ((flags & 7) == YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Anything but Yes, however the box was closed, counts as No.
        return box.exec() == QMessageBox::Yes ? Yes : No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Ok;
}

QString QtPrompts::InputBox(const QString &prompt, const QString &boxTitle,
                            const QString &defaultText)
{
    bool ok = false;
    const QString s =
        QInputDialog::getText(QApplication::activeWindow(), boxTitle.isEmpty() ? title() : boxTitle,
                              QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                              QLineEdit::Normal, defaultText, &ok);
    // A cancelled box and an accepted empty entry both give an empty text.
    return ok ? s : QString();
}
