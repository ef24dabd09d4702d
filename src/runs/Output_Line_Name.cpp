/*
 * Makes a name fit on one output line: an ordinary name passes unchanged, others are quoted and
 * escaped.
 */
#include "runs/Output_Line_Name.h"

#include <algorithm>

namespace {
bool Is_Control(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }
}  // namespace

QString Output_Line_Name(const QString& name) {
  // A leading quote also forces quoting, so a result that starts with a quote is always an escaped
  // one.
  if (!name.startsWith(QLatin1Char('"')) && std::none_of(name.begin(), name.end(), Is_Control))
    return name;
  QString quoted = QStringLiteral("\"");
  for (const QChar c : name) {
    switch (c.unicode()) {
      case '"': quoted += QStringLiteral("\\\""); break;
      case '\\': quoted += QStringLiteral("\\\\"); break;
      case '\n': quoted += QStringLiteral("\\n"); break;
      case '\r': quoted += QStringLiteral("\\r"); break;
      case '\t': quoted += QStringLiteral("\\t"); break;
      default:
        // Three octal digits, padded with zeros: 0x1B becomes \033.
        if (Is_Control(c))
          quoted += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        else
          quoted += c;
    }
  }
  return quoted + QLatin1Char('"');
}
