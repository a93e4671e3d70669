/*
 * Loads and installs Qt's qtbase_ja translation for the whole application.
 */
#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace gleanory {

QTranslator* InstallJapaneseQtTexts(QCoreApplication& app) {
  // Parented to app, which deletes it; on failure it is deleted here and nullptr returned.
  auto* translator = new QTranslator(&app);
  if (!translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace gleanory
