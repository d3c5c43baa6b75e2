#pragma once

#include <QString>

class QDate;
class QDateTime;
class QLocale;

// Dates, times and numbers as the user's locale writes them.
namespace LocaleText {

QString shortDate(); // today, the short date format with the year in full
// A date in the locale's short format, the year always with its four digits
// ("13.12.2026", not "13.12.26").
QString shortDate(const QDate &date, const QLocale &locale);
QString shortTime(); // now, the short time format
QString longTime();  // now, with seconds (no time zone)
// "#,##0": digits grouped as the locale groups thousands, no decimals.
QString groupedNumber(qlonglong n);

} // namespace LocaleText
