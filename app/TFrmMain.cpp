// The window's life: creation, the deferred restore, closing, the general
// error display, and the worker's progress steps.

#include "app/TFrmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <system_error>

#include "app/QtText.h"
#include "app/UserDialogs.h"

namespace gleanory {
namespace {

constexpr char kDesktopId[] = "gleanory.desktop";
// The title of the general error display.
constexpr char kErrorTitle[] = "Gleanory";
constexpr char kNoDatabaseText[] =
    "DBファイルの設定が正しくありません。\n管理者に確認してください。";
constexpr char kNoDatabaseTitle[] = "設定エラー";
constexpr char kCloseQuestion[] = "取得処理の実行中ですが終了しますか？";
constexpr char kCloseTitle[] = "終了確認";

}  // namespace

TFrmMain::TFrmMain(UserDialogs& dialogs, SiteConfig site, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      site_(std::move(site)),
      taskbar_(kDesktopId, QDBusConnection::sessionBus()) {
  BuildControls();
  ConnectHandlers();
  connect(&gate_, &MainThreadGate::StepFinished, this, &TFrmMain::ReleaseEndedWorker);
  Guard([this] { FormCreate(); });
}

TFrmMain::~TFrmMain() {
  // A worker still under way (the program is ending while a forgotten one
  // winds down) stops at its next check; its steps no longer run.
  gate_.Shut();
  for (TMyThread* worker : {run_.Worker.get(), forgottenWorker_.get(), endedWorker_.get()})
    if (worker != nullptr) worker->Terminate();
  run_.Worker.reset();
  forgottenWorker_.reset();
  endedWorker_.reset();
  if (cursorSaved_) QApplication::restoreOverrideCursor();
}

bool TFrmMain::HasWorker() const {
  return run_.Worker || forgottenWorker_ || endedWorker_;
}

void TFrmMain::FormCreate() {
  run_.TaskbarReady = taskbar_.Initialize();
  databaseFound_ = false;
  std::error_code error;
  const std::filesystem::path path = CategoryDatabasePath(site_.home);
  if (!std::filesystem::exists(path, error)) return;
  databaseFound_ = true;
  database_ = std::make_unique<CategoryDatabase>(path);
  FillTopLevelList();
  RebuildTree();
  const QDate today = QDate::currentDate();
  for (QDateEdit* picker : {cmbDate1, cmbDate2}) picker->setMaximumDate(today);
  cmbDate1->setDate(DefaultBeginDate());
  cmbDate2->setDate(today);
}

void TFrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (restorePosted_) return;
  restorePosted_ = true;
  // Restored once the window is on the screen.
  QTimer::singleShot(0, this, [this] { Guard([this] { RestoreStep(); }); });
}

void TFrmMain::RestoreStep() {
  if (databaseFound_) {
    RestoreSettings();
    return;
  }
  // The fixed text, then the file that was looked for, so the user knows
  // where the database is expected (gleanory init-db creates it there).
  const std::filesystem::path path = CategoryDatabasePath(site_.home);
  dialogs_.Information(QString::fromUtf8(kNoDatabaseText) + QStringLiteral("\n\n") +
                           QString::fromStdString(path.string()),
                       kNoDatabaseTitle);
  closeWithoutSaving_ = true;
  EndApplication();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  if (closeAccepted_ || closeWithoutSaving_) {
    closeAccepted_ = true;
    event->accept();
    return;
  }
  bool close = true;
  Guard([&] {
    if (btnCancel->isEnabled()) {
      close = false;
      if (!dialogs_.Question(kCloseQuestion, kCloseTitle, false)) return;
      if (btnCancel->isEnabled()) {
        stopCode_ = kStopClosing;
        btnCancel->click();
        return;
      }
      // The run ended while the question was open: close as from idle.
      close = true;
    }
    SaveSettingsIgnoringErrors();
  });
  if (!close) {
    event->ignore();
    return;
  }
  closeAccepted_ = true;
  event->accept();
}

void TFrmMain::EndApplication() {
  closeAccepted_ = true;
  close();
}

void TFrmMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The attention request ends when the window comes to the foreground.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && urgent_) {
    urgent_ = false;
    taskbar_.SetUrgent(false);
  }
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == static_cast<QObject*>(txtWord) && event->type() == QEvent::MouseButtonDblClick) {
    txtWordDblClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFrmMain::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    dialogs_.Information(QString::fromUtf8(error.what()), kErrorTitle);
  }
}

void TFrmMain::CallAttention() {
  QApplication::beep();
  QApplication::alert(this, 0);
  if (run_.TaskbarReady) urgent_ = taskbar_.SetUrgent(true);
}

// The worker's steps. While a forgotten worker winds down, its steps leave
// the window alone.

void TFrmMain::RunOnMainThread(const std::function<void()>& step) {
  gate_.Run(step);
}

void TFrmMain::SetBarPosition(int position) {
  if (forgottenWorker_) return;
  prgBar->setValue(std::clamp(position, prgBar->minimum(), prgBar->maximum()));
}

void TFrmMain::SetBarMinimum(int minimum) {
  if (!forgottenWorker_) prgBar->setMinimum(minimum);
}

void TFrmMain::SetBarMaximum(int maximum) {
  if (!forgottenWorker_) prgBar->setMaximum(maximum);
}

int TFrmMain::BarPosition() const {
  // A bar whose range has just changed reports one below its minimum.
  return std::max(prgBar->value(), prgBar->minimum());
}

int TFrmMain::BarMaximum() const {
  return prgBar->maximum();
}

void TFrmMain::SetStatusText(const std::string& text) {
  if (!forgottenWorker_) lblStatus->setText(FromAnsi(text));
}

void TFrmMain::SetTaskbarProgressValue(int completed, int total) {
  if (forgottenWorker_) return;
  taskbar_.SetProgressValue(static_cast<std::uint64_t>(std::max(completed, 0)),
                            static_cast<std::uint64_t>(std::max(total, 0)));
}

}  // namespace gleanory
