#pragma once

// The main window: the search conditions on the left, the category picker
// on the right, Start, Clear and Cancel, the status text and the progress
// bar. It is also the host of the harvest worker: the worker's progress
// steps and its end-of-run step run here, on the window's thread.

#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainThreadGate.h"
#include "app/TaskbarProgress.h"
#include "harvest/HarvestHost.h"
#include "harvest/TMyThread.h"
#include "site/SiteConfig.h"
#include "store/CategoryDatabase.h"
#include "store/CategoryTree.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gleanory {

class UserDialogs;

// How the current run is to end or has ended.
enum StopCodes : int {
  kStopNone = 0,  // under way normally; at its end: records written
  kStopNothingFound = 1,
  kStopCancelled = 2,
  kStopClosing = 5,      // the window is being closed during the run
  kStopClosingIdle = 6,  // as 5, with no worker at hand to stop
  kStopSiteUnreachable = 9,
};

class TFrmMain : public QWidget, public HarvestHost {
  Q_OBJECT

 public:
  // Builds the window and prepares the database and the controls. `site`
  // gives the program's home folder (db/ lives there) and the site.
  TFrmMain(UserDialogs& dialogs, SiteConfig site, QWidget* parent = nullptr);
  ~TFrmMain() override;

  static constexpr int kClientWidth = 459;
  static constexpr int kClientHeight = 439;

  // HarvestHost: the worker's main-thread steps.
  void RunOnMainThread(const std::function<void()>& step) override;
  void SetBarPosition(int position) override;
  void SetBarMinimum(int minimum) override;
  void SetBarMaximum(int maximum) override;
  int BarPosition() const override;
  int BarMaximum() const override;
  void SetStatusText(const std::string& text) override;
  void SetTaskbarProgressValue(int completed, int total) override;
  void EndOfRun() override;

  // The handlers, as the controls call them.
  void btnActionClick();
  void btnCancelClick();
  void btnClearClick();
  void btnGetCategoryClick();
  void cmbCtgrClick();
  void chkItemClick();
  void spbButtonClick(QObject* sender);
  void rdTimeClick(QObject* sender);
  void txtWordDblClick();

  // A stop signal (SIGTERM, SIGHUP, Ctrl-C): a run stops as on Cancel and
  // the program then ends, as when the window is closed during a run; an
  // idle window closes.
  void StopForSignal();
  // The desktop session is ending: the settings are saved and a run stops
  // as on Cancel, keeping what it has written.
  void StopForSessionEnd();
  // For a program that is about to end at once: keeps the records written
  // so far in the result file of every worker (see TMyThread).
  void SalvageResults();

  bool DatabaseFound() const { return databaseFound_; }
  int StopCode() const { return stopCode_; }
  const CategoryTree& Tree() const { return tree_; }
  const std::string& OutputPath() const { return outputPath_; }
  const std::string& CategoryList() const { return categoryList_; }
  // Whether a worker exists (running, winding down or waiting to be released).
  bool HasWorker() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Creation.
  void BuildControls();
  void SetTabOrder();
  void ConnectHandlers();
  void FormCreate();
  void RestoreStep();

  // Runs a handler; an exception it raises abandons the rest of it and is
  // shown with its text, and the window stays usable.
  void Guard(const std::function<void()>& handler);

  // Conditions panel.
  void ApplyTimeTag(int tag);
  int CheckedTimeTag() const;
  void ClearStatus();

  // Category picker.
  void FillTopLevelList();
  void RebuildTree();
  void ShowTreeNodes();
  void MirrorMarks();
  void TreeItemChanged(QTreeWidgetItem* item);
  void SyncSelectAll();
  void SetAllMarks(bool checked);
  void EnableTreeButtons(bool enabled);
  QTreeWidgetItem* NodeItem(std::size_t position) const;

  // Settings.
  void RestoreSettings();
  void SaveSettings();
  void SaveSettingsIgnoringErrors();

  // Run control.
  // Steps 1 to 6 of Start: the run's conditions, or nothing (after telling
  // the user why) when the run cannot start.
  std::optional<SearchConditions> PrepareRun();
  void LockWindow();
  void UnlockWindow();
  void StartWorker();
  void CancelStep(bool running);
  void ConcludeRun(int code);
  // Empties the status text and the progress bar.
  void ShowEmptyProgress();
  // Opens the result file; tells the user where it is when no program took it.
  void OpenResultFile();
  void ReleaseEndedWorker();
  void CallAttention();
  void EndApplication();

  UserDialogs& dialogs_;
  SiteConfig site_;
  TaskbarProgress taskbar_;
  MainThreadGate gate_;
  std::unique_ptr<CategoryDatabase> database_;
  CategoryTree tree_;
  // The tree as the run in hand was started with: the worker reads this
  // copy, which changes only while no worker exists.
  CategoryTree runTree_;
  std::vector<QTreeWidgetItem*> nodeItems_;  // by tree position

  // Run fields, shared with the worker.
  RunFields run_;
  std::string outputPath_;
  std::string categoryList_;
  int stopCode_ = kStopNone;
  // A worker forgotten by a second Cancel while it winds down: its steps
  // and its late end-of-run call leave the window alone, and no new worker
  // starts before it has ended.
  std::unique_ptr<TMyThread> forgottenWorker_;
  // A worker whose end-of-run step has run; released once that step has
  // returned.
  std::unique_ptr<TMyThread> endedWorker_;
  // A Start that waits for the forgotten worker to end.
  bool startPending_ = false;
  SearchConditions pendingConditions_;
  // Counts the runs, so that a question answered after its run has ended
  // does not act on the next one.
  int runNumber_ = 0;

  bool databaseFound_ = false;
  bool restorePosted_ = false;
  bool cursorSaved_ = false;
  bool closeWithoutSaving_ = false;
  bool closeAccepted_ = false;
  bool markingNodes_ = false;  // the window itself is setting check marks
  bool urgent_ = false;        // the taskbar entry asks for attention
  std::string lastRunError_;   // why the last run stopped early, if it did

  // Controls, named as the layout names them.
  QGroupBox* grp01 = nullptr;
  QRadioButton* rdWord1 = nullptr;
  QRadioButton* rdWord2 = nullptr;
  QLineEdit* txtWord = nullptr;
  QComboBox* cmbSort = nullptr;
  QGroupBox* grp02 = nullptr;
  QRadioButton* rdTime[5] = {};
  QLabel* lblDate1 = nullptr;
  QDateEdit* cmbDate1 = nullptr;
  QLabel* lblDate2 = nullptr;
  QDateEdit* cmbDate2 = nullptr;
  QLabel* lblCtgr = nullptr;
  QComboBox* cmbCtgr = nullptr;
  QCheckBox* chkItem = nullptr;
  QToolButton* spbCollapse = nullptr;
  QToolButton* spbExpand = nullptr;
  QTreeWidget* TreeView = nullptr;
  QPushButton* btnAction = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnCancel = nullptr;
  QLabel* lblStatus = nullptr;
  QProgressBar* prgBar = nullptr;
  QPushButton* btnGetCategory2 = nullptr;
};

}  // namespace gleanory
