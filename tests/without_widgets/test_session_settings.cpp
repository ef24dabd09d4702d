// Settings.ini's frame values on the session alone: each box as its click sets it, in the file's
// order, and a frame written and read back whole.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Console_Platform.h"
#include "session/Trajectory_Session.h"

namespace {
// Frame values go through a real settings file in a temporary folder, read into and written from a
// Frame_Values without any window. One test feeds hand-written lines through Put and compares the
// paired boxes, one sends a whole frame through Write_Frame_Settings and back, and one reads a
// file that doesn't exist. The platform collects messages in said, which has to stay empty where
// reading or writing should succeed.
class Session_Settings : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
  }
  void TearDown() override { Set_Platform(nullptr); }
  // Replaces the file with a fixed folder section followed by the given lines. A failed ASSERT
  // here leaves Put alone, not the test that called it.
  void Put(const QByteArray& graph_settings) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Program_Settings]\r\nInitDir=/data/flights\r\n[Graph_Settings]\r\n" +
               graph_settings);
  }
  QTemporaryDir folder;
  // Built from folder, so it has to be declared after it.
  const QString path = folder.filePath(QStringLiteral("Settings.ini"));
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
};

TEST_F(Session_Settings, The_Paired_Boxes_End_As_Their_Clicks_In_The_Files_Order_Leave_Them) {
  // Within a pair, the box applied later clears the earlier one. With both axes boxes at 1, full
  // is set first, then fine sets itself and clears full, leaving 0 and 1. Cases without axes lines
  // keep the fine grid at its initial 1.
  const struct {
    const char* lines;
    int16_t full, fine, remove, average;
  } cases[] = {
      {"Check_Full_Axes=1\r\nCheck_Fine_Axes=0\r\n", 1, 0, 0, 0},
      {"Check_Full_Axes=0\r\nCheck_Fine_Axes=1\r\n", 0, 1, 0, 0},
      {"Check_Full_Axes=1\r\nCheck_Fine_Axes=1\r\n", 0, 1, 0, 0},
      // The order is the program's, not the file's.
      {"Check_Fine_Axes=1\r\nCheck_Full_Axes=1\r\n", 0, 1, 0, 0},
      {"Check_Full_Axes=0\r\nCheck_Fine_Axes=0\r\n", 0, 0, 0, 0},
      {"Check_Aproximation_Delete=1\r\nCheck_Aproximation_Average=1\r\n", 0, 1, 0, 1},
      {"Check_Aproximation_Delete=1\r\n", 0, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    Put(c.lines);
    // A new frame for each case, so no box carries over from the one before.
    Frame_Values frame;  // the designed values: the fine grid set
    const std::optional<QString> folder_kept = session.Read_Frame_Settings(path, frame);
    ASSERT_TRUE(folder_kept);
    EXPECT_EQ(*folder_kept, QStringLiteral("/data/flights"));
    EXPECT_EQ(frame.Full_Axes, c.full);
    EXPECT_EQ(frame.Fine_Axes, c.fine);
    EXPECT_EQ(frame.Aproximation_Delete, c.remove);
    EXPECT_EQ(frame.Aproximation_Average, c.average);
  }
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

TEST_F(Session_Settings, A_Frame_Written_Reads_Back_Whole_With_Its_Folder) {
  Frame_Values written;
  // The setter also clears the fine grid, which a new frame has set; assigning the field alone
  // would leave both boxes at 1, and reading back would then end with fine.
  written.Set_Full_Axes(1);
  written.Set_Aproximation_Average(1);
  written.Shape_Visible = 1;
  written.Thickness_Axes = 1;
  // The six texts all differ, so two keys swapped in writing or reading would show.
  written.Period = QStringLiteral("250");
  written.Thickness = QStringLiteral("3");
  written.View_Value = QStringLiteral("17");
  written.Color_Begin = QStringLiteral("2");
  written.Color_End = QStringLiteral("9");
  written.Deviation_Time = QStringLiteral("4");
  session.Write_Frame_Settings(path, QStringLiteral("/home/flights"), written);
  // The write's result isn't checked directly here; a failure would show as a message.
  ASSERT_TRUE(said.isEmpty()) << said.toStdString();

  // Starts from the initial values, so what differs from them below must have come from the file.
  Frame_Values read;
  const std::optional<QString> folder_kept = session.Read_Frame_Settings(path, read);
  ASSERT_TRUE(folder_kept);
  EXPECT_EQ(*folder_kept, QStringLiteral("/home/flights"));
  EXPECT_EQ(read.Full_Axes, 1);
  EXPECT_EQ(read.Fine_Axes, 0);
  EXPECT_EQ(read.Aproximation_Average, 1);
  EXPECT_EQ(read.Shape_Visible, 1);
  EXPECT_EQ(read.Thickness_Axes, 1);
  const QString texts[] = {read.Period,      read.Thickness, read.View_Value,
                           read.Color_Begin, read.Color_End, read.Deviation_Time};
  const QString expected[] = {"250", "3", "17", "2", "9", "4"};
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(texts[i], expected[i]) << i;
  EXPECT_EQ(read.Period_Tag, QStringLiteral("250")) << "a restored period counts as accepted";
  // Neither tag was set on the written frame, so reading must fill them from the restored texts.
  EXPECT_EQ(read.Deviation_Time_Tag, QStringLiteral("4"));
}

TEST_F(Session_Settings, A_Missing_File_Leaves_The_Frame_As_It_Was) {
  Frame_Values frame;
  frame.Period = QStringLiteral("77");
  // An empty optional tells the caller that nothing was read, and the 77 set beforehand shows that
  // the frame isn't reset on the way.
  EXPECT_FALSE(session.Read_Frame_Settings(folder.filePath(QStringLiteral("absent.ini")), frame));
  EXPECT_EQ(frame.Period, QStringLiteral("77"));
  EXPECT_EQ(frame.Fine_Axes, 1);
}
}  // namespace
