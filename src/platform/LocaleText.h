#pragma once

#include <QString>

class QDateTime;

// Dates, times and numbers as the user's locale writes them.
namespace LocaleText {

QString shortDate(); // today, the short date format
QString shortTime(); // now, the short time format
QString longTime();  // now, with seconds (no time zone)
// "#,##0": digits grouped as the locale groups thousands, no decimals.
QString groupedNumber(qlonglong n);

} // namespace LocaleText
