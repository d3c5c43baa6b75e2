#pragma once

#include <QString>

// The maker's data shown in the about box, the splash and the status bar.
namespace Maker {

inline QString webAddress()
{
    return QStringLiteral("https://www.pelvano.example/");
}
inline QString supportEmail()
{
    return QStringLiteral("podpora@pelvano.example");
}
inline QString author()
{
    return QStringLiteral("Pelvano Software");
}
inline QString postalAddress()
{
    return QStringLiteral("Vinohradská 1\n120 00 Praha 2");
}
inline QString country()
{
    return QStringLiteral("Česká republika");
}
inline QString legalNotice()
{
    return QStringLiteral("© 2026 Pelvano Software");
}

// The program's version, defined once by the build.
inline QString version()
{
    return QStringLiteral("%1.%2.%3")
        .arg(PT_VERSION_MAJOR)
        .arg(PT_VERSION_MINOR)
        .arg(PT_VERSION_PATCH);
}

} // namespace Maker
