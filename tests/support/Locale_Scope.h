#pragma once
// Sets the user's regional format for the scope of a test and restores Russian afterwards.
#include <QLocale>

class Locale_Scope {
public:
  explicit Locale_Scope(QLocale::Language language) {
    QLocale::setDefault(language == QLocale::Russian
                            ? QLocale(QLocale::Russian, QLocale::Russia)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
  }
  ~Locale_Scope() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
};
