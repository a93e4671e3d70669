#pragma once

// Conversions between the window's Qt values and the rest of the system's:
// code page 932 byte strings and calendar dates.

#include <QDate>
#include <QString>
#include <chrono>
#include <string>

namespace gleanory {

// Code page 932 text as the window shows it; carried characters (see
// UTF8ToCarriedAnsi) come back as they were.
QString FromAnsi(const std::string& cp932);
// The window's text in code page 932, carrying every character that code
// page 932 does not hold exactly, so that a keyword reaches the search and
// the settings file as it was typed.
std::string ToAnsi(const QString& text);

std::chrono::year_month_day ToYearMonthDay(const QDate& date);
QDate FromYearMonthDay(const std::chrono::year_month_day& date);

// The earliest date of the date range, and the pickers' default start.
inline QDate DefaultBeginDate() {
  return QDate(2004, 1, 1);
}

}  // namespace gleanory
