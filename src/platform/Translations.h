#pragma once

class QCoreApplication;

namespace Translations {
// Loads Qt's own Czech translations, whatever the process's language, so that
// standard buttons and Qt's dialogs speak Czech. Returns false when none was found.
bool installCzech(QCoreApplication &app);
} // namespace Translations
