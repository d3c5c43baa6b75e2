#include "app/Application.h"

#include "app/frmMDI.h"
#include "app/frmRecovery.h"
#include "app/frmSplash.h"
#include "document/Autosave.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QFont>
#include <memory>

namespace Application {

void prepare(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Pelvano Text"));
    app.setApplicationVersion(QStringLiteral("%1.%2.%3")
                                  .arg(PT_VERSION_MAJOR)
                                  .arg(PT_VERSION_MINOR)
                                  .arg(PT_VERSION_PATCH));
    Translations::installCzech(app);
    // fontconfig would give DejaVu Sans for these; the metric-compatible face is wanted.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

int run(QApplication &app)
{
    prepare(app);
    std::unique_ptr<frmMDI> frame(frmSplash::startUp());
    // Copies of modified documents are kept from now on; those of a run that did not end
    // normally are offered first.
    Autosave::start();
    frmRecovery::offer(Autosave::instance()->store(), frame.get());
    // The frame's close ends the run.
    app.setQuitOnLastWindowClosed(true);
    const int code = app.exec();
    Autosave::stop();
    return code;
}

} // namespace Application
