#pragma once
// A main window started as the program starts it, in a private program folder that holds a copy of
// the help text, with a scripted platform answering every dialog.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "app/Main_Form.h"
#include "dialogs/Program_Dialogs.h"
#include "session/Trajectory_Session.h"
#include "support/Scripted_Platform.h"

class Main_Form_Fixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Main_Form::Program_Folder_Override = folder.path();
    if (with_help_file) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_RESOURCES "/Справка.txt"),
                              folder.filePath(QStringLiteral("Справка.txt"))));
    }
  }
  void TearDown() override {
    form.reset();
    Main_Form::Program_Folder_Override.clear();
  }

  // Builds the window and runs its start-up (without showing it).
  Main_Form& Start() {
    form = std::make_unique<Main_Form>();
    form->Form_Load();
    return *form;
  }

  // Writes a trajectory file into the program folder and returns its path.
  QString Write_File(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Loads a file through "Загрузить файл", the chooser answering with path.
  void Load(const QString& path) {
    platform_scope.platform.open_answers.push_back(path);
    form->Command_Load_Click();
  }

  // The started window's session and choosers.
  Trajectory_Session& Session() const { return form->Session(); }
  Program_Dialogs& Dialogs() const { return form->Dialogs(); }

  bool with_help_file = true;
  QTemporaryDir folder;
  Scripted_Platform_Scope platform_scope;
  Scripted_Platform& platform = platform_scope.platform;
  std::unique_ptr<Main_Form> form;
};
