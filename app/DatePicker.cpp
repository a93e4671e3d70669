#include "app/DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace gleanory {
namespace {

constexpr qsizetype kWholeDateLength = 10;  // "yyyy/MM/dd"

bool IsDateCharacter(const QString& text) {
  return text.size() == 1 && (text[0].isDigit() || text[0] == u'/');
}

// Keys that edit the typed text carry no modifier other than Shift or the keypad's.
bool IsPlainKey(const QKeyEvent& event) {
  return (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
}

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {}

QDate DatePicker::ParseTypedDate(const QString& text, const QDate& shown) {
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4})(?:/(\\d{1,2})(?:/(\\d{1,2}))?)?$"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) return {};
  const auto part = [&match](int group, int missing) {
    return match.hasCaptured(group) ? match.captured(group).toInt() : missing;
  };
  return QDate(part(1, 0), part(2, shown.month()), part(3, shown.day()));
}

bool DatePicker::StartsTyping(const QKeyEvent& event) const {
  if (!IsPlainKey(event)) return false;
  const QLineEdit& edit = *lineEdit();
  const bool wholeSelected = edit.hasSelectedText() && edit.selectedText() == edit.text();
  if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) return wholeSelected;
  const bool atStart =
      edit.hasSelectedText() ? edit.selectionStart() == 0 : edit.cursorPosition() == 0;
  return event.text().size() == 1 && event.text()[0].isDigit() && (wholeSelected || atStart);
}

bool DatePicker::TypeKey(const QKeyEvent& event) {
  if (!IsPlainKey(event)) return false;
  if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) {
    // Over the selected text, either key erases it all; after that,
    // Backspace takes back the last character.
    if (lineEdit()->hasSelectedText())
      typed_->clear();
    else if (event.key() == Qt::Key_Backspace)
      typed_->chop(1);
    return true;
  }
  if (!IsDateCharacter(event.text())) return false;
  if (typed_->size() < kWholeDateLength) typed_->append(event.text());
  return true;
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
  if (!typed_ && StartsTyping(*event)) typed_ = QString();
  if (typed_) {
    if (event->key() == Qt::Key_Escape) {
      CancelTypedDate();
      event->accept();
      return;
    }
    if (TypeKey(*event)) {
      lineEdit()->setText(*typed_);
      event->accept();
      static const QRegularExpression whole(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
      if (whole.match(*typed_).hasMatch()) CommitTypedDate();
      return;
    }
    // Any other key (Enter, Tab, an arrow, ...) first ends the typing.
    CommitTypedDate();
  }
  QDateEdit::keyPressEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
  CommitTypedDate();
  QDateEdit::focusOutEvent(event);
}

QValidator::State DatePicker::validate(QString& input, int& position) const {
  // While a date is typed the picker reads nothing from its text.
  if (typed_) return QValidator::Intermediate;
  return QDateEdit::validate(input, position);
}

bool DatePicker::CommitTypedDate() {
  if (!typed_) return true;
  const QString typed = *typed_;
  if (typed.isEmpty()) {
    // Everything erased and nothing typed: the date stays as it was.
    CancelTypedDate();
    return true;
  }
  const QDate date = ParseTypedDate(typed, this->date());
  const bool taken = date.isValid() && date >= minimumDate() && date <= maximumDate();
  typed_.reset();
  // Shows the date in full, also when it did not change.
  setDateTime(taken ? QDateTime(date, time()) : dateTime());
  if (!taken) emit DateRefused(typed);
  return taken;
}

void DatePicker::CancelTypedDate() {
  typed_.reset();
  setDateTime(dateTime());
}

}  // namespace gleanory
