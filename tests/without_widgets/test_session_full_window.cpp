// The full-screen window's plot, lists and bars as the session keeps them between operations:
// the drawing's series and placing, the pick and the marker on them, and the list and bar
// steps told as Change::Lists, with no window.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "compute/Sample_Picking.h"
#include "platform/Console_Platform.h"
#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "plot2d/Full_View_Math.h"
#include "plot2d/Plot_Pixel_Map.h"
#include "plot2d/Plot_Series.h"
#include "session/Full_Target.h"
#include "session/Full_View_Values.h"
#include "session/Trajectory_Session.h"
#include "support/Session_Test_Access.h"

namespace {
class Session_Full_Window : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    const QString path = folder.filePath(QStringLiteral("run.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (int i = 0; i < 60; ++i)
      file.write(QByteArray::number(i) + ";" + QByteArray::number(-2 * i * i % 97) + ";" +
                 QByteArray::number(i % 13) + "\r\n");
    file.close();
    ASSERT_TRUE(session.Open_Trajectory(path));
    lists_told = 0;
    listener = session.Subscribe_Changes([this](Changes what) {
      if (Has(what, Change::Lists)) ++lists_told;
    });
  }
  void TearDown() override {
    session.Unsubscribe_Changes(listener);
    Set_Platform(nullptr);
  }
  // The window's Form_Load as far as the session goes: the view started on plot k, its lists.
  void Open_On(int k) {
    session.Choose_Full_Picture(k);
    session.Start_Full_View(k, picture.Scale_Width(), picture.Scale_Height(),
                            Test_State(session).Pictures[static_cast<size_t>(k)].Scale_Width(),
                            Test_State(session).Pictures[static_cast<size_t>(k)].Scale_Height());
    session.Start_Full_Window_Lists(Test_State(session).Main_Frame.Period);
    session.Full_View_Shown();
  }
  bool Draw() {
    Frame_Values frame = Test_State(session).Main_Frame;
    Full_Target target;
    target.picture = &picture;
    target.frame = &frame;
    target.scale_across = session.Full_Window_View().scale[1];
    target.scale_up = session.Full_Window_View().scale[2];
    target.main_thickness = Test_State(session).Main_Frame.Thickness;
    target.main_period = Test_State(session).Main_Frame.Period;
    target.place_marker = [this](float, float, const Full_Picture_Description&) { ++placed; };
    return session.Refresh_2D_Full_Window(Test_State(session).Full_Picture_Index, target);
  }
  QTemporaryDir folder;
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
  Raster picture{6};
  int listener = 0, lists_told = 0, placed = 0;
};

TEST_F(Session_Full_Window,
       The_Lists_Start_As_On_A_Fresh_View_And_Each_Step_Is_Told_Even_When_It_Fails) {
  session.Choose_Full_Picture(0);
  Full_View_Values fresh;
  session.Start_Full_Lists(fresh, Test_State(session).Main_Frame.Period);
  Open_On(0);
  EXPECT_EQ(lists_told, 1);
  const Full_View_Values& kept = session.Full_Window_View();
  for (size_t e = 1; e <= 2; ++e) {
    EXPECT_EQ(kept.entries[e], fresh.entries[e]);
    EXPECT_EQ(kept.position[e], fresh.position[e]);
    EXPECT_DOUBLE_EQ(kept.scale[e], fresh.scale[e]);
  }
  EXPECT_EQ(kept.scroll_x.maximum, fresh.scroll_x.maximum);

  // Another entry: its factor taken and kept between operations.
  const int finer = kept.position[1] + 1;
  ASSERT_LT(finer, kept.entries[1].size());
  session.Full_Window_Scale_Picked(1, finer, Test_State(session).Main_Frame.Period);
  EXPECT_EQ(lists_told, 2);
  EXPECT_EQ(session.Full_Window_View().position[1], finer);
  EXPECT_DOUBLE_EQ(session.Full_Window_View().scale[1],
                   Test_State(session).Division_Pixels /
                       Text_To_Real(session.Full_Window_View().entries[1][finer]));

  // Nothing chosen raises, and the window still hears to show the lists as far as they got.
  const double scale = session.Full_Window_View().scale[2];
  EXPECT_THROW(session.Full_Window_Scale_Picked(2, -1, Test_State(session).Main_Frame.Period),
               Run_Error);
  EXPECT_EQ(lists_told, 3);
  EXPECT_DOUBLE_EQ(session.Full_Window_View().scale[2], scale);

  // A bar the user moved: kept, panned over its kept range, nothing told (the bar shows it).
  const int maximum = session.Full_Window_View().scroll_x.maximum;
  session.Full_Window_Bar(1, 3);
  EXPECT_EQ(session.Full_Window_View().scroll_x.value, 3);
  EXPECT_EQ(Test_State(session).Offset_X,
            Full_View::Offset_For_Value(3, maximum, Test_State(session).Division_Pixels));
  EXPECT_EQ(lists_told, 3);

  // A drag back by two divisions moves the kept bar and is told.
  session.Full_Mouse_Down(0, 0);
  session.Full_Window_Drag(2.0 * Test_State(session).Division_Pixels, 0);
  EXPECT_EQ(session.Full_Window_View().scroll_x.value, std::max(0, 3 - 2));
  EXPECT_EQ(lists_told, 4);
}

TEST_F(Session_Full_Window, The_Drawing_Keeps_Its_Series_For_The_Marker_And_The_Pick) {
  EXPECT_FALSE(session.Full_Window_Drawn());
  EXPECT_FALSE(session.Full_Window_Position(5).has_value());
  EXPECT_EQ(session.Full_Window_Sample_At(10, 10), -1);
  for (const int k : {0, 3}) {  // a projection and a time plot
    SCOPED_TRACE(k);
    Open_On(k);
    placed = 0;
    ASSERT_TRUE(Draw());
    EXPECT_EQ(placed, 1);
    ASSERT_TRUE(session.Full_Window_Drawn());
    const Plot_Series& across = session.Full_Window_Series(0);
    const Plot_Series& up = session.Full_Window_Series(1);
    ASSERT_GE(across.Size(), 60);
    const Plot_Pixel_Map& map = session.Full_Window_Map();
    for (const int32_t sample : {1, 17, 60}) {
      const std::optional<Pick_Point> p = session.Full_Window_Position(sample);
      ASSERT_TRUE(p.has_value()) << sample;
      const Pick_Point expected = map.At(across.At(sample - 1), up.At(sample - 1));
      EXPECT_DOUBLE_EQ(p->x, expected.x);
      EXPECT_DOUBLE_EQ(p->y, expected.y);
      // A click on a sample's own pixel picks it back.
      EXPECT_EQ(session.Full_Window_Sample_At(p->x, p->y), sample - 1) << sample;
    }
    // Beyond the series: none for the markers, the subscript error for the cursor.
    EXPECT_FALSE(session.Full_Window_Position(61).has_value());
    EXPECT_FALSE(session.Full_Window_Position(0).has_value());
    EXPECT_THROW(session.Full_Window_Position(61, true), Run_Error);
    EXPECT_EQ(session.Full_Window_Values(16), std::make_pair(across.At(16), up.At(16)));
  }
  session.Forget_Full_Window();
  EXPECT_EQ(session.Full_Window_Series(0).Size(), 0);
  EXPECT_FALSE(session.Full_Window_Position(1).has_value());
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}
}  // namespace
