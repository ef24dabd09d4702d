#include "dialogs/CommonDialog.h"

#include <QStringList>

#include "platform/Error_Guard.h"
#include "platform/File_System.h"
#include "platform/Platform.h"

namespace {
const QString Class_Name = QStringLiteral("CommonDialog");
}

QStringList CommonDialog::Filter_Pairs(const QString& filter) {
  if (filter.isEmpty()) return {};
  QStringList items = filter.split(QLatin1Char('|'));
  if (items.size() % 2 != 0) items.removeLast();
  return items;
}

int16_t CommonDialog::ShowOpen() {
  int16_t result = -1;
  Guarded_In_Class(QStringLiteral("ShowOpen"), Class_Name, [&] {
    Open_File_Request request;
    request.filter_pairs = Filter_Pairs(filter_);
    request.initial_folder = init_dir_;
    request.title = dialog_title_;
    // The buffer is blanked before the chooser opens: a cancel leaves it blank.
    file_name_ = QString(File_Buffer_Length, QLatin1Char(' '));
    const auto chosen = The_Platform().Choose_Open_File(request);
    if (!chosen) return;
    QString path = *chosen;
    path.remove(QChar(0));
    path = path.trimmed();
    if (path.isEmpty()) return;
    file_name_ = path;
    result = 0;
  });
  // A trapped error counts as a cancel: nothing was chosen.
  return result;
}

QString CommonDialog::FileTitle() const {
  QString title;
  Guarded_In_Class(QStringLiteral("Get FileTitle"), Class_Name,
                   [&] { title = File_System::File_Title_Of(file_name_); });
  return title;
}
