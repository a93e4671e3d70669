#pragma once

// A date picker that takes a date typed from its start as it is typed.
//
// QDateEdit edits its text section by section and fits every section into
// the allowed range as it is typed, so a date typed over its text
// ("2024/05/09" after Ctrl+A, or into the year section) can end up as
// another date. Here, a digit typed over the whole text or at its start (the
// year section), or Backspace or Delete over the whole text, starts a typed
// date instead: the picker shows the characters as they come and takes the
// date once it is whole ("yyyy/MM/dd" as soon as it is typed; "yyyy/M/d",
// or a year and month or a year alone that keep the shown day and month, on
// Enter, Tab, leaving the picker or CommitTypedDate). A typed date that is
// not a date from minimumDate() to maximumDate() is refused: the picker
// keeps its previous date and emits DateRefused.

#include <QDateEdit>
#include <optional>

namespace gleanory {

class DatePicker : public QDateEdit {
  Q_OBJECT

 public:
  explicit DatePicker(QWidget* parent = nullptr);

  // Ends a date being typed: takes it, or refuses it. False when a typed
  // date was refused; true when it was taken or none was being typed.
  bool CommitTypedDate();

  // The date that "yyyy/M/d" (one or two digits for month and day) names;
  // "yyyy/M" and "yyyy" take the missing day and month from `shown`.
  // Invalid for anything else.
  static QDate ParseTypedDate(const QString& text, const QDate& shown);

 signals:
  // `typed` was refused; the picker shows its previous date again.
  void DateRefused(const QString& typed);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  QValidator::State validate(QString& input, int& position) const override;

 private:
  bool StartsTyping(const QKeyEvent& event) const;
  // Applies a key to the typed text; false when the key ends the typing.
  bool TypeKey(const QKeyEvent& event);
  // Shows the previous date again and ends the typing.
  void CancelTypedDate();

  std::optional<QString> typed_;  // the characters typed so far, while a date is typed
};

}  // namespace gleanory
