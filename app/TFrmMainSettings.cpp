// The last conditions: restored from the settings file once the window is
// on the screen, saved when the program ends normally.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <optional>
#include <system_error>

#include "app/QtText.h"
#include "app/TFrmMain.h"
#include "site/TextOps.h"
#include "store/SettingsFile.h"

namespace gleanory {
namespace {

// Stored sort indexes from 0 to 10 are kept; any other value leaves the sort box with no selection
// (index -1).
constexpr int kSortCount = 11;
// Only this SelTime value reads and writes the begin and end dates.
constexpr int kDateRangeChoice = 4;  // "SelTime" of the date range

// `picker` takes the date of `text` when it is one within the picker's range.
void RestoreDate(QDateEdit* picker, const std::string& text) {
  const auto date = ParseSettingsDate(text);
  if (!date) return;
  const QDate value = FromYearMonthDay(*date);
  // Text that does not parse, or a date outside the picker's range, leaves the picker's current
  // date unchanged instead of clamping it.
  if (value >= picker->minimumDate() && value <= picker->maximumDate()) picker->setDate(value);
}

}  // namespace

void TFrmMain::RestoreSettings() {
  using namespace settings_key;
  const SettingsFile file(SettingsFilePath(site_.home));
  // Without a settings file every control keeps the state the window already gave it.
  if (!file.Exists()) return;

  txtWord->setText(FromAnsi(file.ReadString(kSettingsSection, kWord, "")));
  const int sort = file.ReadInt(kSettingsSection, kSort, 0);
  cmbSort->setCurrentIndex(sort >= 0 && sort < kSortCount ? sort : -1);
  if (file.ReadInt(kSettingsSection, kSelWord, 0) != 0) rdWord2->setChecked(true);

  const int time = file.ReadInt(kSettingsSection, kSelTime, 0);
  // SelTime 0 or any value outside 1 to 4 leaves the radio buttons as they are.
  if (time >= 1 && time <= kDateRangeChoice) rdTime[time]->setChecked(true);
  if (time == kDateRangeChoice) {
    RestoreDate(cmbDate1, file.ReadString(kSettingsSection, kBeginTime, kDefaultBeginTime));
    const std::string today = FormatSettingsDate(ToYearMonthDay(QDate::currentDate()));
    // A missing end date falls back to today.
    RestoreDate(cmbDate2, file.ReadString(kSettingsSection, kEndTime, today));
  }

  const int category = file.ReadInt(kSettingsSection, kCategory, 0);
  // Category 0 leaves the combo box and tree untouched; a stored index past the end clears the
  // selection but still rebuilds the tree.
  if (category > 0) {
    cmbCtgr->setCurrentIndex(category < cmbCtgr->count() ? category : -1);
    RebuildTree();
    EnableTreeButtons(true);
  }

  std::optional<std::size_t> toSelect;
  const std::string marks = file.ReadString(kSettingsSection, kTreeList, "");
  if (!marks.empty() && tree_.Count() > 0) {
    // Each node takes exactly its stored mark, without propagation.
    bool allMarked = true;
    for (std::size_t position = 0; position < tree_.Count(); ++position) {
      // The marks string has one character per node position, and only '1' marks a node. With "10"
      // and four nodes, only node 0 is marked and nodes 1 to 3 are unmarked.
      const bool marked = position < marks.size() && marks[position] == '1';
      tree_.SetMarked(position, marked);
      allMarked = allMarked && marked;
    }
    // All marks are set on tree_ first, and MirrorMarks runs once afterwards.
    MirrorMarks();
    if (allMarked) {
      chkItem->setChecked(true);
    } else {
      // Groups chosen in part are opened.
      for (const std::size_t position : tree_.Positions(CategoryTree::Walk::SubCategoriesOnly)) {
        const CategoryNode& node = tree_.At(position);
        // A parent is opened only when a child is marked and the parent itself is not.
        if (node.marked && node.parent && !tree_.IsMarked(*node.parent))
          NodeItem(*node.parent)->setExpanded(true);
      }
      for (std::size_t position = 0; position < tree_.Count() && !toSelect; ++position)
        if (tree_.IsMarked(position)) toSelect = position;
    }
  }
  // The first marked node becomes current; with none marked, or all marked, node 0 does.
  if (tree_.Count() > 0) TreeView->setCurrentItem(NodeItem(toSelect.value_or(0)));
}

void TFrmMain::SaveSettings() {
  using namespace settings_key;
  const std::filesystem::path path = SettingsFilePath(site_.home);
  std::error_code error;
  // The error_code overload keeps a missing or unreadable settings folder from throwing; nothing
  // is saved then.
  if (!std::filesystem::is_directory(path.parent_path(), error)) return;
  SettingsFile file(path);
  file.WriteString(kSettingsSection, kWord, Trim(ToAnsi(txtWord->text())));
  file.WriteInt(kSettingsSection, kSort, cmbSort->currentIndex());
  file.WriteInt(kSettingsSection, kSelWord, rdWord2->isChecked() ? 1 : 0);
  // Button tags run one above the stored value, so tag 5 is saved as 4, the date range.
  const int time = CheckedTimeTag() - 1;
  if (time == kDateRangeChoice) {
    file.WriteString(kSettingsSection, kBeginTime,
                     FormatSettingsDate(ToYearMonthDay(cmbDate1->date())));
    file.WriteString(kSettingsSection, kEndTime,
                     FormatSettingsDate(ToYearMonthDay(cmbDate2->date())));
  }
  file.WriteInt(kSettingsSection, kSelTime, time);
  file.WriteInt(kSettingsSection, kCategory, cmbCtgr->currentIndex());
  std::string marks;
  for (std::size_t position = 0; position < tree_.Count(); ++position)
    marks += tree_.IsMarked(position) ? '1' : '0';
  file.WriteString(kSettingsSection, kTreeList, marks);
}

void TFrmMain::SaveSettingsIgnoringErrors() {
  // A settings file that cannot be written must not keep the program open.
  try {
    // Any exception from SaveSettings is swallowed here, so a failed save loses the settings
    // silently.
    SaveSettings();
  } catch (...) {
  }
}

}  // namespace gleanory
