#pragma once

class QCoreApplication;

namespace Translations {
// Makes the program Czech whatever the process's language: dates, times and numbers
// in the Czech way, and Qt's own texts (standard buttons, Qt's dialogs and context
// menus) from Qt's Czech catalogue, with our own catalogue for the few texts that Qt's
// lacks. Returns false when Qt's catalogue was not found (our own is there anyway).
bool installCzech(QCoreApplication &app);
} // namespace Translations
