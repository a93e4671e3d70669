#pragma once

// Qt's own Japanese texts: the standard buttons (はい, いいえ, OK, ...), the
// file dialog and its questions, so that they match the window's Japanese.

class QCoreApplication;
class QTranslator;

namespace gleanory {

// Loads Qt's Japanese translation from Qt's translations folder and
// installs it on `app` (which owns it), whatever the system's language.
// None when the translation is not installed; Qt's texts then stay as they
// are.
QTranslator* InstallJapaneseQtTexts(QCoreApplication& app);

}  // namespace gleanory
