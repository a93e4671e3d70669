#include "app/UserDialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QProcess>
#include <QTreeView>

namespace gleanory {
namespace {

int ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& title,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, title, text, buttons, parent);
  box.setDefaultButton(defaultButton);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  return box.exec();
}

}  // namespace

void DesktopDialogs::Information(const QString& text, const QString& title) {
  ShowBox(parent_, QMessageBox::Information, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

void DesktopDialogs::Plain(const QString& text, const QString& title) {
  ShowBox(parent_, QMessageBox::NoIcon, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

bool DesktopDialogs::Question(const QString& text, const QString& title, bool defaultNo) {
  return ShowBox(parent_, QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No,
                 defaultNo ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

QString DesktopDialogs::SaveFileName(const QString& title, const QString& filter,
                                     const QString& fileName) {
  // Qt's dialog asks before replacing an existing file, has no read-only
  // check box and can be resized. It opens large enough that the name,
  // size, type and date columns of its file list read whole: each of the
  // last three as wide as what it shows, the name column the rest.
  QFileDialog dialog(parent_, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(fileName);
  dialog.resize(kSaveDialogSize);
  if (auto* list = dialog.findChild<QTreeView*>()) {
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void DesktopDialogs::OpenDocument(const QString& path, std::function<void(bool opened)> done) {
  // The desktop's opener reports by its exit status whether a program took
  // the file; it fails when none is associated with the file's type. It
  // has no parent, so that a program it keeps in the foreground is not
  // ended with the window; it is freed once it has ended.
  auto* opener = new QProcess;
  opener->setProgram("xdg-open");
  opener->setArguments({path});
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  QObject* receiver = parent_ != nullptr ? static_cast<QObject*>(parent_) : opener;
  QObject::connect(opener, &QProcess::finished, receiver,
                   [done](int exitCode, QProcess::ExitStatus status) {
                     done(status == QProcess::NormalExit && exitCode == 0);
                   });
  QObject::connect(opener, &QProcess::errorOccurred, receiver,
                   [done](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) done(false);
                   });
  QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
  QObject::connect(opener, &QProcess::errorOccurred, opener,
                   [opener](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) opener->deleteLater();
                   });
  opener->start();
}

}  // namespace gleanory
