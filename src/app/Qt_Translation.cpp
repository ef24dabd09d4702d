#include "app/Qt_Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Install_Qt_Translation(QCoreApplication& application) {
  // One for the run: the application keeps only a pointer to it.
  static QTranslator translator;
  if (translator.isEmpty()) {
    // The interface is Russian whatever the system's language, so Qt's texts follow it, not the
    // locale.
    const bool loaded =
        translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) return false;
  }
  return application.installTranslator(&translator);
}
