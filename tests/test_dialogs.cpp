// The open-file dialog class: what it hands the chooser and what it keeps.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "dialogs/CommonDialog.h"
#include "platform/Run_Error.h"
#include "support/Scripted_Platform.h"

namespace {
// Drives CommonDialog against a scripted platform instead of a real chooser window. A test sets
// the dialog's properties, queues a reply in open_answers and calls ShowOpen; open_requests then
// shows what the chooser was asked, and messages what the user was told. ShowOpen returns 0 for a
// choice and -1 for a cancel, a blank reply or a failure. The last test needs no chooser, since
// FileTitle looks at the disk.
const QString Csv_Filter = QStringLiteral("Текстовые файлы .CSV (Comma-Separated Values)|*.csv");
}

TEST(CommonDialog, Show_Open_Passes_Filter_Folder_And_Title) {
  Scripted_Platform_Scope scope;
  CommonDialog dialog;
  // Descriptions and patterns alternate between the bars, so joining two filters with one more bar
  // gives four entries in the request, in the same order.
  dialog.Set_Filter(Csv_Filter + QStringLiteral("|Все файлы|*.*"));
  dialog.Set_InitDir(QStringLiteral("C:\\data"));
  dialog.Set_DialogTitle(QStringLiteral("Открыть файл .CSV"));
  dialog.Set_FileName(QStringLiteral("/ignored/before.csv"));
  // The blanks around the reply are trimmed, and the name set beforehand is replaced by it.
  scope.platform.open_answers.push_back(QStringLiteral("  /home/u/run1.csv "));

  EXPECT_EQ(dialog.ShowOpen(), 0);
  ASSERT_EQ(scope.platform.open_requests.size(), 1u);
  const Open_File_Request& request = scope.platform.open_requests[0];
  EXPECT_EQ(request.filter_pairs,
            (QStringList{QStringLiteral("Текстовые файлы .CSV (Comma-Separated Values)"), "*.csv",
                         QStringLiteral("Все файлы"), "*.*"}));
  EXPECT_EQ(request.initial_folder, QStringLiteral("C:\\data"));
  EXPECT_EQ(request.title, QStringLiteral("Открыть файл .CSV"));
  EXPECT_EQ(dialog.FileName(), QStringLiteral("/home/u/run1.csv"));
  EXPECT_EQ(dialog.InitDir(), QStringLiteral("C:\\data"));
}

TEST(CommonDialog, Cancel_Leaves_A_Blank_Buffer_And_Empty_Filter_Gives_No_Pairs) {
  Scripted_Platform_Scope scope;
  CommonDialog dialog;
  dialog.Set_FileName(QStringLiteral("/home/u/old.csv"));
  scope.platform.open_answers.push_back(std::nullopt);
  EXPECT_EQ(dialog.ShowOpen(), -1);
  // A cancel leaves 255 spaces, neither the old name nor an empty string, so isEmpty() on FileName
  // does not detect it.
  EXPECT_EQ(dialog.FileName(), QString(255, QLatin1Char(' ')));
  ASSERT_EQ(scope.platform.open_requests.size(), 1u);
  EXPECT_TRUE(scope.platform.open_requests[0].filter_pairs.isEmpty());
  EXPECT_TRUE(scope.platform.messages.empty());
}

TEST(CommonDialog, Nul_Characters_Are_Removed_And_A_Blank_Choice_Is_A_Cancel) {
  Scripted_Platform_Scope scope;
  CommonDialog dialog;
  scope.platform.open_answers.push_back(QStringLiteral("/data/a") + QChar(0) +
                                        QStringLiteral(".csv"));
  EXPECT_EQ(dialog.ShowOpen(), 0);
  EXPECT_EQ(dialog.FileName(), QStringLiteral("/data/a.csv"));
  // Three spaces trim down to nothing, hence -1 although the chooser did answer.
  scope.platform.open_answers.push_back(QStringLiteral("   "));
  EXPECT_EQ(dialog.ShowOpen(), -1);
}

TEST(CommonDialog, A_Failing_Chooser_Is_Reported_And_Counts_As_A_Cancel) {
  // A platform whose chooser throws stands for a dialog that could not be shown.
  struct Failing_Platform : Scripted_Platform {
    std::optional<QString> Choose_Open_File(const Open_File_Request&) override {
      throw Run_Error(Error_Number::Out_Of_Memory);
    }
  } platform;
  Set_Platform(&platform);
  CommonDialog dialog;
  EXPECT_EQ(dialog.ShowOpen(), -1);
  ASSERT_EQ(platform.messages.size(), 1u);
  // Out_Of_Memory carries the number 7 shown in the text; only the start of the message is
  // compared.
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции ShowOpen класса CommonDialog №7")));
  Set_Platform(nullptr);
}

TEST(CommonDialog, File_Title_Names_Only_Existing_Files) {
  Scripted_Platform_Scope scope;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("полёт.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  CommonDialog dialog;
  dialog.Set_FileName(path);
  EXPECT_EQ(dialog.FileTitle(), QStringLiteral("полёт.csv"));
  dialog.Set_FileName(dir.filePath("missing.csv"));
  EXPECT_EQ(dialog.FileTitle(), QString());
  // The folder exists, yet it is no file, so the title is empty just as for a missing path.
  dialog.Set_FileName(dir.path());
  EXPECT_EQ(dialog.FileTitle(), QString());
  // A name with a leading dot gets no title even once the file exists.
  dialog.Set_FileName(dir.filePath(".hidden.csv"));
  QFile hidden(dialog.FileName());
  ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
  hidden.close();
  EXPECT_EQ(dialog.FileTitle(), QString());
}
