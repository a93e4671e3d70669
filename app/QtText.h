#pragma once

// Conversions between the window's Qt values and the rest of the system's:
// code page 932 byte strings and calendar dates.

#include <QDate>
#include <QString>
#include <chrono>
#include <string>

namespace gleanory {

// Code page 932 text as the window shows it.
QString FromAnsi(const std::string& cp932);
// The window's text in code page 932 (a character that code page 932 lacks
// becomes its look-alike or "?", as an ANSI edit box gives it).
std::string ToAnsi(const QString& text);

std::chrono::year_month_day ToYearMonthDay(const QDate& date);
QDate FromYearMonthDay(const std::chrono::year_month_day& date);

// The earliest date of the date range, and the pickers' default start.
inline QDate DefaultBeginDate() {
  return QDate(2004, 1, 1);
}

}  // namespace gleanory
