#include "platform/LocaleText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace LocaleText {

QString shortDate()
{
    return shortDate(QDate::currentDate(), QLocale());
}

QString shortDate(const QDate &date, const QLocale &locale)
{
    // The locale's short format, its two-digit year widened to four digits.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString fmt = locale.dateFormat(QLocale::ShortFormat);
    fmt.replace(twoDigitYear, QStringLiteral("yyyy"));
    return locale.toString(date, fmt);
}

QString shortTime()
{
    return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
}

QString longTime()
{
    // The locale's long time format, without the time zone Qt appends to it.
    QString fmt = QLocale().timeFormat(QLocale::LongFormat);
    fmt.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return QLocale().toString(QTime::currentTime(), fmt.trimmed());
}

QString groupedNumber(qlonglong n)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(n);
}

} // namespace LocaleText
