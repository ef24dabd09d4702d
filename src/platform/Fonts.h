#pragma once
// Font names as the windows name them, mapped onto the fonts a Linux desktop has: Liberation Serif
// is metric-compatible with "Times New Roman", Liberation Sans stands in for "MS Sans Serif".
#include <QFont>
#include <QString>

void Install_Font_Substitutes();
// A font of the named family at a size in points, measured at 96 dots per inch so the layout in
// pixels is the same on every screen.
QFont Designed_Font(const QString& family, double points, bool bold = false);
