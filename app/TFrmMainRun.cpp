// Run control: Start checks the conditions and starts the worker, Cancel
// asks it to stop, and the worker's end-of-run step concludes the run.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <system_error>

#include "app/QtText.h"
#include "app/TFrmMain.h"
#include "app/UserDialogs.h"
#include "harvest/CategoryChoice.h"
#include "harvest/RunInput.h"
#include "harvest/RunMessages.h"

namespace gleanory {
namespace {

using namespace messages;

constexpr char kErrorTitle[] = "Error";
constexpr char kDefaultFileName[] = "VexloPondio一覧.csv";
constexpr char kSaveTitle[] = "取得情報の保存先を指定してください";
constexpr char kSaveFilter[] = "CSVファイル (*.csv)";
constexpr char kCancelQuestion[] = "取得処理を中断します。\nよろしいですか？";
constexpr char kCancelTitle[] = "中断確認";
constexpr char kCompletedTitle[] = "処理確認";
constexpr char kFileMissing[] = "該当するファイルが見つかりませんでした。";
constexpr char kOpenFailed[] =
    "保存したファイルを開くことができませんでした。\n"
    "ファイルは次の場所に保存されています。\n";
constexpr char kNothingFoundTitle[] = "検索終了";
constexpr char kNoOpenDatabase[] =
    "The category database is not open, so no run can start: check db/qvd_data.db and restart "
    "the program.";

// The stop code that the end of a normal run takes from the run's result.
int StopCodeOfResult(int runResult) {
  switch (runResult) {
    case 1:
      return kStopNone;
    case 2:
      return kStopSiteUnreachable;
    case 3:
      return kStopCancelled;
    default:
      return kStopNothingFound;
  }
}

}  // namespace

void TFrmMain::btnActionClick() {
  std::optional<SearchConditions> conditions = PrepareRun();
  if (!conditions) return;
  stopCode_ = kStopNone;
  if (!cursorSaved_) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    cursorSaved_ = true;
  }
  LockWindow();
  prgBar->setValue(prgBar->minimum());
  lblStatus->setText(kStartText);
  repaint();
  ++runNumber_;
  pendingConditions_ = std::move(*conditions);
  // The worker forgotten by a second Cancel is still winding down: this run
  // starts once it has ended.
  if (forgottenWorker_) {
    startPending_ = true;
    return;
  }
  StartWorker();
}

std::optional<SearchConditions> TFrmMain::PrepareRun() {
  const std::string keyword = NormalizeKeyword(ToAnsi(txtWord->text()));
  txtWord->setText(FromAnsi(keyword));
  if (keyword.empty()) {
    dialogs_.Information(kNoKeyword, kErrorTitle);
    return std::nullopt;
  }

  if (cmbCtgr->currentIndex() <= 0) {
    categoryList_ = "-1";
  } else {
    categoryList_ = BuildCategoryList(tree_);
    if (categoryList_.empty()) {
      dialogs_.Information(kNoCategory, kErrorTitle);
      return std::nullopt;
    }
  }

  outputPath_ = kDefaultFileName;
  const QString chosen =
      dialogs_.SaveFileName(kSaveTitle, kSaveFilter, QString::fromStdString(outputPath_));
  if (chosen.isEmpty()) return std::nullopt;
  outputPath_ = WithCsvExtension(std::filesystem::path(chosen.toStdString())).string();

  // The file is replaced only at the end of a run that writes a record or
  // finds none, so nothing is deleted here.
  switch (CheckOutputTarget(outputPath_)) {
    case OutputTarget::kInUse:
      dialogs_.Information(kFileInUse, kErrorTitle);
      return std::nullopt;
    case OutputTarget::kNotWritable:
      dialogs_.Information(kFileNotWritable, kErrorTitle);
      return std::nullopt;
    case OutputTarget::kWritable:
      break;
  }

  SearchConditions conditions;
  conditions.Keyword = keyword;
  conditions.MatchAll = rdWord1->isChecked();
  conditions.SortChoice = cmbSort->currentIndex();
  conditions.TimeRange = CheckedTimeTag();
  conditions.BeginDate = ToYearMonthDay(cmbDate1->date());
  conditions.EndDate = ToYearMonthDay(cmbDate2->date());
  conditions.CategoryList = categoryList_;
  conditions.OutputPath = outputPath_;
  return conditions;
}

void TFrmMain::StartWorker() {
  try {
    if (!database_) throw std::runtime_error(kNoOpenDatabase);
    database_->ClearSeenQuestions();
  } catch (...) {
    // Nothing started: the window is unlocked again before the error shows.
    ConcludeRun(kStopCancelled);
    throw;
  }
  runTree_ = tree_;
  run_.Worker = std::make_unique<TMyThread>(
      *this, run_, HarvestSetup{pendingConditions_, &runTree_, database_.get(), site_});
  run_.Worker->Start();
}

void TFrmMain::LockWindow() {
  btnAction->setEnabled(false);
  btnClear->setEnabled(false);
  btnCancel->setEnabled(true);
  for (QWidget* control : std::initializer_list<QWidget*>{
           txtWord, cmbSort, rdWord1, rdWord2, rdTime[0], rdTime[1], rdTime[2], rdTime[3],
           rdTime[4], cmbDate1, cmbDate2, lblDate1, lblDate2, lblCtgr, cmbCtgr, chkItem, TreeView,
           spbCollapse, spbExpand})
    control->setEnabled(false);
}

void TFrmMain::UnlockWindow() {
  btnAction->setEnabled(true);
  btnClear->setEnabled(true);
  btnCancel->setEnabled(false);
  for (QWidget* control :
       std::initializer_list<QWidget*>{txtWord, cmbSort, rdWord1, rdWord2, rdTime[0], rdTime[1],
                                       rdTime[2], rdTime[3], rdTime[4], lblCtgr, cmbCtgr, TreeView})
    control->setEnabled(true);
  if (rdTime[4]->isChecked()) ApplyTimeTag(5);
  if (cmbCtgr->currentIndex() > 0) EnableTreeButtons(true);
}

void TFrmMain::btnCancelClick() {
  CancelStep(true);
}

void TFrmMain::EndOfRun() {
  if (forgottenWorker_) {
    // The late end of a worker that the window has already concluded: it
    // is released once this step has returned, and a Start that waited for
    // it goes ahead then.
    endedWorker_ = std::move(forgottenWorker_);
    return;
  }
  Guard([this] { CancelStep(false); });
}

void TFrmMain::CancelStep(bool running) {
  if (running) {
    if (stopCode_ == kStopNone) {
      const int run = runNumber_;
      if (!dialogs_.Question(kCancelQuestion, kCancelTitle, false)) return;
      // The run may have ended, or been stopped otherwise, while the
      // question was open.
      if (run != runNumber_ || !btnCancel->isEnabled() || stopCode_ != kStopNone) return;
      stopCode_ = kStopCancelled;
      if (run_.Worker) run_.Worker->Terminate();
    } else if (stopCode_ == kStopClosing) {
      if (run_.Worker)
        run_.Worker->Terminate();
      else
        stopCode_ = kStopClosingIdle;
    } else {
      // Cancel pressed again while a cancellation winds down: the window
      // concludes at once and forgets the worker until it has ended.
      if (run_.Worker) forgottenWorker_ = std::move(run_.Worker);
      startPending_ = false;
      ConcludeRun(stopCode_);
    }
    return;
  }

  // The worker has ended.
  lastRunError_ = run_.Worker ? run_.Worker->ErrorText() : std::string();
  endedWorker_ = std::move(run_.Worker);
  if (stopCode_ == kStopNone) stopCode_ = StopCodeOfResult(run_.RunResult.load());
  if (!lastRunError_.empty() && stopCode_ != kStopClosing && stopCode_ != kStopClosingIdle) {
    // The run stopped on an error: its text stands in for the outcome, so
    // neither "nothing found" nor the offer to open a file that the run did
    // not finish follows it.
    ShowEmptyProgress();
    dialogs_.Information(QString::fromStdString(lastRunError_), kErrorTitle);
    if (stopCode_ == kStopNothingFound || stopCode_ == kStopNone) stopCode_ = kStopCancelled;
  }
  ConcludeRun(stopCode_);
}

void TFrmMain::ConcludeRun(int code) {
  ++runNumber_;
  if (cursorSaved_) {
    QApplication::restoreOverrideCursor();
    cursorSaved_ = false;
  }
  switch (code) {
    case kStopNone:
      lblStatus->setText(kCompleted);
      CallAttention();
      if (dialogs_.Question(kCompletedQuestion, kCompletedTitle, true)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(outputPath_, error))
          OpenResultFile();
        else
          dialogs_.Information(kFileMissing, kErrorTitle);
      }
      break;
    case kStopNothingFound:
      lblStatus->setText(kNothingFound);
      dialogs_.Information(kNothingFound, kNothingFoundTitle);
      break;
    case kStopSiteUnreachable:
      ShowEmptyProgress();
      dialogs_.Information(kSiteUnreachable, kErrorTitle);
      break;
    case kStopClosing:
    case kStopClosingIdle:
      btnCancel->setEnabled(false);
      SaveSettingsIgnoringErrors();
      EndApplication();
      return;
    default:
      break;
  }
  if (run_.TaskbarReady) taskbar_.SetProgressState(TaskbarProgressState::None);
  ShowEmptyProgress();
  UnlockWindow();
}

void TFrmMain::ShowEmptyProgress() {
  ClearStatus();
  prgBar->setValue(prgBar->minimum());
}

void TFrmMain::StopForSignal() {
  if (!btnCancel->isEnabled()) {
    close();
    return;
  }
  // A stop already on its way to closing the window goes on as it is.
  if (stopCode_ == kStopClosing || stopCode_ == kStopClosingIdle) return;
  stopCode_ = kStopClosing;
  CancelStep(true);
}

void TFrmMain::StopForSessionEnd() {
  SaveSettingsIgnoringErrors();
  if (!btnCancel->isEnabled() || stopCode_ != kStopNone) return;
  // As Cancel answered Yes: the worker stops after the piece in hand.
  stopCode_ = kStopCancelled;
  if (run_.Worker) run_.Worker->Terminate();
}

void TFrmMain::SalvageResults() {
  for (TMyThread* worker : {run_.Worker.get(), forgottenWorker_.get(), endedWorker_.get()})
    if (worker != nullptr) worker->SalvageResultFile();
}

void TFrmMain::OpenResultFile() {
  const QString path = QString::fromStdString(outputPath_);
  dialogs_.OpenDocument(path, [this, path](bool opened) {
    if (!opened) dialogs_.Information(kOpenFailed + path, kErrorTitle);
  });
}

void TFrmMain::ReleaseEndedWorker() {
  if (!endedWorker_) return;
  endedWorker_.reset();
  if (!startPending_) return;
  startPending_ = false;
  // The Start that waited: go ahead, or end as the user has asked since.
  if (stopCode_ == kStopNone)
    Guard([this] { StartWorker(); });
  else
    Guard([this] { ConcludeRun(stopCode_); });
}

}  // namespace gleanory
