#include "app/UserDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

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
  // check box and can be resized.
  return QFileDialog::getSaveFileName(parent_, title, fileName, filter);
}

void DesktopDialogs::OpenDocument(const QString& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace gleanory
