// The conditions panel: keyword, AND/OR, sort order, time range and dates,
// and the Clear button.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/QtText.h"
#include "app/TFrmMain.h"
#include "app/UserDialogs.h"

namespace gleanory {
namespace {

constexpr char kClearQuestion[] = "設定した条件を初期化します。\nよろしいですか？";
constexpr char kClearTitle[] = "変更確認";
// The tag that rdTime[4] gets in BuildControls; only this tag enables the date labels and pickers.
constexpr int kDateRangeTag = 5;
constexpr char kRefusedDateTitle[] = "Error";
constexpr char kDateFormat[] = "yyyy/MM/dd";

}  // namespace

void TFrmMain::rdTimeClick(QObject* sender) {
  const auto* button = qobject_cast<QRadioButton*>(sender);
  if (button == nullptr) return;
  ApplyTimeTag(button->property("tag").toInt());
}

// Any tag other than 5 disables the two labels and both pickers, so the pickers can be edited only
// while the fifth time button is checked.
void TFrmMain::ApplyTimeTag(int tag) {
  const bool range = tag == kDateRangeTag;
  for (QWidget* control : std::initializer_list<QWidget*>{lblDate1, lblDate2, cmbDate1, cmbDate2})
    control->setEnabled(range);
}

// Gives the tag of the first checked time button; if none is checked it falls back to 1, the tag
// of the no-range button.
int TFrmMain::CheckedTimeTag() const {
  for (const QRadioButton* button : rdTime)
    if (button->isChecked()) return button->property("tag").toInt();
  return 1;
}

// Both pickers commit before the results are combined, so the end date is still taken or refused
// when the begin date fails; writing the calls inside && would skip the second.
bool TFrmMain::CommitTypedDates() {
  const bool begin = cmbDate1->CommitTypedDate();
  const bool end = cmbDate2->CommitTypedDate();
  return begin && end;
}

void TFrmMain::ShowRefusedDate(const QString& field, const QString& typed) {
  dialogs_.Information(
      QString("%1に「%2」は指定できません。\n%3 から %4 までの日付を入力してください。")
          .arg(field, typed, cmbDate1->minimumDate().toString(kDateFormat),
               cmbDate1->maximumDate().toString(kDateFormat)),
      kRefusedDateTitle);
}

void TFrmMain::txtWordDblClick() {
  txtWord->selectAll();
}

void TFrmMain::ClearStatus() {
  lblStatus->clear();
}

void TFrmMain::btnClearClick() {
  if (!dialogs_.Question(kClearQuestion, kClearTitle, false)) return;
  ClearStatus();
  txtWord->clear();
  rdWord1->setChecked(true);
  rdTime[0]->setChecked(true);
  // Checking a button that is already checked emits no toggled signal, so the direct call disables
  // the date controls either way.
  ApplyTimeTag(1);
  cmbDate1->setDate(DefaultBeginDate());
  // Past midnight the pickers still end at the day the window opened.
  cmbDate2->setDate(std::min(QDate::currentDate(), cmbDate2->maximumDate()));
  cmbSort->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, so cmbCtgrClick does not run here; the RebuildTree
  // call at the end builds the tree for index 0 instead.
  cmbCtgr->setCurrentIndex(0);
  // Unchecking runs the select-all handler, which unmarks the tree as it stands.
  chkItem->setChecked(false);
  RebuildTree();
}

}  // namespace gleanory
