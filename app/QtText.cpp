/*
 * Bridges Qt values to the rest of the system: code page 932 text goes through the carrying
 * conversions via UTF-8, and dates map field by field between QDate and std::chrono.
 */
#include "app/QtText.h"

#include "site/CodePage.h"

namespace gleanory {

QString FromAnsi(const std::string& cp932) {
  return QString::fromStdString(CarriedAnsiToUTF8(cp932));
}

std::string ToAnsi(const QString& text) {
  return UTF8ToCarriedAnsi(text.toStdString());
}

std::chrono::year_month_day ToYearMonthDay(const QDate& date) {
  // Qt's int month and day are cast to the unsigned values chrono takes.
  return std::chrono::year_month_day{std::chrono::year(date.year()),
                                     std::chrono::month(static_cast<unsigned>(date.month())),
                                     std::chrono::day(static_cast<unsigned>(date.day()))};
}

QDate FromYearMonthDay(const std::chrono::year_month_day& date) {
  return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
               static_cast<int>(static_cast<unsigned>(date.day())));
}

}  // namespace gleanory
