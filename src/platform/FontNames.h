#pragma once

#include <QString>
#include <QStringList>

// The font names the program offers: every screen font family once, and the names of
// fonts that documents use and the system stands in for with an installed font.
namespace FontNames {

// A family as a user knows it: without the foundry Qt appends when more than one
// foundry makes a family ("Nimbus Roman [UKWN]" is "Nimbus Roman").
QString familyName(const QString &qtFamily);

// The screen font families in the system's order, each once, foundries dropped.
QStringList screenFamilies();

// Common document font names that the system substitutes by an installed font (Arial
// by Liberation Sans, Helvetica by Nimbus Sans, ...): a document's font of that name
// shows in that font, so it can be picked by its own name.
QStringList substitutedNames();

// The screen families and the substituted names together, sorted alphabetically
// without regard to case.
QStringList all();

} // namespace FontNames
