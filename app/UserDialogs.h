#pragma once

// Everything the window asks of the user or of the desktop outside itself:
// message boxes, the save dialog and opening a file. The window talks to
// this interface only, so that tests can answer in the user's place.

#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace gleanory {

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // A notice: information icon, OK button, topmost.
  virtual void Information(const QString& text, const QString& title) = 0;
  // A plain notice: no icon, OK button.
  virtual void Plain(const QString& text, const QString& title) = 0;
  // A question: question icon, Yes and No, topmost; true for Yes.
  // `defaultNo`: No is the default button (Enter answers No).
  virtual bool Question(const QString& text, const QString& title, bool defaultNo) = 0;
  // The save dialog proposing `fileName`, asking before it replaces an
  // existing file; the chosen path, or empty when the user cancelled.
  virtual QString SaveFileName(const QString& title, const QString& filter,
                               const QString& fileName) = 0;
  // Opens `path` with the program that the desktop associates with it, and
  // then tells `done` on the main thread whether that worked (false when no
  // program took the file). `done` may come after this returns, and not at
  // all once the dialogs' window has gone.
  virtual void OpenDocument(const QString& path, std::function<void(bool opened)> done) = 0;
};

// The real thing: Qt's message boxes and file dialog over `parent`, and
// the desktop's opener (xdg-open).
class DesktopDialogs : public UserDialogs {
 public:
  // The size the save dialog opens with.
  static constexpr QSize kSaveDialogSize{860, 520};

  explicit DesktopDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Information(const QString& text, const QString& title) override;
  void Plain(const QString& text, const QString& title) override;
  bool Question(const QString& text, const QString& title, bool defaultNo) override;
  QString SaveFileName(const QString& title, const QString& filter,
                       const QString& fileName) override;
  void OpenDocument(const QString& path, std::function<void(bool opened)> done) override;

 private:
  QWidget* parent_;
};

}  // namespace gleanory
