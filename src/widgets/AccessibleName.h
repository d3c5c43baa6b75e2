#pragma once

#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <QWidget>

// Names a control for screen readers. The name is the control's accessible name; a combo
// box, which on Linux is announced by its label (the label relation) and not by that
// name, also gets a label that is never shown. Call it once the control has its parent.
namespace AccessibleName {

inline void set(QWidget *control, const QString &name)
{
    control->setAccessibleName(name);
    if (!qobject_cast<QComboBox *>(control) || !control->parentWidget())
        return;
    auto *label = new QLabel(name, control->parentWidget());
    label->setObjectName(QStringLiteral("accessibleLabel"));
    label->setBuddy(control);
    label->hide();
}

// The arrows that toolbars and menu bars show when their items do not fit: a name and a
// tool tip for each under the window.
inline void setForOverflowButtons(QWidget *window)
{
    for (QToolButton *b : window->findChildren<QToolButton *>()) {
        if (b->objectName() == QLatin1String("qt_toolbar_ext_button") ||
            b->objectName() == QLatin1String("qt_menubar_ext_button")) {
            b->setAccessibleName(QStringLiteral("Další položky"));
            b->setToolTip(QStringLiteral("Další položky"));
        }
    }
}

} // namespace AccessibleName
