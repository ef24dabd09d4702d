// The 3D window's operations on the session alone: its values, what each operation tells, and
// what a drawing leaves for the marker and the pick.
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "compute/Sample_Picking.h"
#include "platform/Console_Platform.h"
#include "platform/Raster.h"
#include "platform/Regional_Numbers.h"
#include "session/Frame_Values.h"
#include "session/Trajectory_Session.h"
#include "session/View_3D_Values.h"
#include "support/Session_Test_Access.h"

namespace {

// Drives the 3D view through a session that has no window. SetUp loads a short trajectory and
// opens the 3D state, then a listener counts in told the notices that carry Change::Fields. The
// tests run operations, read the resulting values through V() and compare told, so both the value
// and the telling are checked. Draw makes the drawing from which sample positions and picks are
// answered. Where a test needs a state the operations do not give directly, it sets it through
// Test_State.
class Session_3D : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Set_Platform(&platform);
    session.Form_Load(folder.filePath(QStringLiteral("absent.ini")));
    ASSERT_TRUE(session.Open_Trajectory(Write(QStringLiteral("run.csv"), 40)));
    session.Open_3D();
    told = 0;
    // Subscribed after the load and Open_3D, so their notices are not counted. A notice that
    // carries several changes adds at most one.
    listener = session.Subscribe_Changes([this](Changes what) {
      if (Has(what, Change::Fields)) ++told;
    });
  }
  // The listener captures the fixture and the platform is one of its members, so both are detached
  // before the members are destroyed.
  void TearDown() override {
    session.Unsubscribe_Changes(listener);
    Set_Platform(nullptr);
  }
  // A helix-like path: sample i at (i, -2i, i % 5).
  QString Write(const QString& name, int count) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      for (int i = 0; i < count; ++i)
        file.write(QByteArray::number(i) + ";" + QByteArray::number(-2 * i) + ";" +
                   QByteArray::number(i % 5) + "\r\n");
    return path;
  }
  // The values hold degrees and the drawing takes radians. boxes lives only for this call, so how
  // must not be used after it.
  bool Draw(Raster& picture) {
    Frame_Values boxes;
    View_3D_Drawing how;
    how.G = View_3D_Radians(session.View_3D().G);
    how.V = View_3D_Radians(session.View_3D().V);
    how.boxes = &boxes;
    return session.Draw_3D(picture, how);
  }
  const View_3D_Values& V() const { return session.View_3D(); }

  QTemporaryDir folder;
  // The order of these members matters: errors writes into said and platform is built on errors,
  // so each must be made after the one it uses and destroyed before it.
  QString said;
  QTextStream errors{&said};
  Console_Platform platform{errors, true};
  Trajectory_Session session;
  int listener = 0;
  int told = 0;
};

TEST_F(Session_3D, The_Load_Fits_The_Scale_To_The_Picture_Or_Keeps_100_Without_A_Radius) {
  // Cleared first, so that the check below shows that Load_3D sets it.
  Test_State(session).Scales_Chosen = false;
  ASSERT_GT(Test_State(session).Limits.Max_Radius, 0);
  ASSERT_TRUE(session.Load_3D(9000));
  EXPECT_EQ(V().Rotation_Axis, 1);
  // Half the extent over the largest radius, as a percentage: a radius of 90 would give 4500 / 90
  // * 100 = 5000. The expected value goes through text and back because the exact comparison must
  // include the rounding of the number's text form.
  EXPECT_EQ(V().Scale_Percent,
            Text_To_Real(Real_To_Text(9000 / 2 / Test_State(session).Limits.Max_Radius * 100)));
  EXPECT_TRUE(Test_State(session).Scales_Chosen);
  EXPECT_EQ(told, 1);

  // A zero radius cannot divide the extent. The load then returns false and falls back to 100, but
  // still tells Fields, so told goes from 1 to 2.
  Test_State(session).Limits.Max_Radius = 0;
  EXPECT_FALSE(session.Load_3D(9000));
  EXPECT_EQ(V().Scale_Percent, 100);
  EXPECT_EQ(told, 2);
  EXPECT_TRUE(said.isEmpty());
}

TEST_F(Session_3D, Each_Button_Drag_And_Tick_Changes_Its_Value_And_Tells_Fields_Once) {
  struct Case {
    const char* name;
    // before prepares the state uncounted; only the notices of operation are compared with the
    // expected one.
    std::function<void(Trajectory_Session&)> before, operation;
    std::function<bool(const View_3D_Values&)> after;
  };
  // percent is captured by value because the returned function runs long after this call has
  // ended.
  const auto scale = [](double percent) {
    return [percent](Trajectory_Session& s) { s.Set_3D_Scale(percent); };
  };
  const auto nothing = [](Trajectory_Session&) {};
  // Odd percentages go up: 3 halves to 1.5 and becomes 2, and 1 plus its half also becomes 2.
  // Angles wrap at 360: from 45, a drag of (-50, 320) gives G = -5, shown as 355, and V = 365,
  // shown as 5.
  const std::vector<Case> cases = {
      {"minus halves", scale(100), [](auto& s) { s.Step_3D_Scale(false); },
       [](auto& v) { return v.Scale_Percent == 50; }},
      {"minus keeps the larger half", scale(3), [](auto& s) { s.Step_3D_Scale(false); },
       [](auto& v) { return v.Scale_Percent == 2; }},
      {"minus stops at 1", scale(1), [](auto& s) { s.Step_3D_Scale(false); },
       [](auto& v) { return v.Scale_Percent == 1; }},
      {"plus adds half", scale(100), [](auto& s) { s.Step_3D_Scale(true); },
       [](auto& v) { return v.Scale_Percent == 150 && v.Scale() == 0.15; }},
      {"plus from 1 is 2", scale(1), [](auto& s) { s.Step_3D_Scale(true); },
       [](auto& v) { return v.Scale_Percent == 2; }},
      {"left plus", nothing, [](auto& s) { s.Move_3D_Shift(true, 100); },
       [](auto& v) { return v.Shift_Across == 100 && v.Shift_Left == 100; }},
      {"up minus moves the picture down", nothing, [](auto& s) { s.Move_3D_Shift(false, -100); },
       [](auto& v) { return v.Shift_Up == -100 && v.Shift_Top == 100; }},
      {"a drag moves by release - press", [](auto& s) { s.Start_3D_Drag(100, 40); },
       [](auto& s) { s.End_3D_Drag(140, 65); },
       [](auto& v) {
         // The drag is 140 - 100 = 40 across and 65 - 40 = 25 down. Shift_Top grows downwards and
         // Shift_Up upwards, so the same drag gives 25 and -25.
         return v.Drag_X == 40 && v.Drag_Y == 25 && v.Shift_Left == 40 && v.Shift_Top == 25 &&
                v.Shift_Up == -25;
       }},
      {"a tick turns G", nothing, [](auto& s) { s.Turn_3D_Tick(); },
       [](auto& v) { return v.G == 46 && v.V == 45; }},
      {"a tick wraps 359 to 0", [](auto& s) { s.Set_3D_Angle(View_3D_Angle::G, 359); },
       [](auto& s) { s.Turn_3D_Tick(); }, [](auto& v) { return v.G == 0; }},
      {"a tick turns the isometry's angle",
       [](auto& s) {
         s.Choose_3D_Projection(true);
         s.Set_3D_Angle(View_3D_Angle::XYZ, 10);
       },
       [](auto& s) { s.Turn_3D_Tick(); }, [](auto& v) { return v.XYZ == 11 && v.G == 45; }},
      {"a right drag turns G and V, wrapping", nothing, [](auto& s) { s.Turn_3D_By(-50, 320); },
       [](auto& v) { return v.G == 355 && v.V == 5; }},
      {"a right drag up turns the isometry", [](auto& s) { s.Choose_3D_Projection(true); },
       [](auto& s) { s.Turn_3D_By(0, -3); }, [](auto& v) { return v.XYZ == 357; }},
  };
  for (const Case& c : cases) {
    // Reopening restores the starting values, such as 45 for G, so no case depends on the one
    // before it.
    session.Open_3D();
    c.before(session);
    // Reset after before, whose own operations may have told Fields.
    told = 0;
    c.operation(session);
    EXPECT_TRUE(c.after(V())) << c.name;
    EXPECT_EQ(told, 1) << c.name;
  }
  EXPECT_TRUE(said.isEmpty());
}

TEST_F(Session_3D, Typed_Values_Tell_Nothing_And_Each_Isometric_Axis_Keeps_Its_Angle) {
  session.Set_3D_Angle(View_3D_Angle::G, 30);
  session.Set_3D_Scale(250);
  // The first argument is the typed value and the second the pixels to draw with; the session
  // keeps the caller's -38 as Shift_Left.
  session.Set_3D_Shift_Across(-37.5, -38);
  session.Set_3D_Shift_Up(37, -37);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(V().G, 30);
  EXPECT_EQ(V().Scale(), 0.25);
  EXPECT_EQ(V().Shift_Left, -38);
  EXPECT_EQ(V().Shift_Top, -37);

  // The spherical projection turns nothing about an axis.
  session.Turn_3D_To_Fields();
  EXPECT_EQ(V().Rotation_Axis, 0);

  session.Choose_3D_Projection(true);
  // Axes are numbered from 1, while Axis_Angles counts from 0. Turn_3D_To_Fields stores the shown
  // angle under the chosen axis and leaves the other axes' angles alone, so axis 1 keeps its 30
  // degrees after axis 2 is turned.
  session.Choose_3D_Axis(1);
  session.Set_3D_Angle(View_3D_Angle::XYZ, 30);
  session.Turn_3D_To_Fields();
  session.Choose_3D_Axis(2);
  session.Set_3D_Angle(View_3D_Angle::XYZ, 90);
  // Chosen but not refreshed: the last refresh's axis stands.
  EXPECT_EQ(V().Rotation_Axis, 1);
  session.Turn_3D_To_Fields();
  EXPECT_EQ(V().Rotation_Axis, 2);
  EXPECT_NEAR(V().Axis_Angles[0], View_3D_Radians(30), 1e-15);
  EXPECT_NEAR(V().Axis_Angles[1], View_3D_Radians(90), 1e-15);
  EXPECT_EQ(V().Axis_Angles[2], 0);
  // A tolerance, since the degrees come back from stored radians.
  EXPECT_NEAR(session.View_3D_Axis_Degrees(1), 30, 1e-12);
  EXPECT_NEAR(session.View_3D_Axis_Degrees(2), 90, 1e-12);
  EXPECT_EQ(told, 0);
}

TEST_F(Session_3D, Activation_Takes_The_Reference_Colours_And_Shifts_And_Resets_Shown_Angles) {
  session.Set_3D_Angle(View_3D_Angle::G, 10);
  // The earlier typed angle tells nothing, so the single notice counted below comes from this
  // call.
  session.Activate_3D(1, 50, 20);
  EXPECT_EQ(Test_State(session).Standard_Checked, 1);
  EXPECT_EQ(V().Axis_Colors, (std::array<int32_t, 3>{255, 65280, 0xFF0000}));
  EXPECT_EQ(V().Shift_Left, 50);
  EXPECT_EQ(V().Shift_Top, 20);
  EXPECT_EQ(V().G, 45);
  EXPECT_EQ(told, 1);
  // The isometry keeps the spherical angles it does not show.
  session.Set_3D_Angle(View_3D_Angle::G, 10);
  session.Choose_3D_Projection(true);
  session.Activate_3D(0, 0, 0);
  EXPECT_EQ(V().G, 10);
  EXPECT_EQ(Test_State(session).Standard_Checked, 0);
}

TEST_F(Session_3D, A_Drawing_Leaves_Where_Each_Sample_Lies_For_The_Marker_And_The_Pick) {
  Raster picture(-1);
  picture.Set_Picture_Size(400, 300);
  session.Activate_3D(0, 0, 0);
  session.Set_3D_Scale(100);
  // Before the first drawing there is no position to give, and the pick answers -1 for no sample.
  EXPECT_FALSE(session.View_3D_Drawn());
  EXPECT_FALSE(session.View_3D_Position(3).has_value());
  EXPECT_EQ(session.View_3D_Sample_At(200, 150), -1);
  ASSERT_TRUE(Draw(picture));
  ASSERT_TRUE(session.View_3D_Drawn());
  EXPECT_EQ(Test_State(session).Picture_Width, 400);
  EXPECT_EQ(Test_State(session).Picture_Height, 300);
  EXPECT_FALSE(session.View_3D_Position(Test_State(session).Last_Index + 1).has_value());
  std::vector<Pick_Point> unshifted;
  for (int64_t i = 0; i <= Test_State(session).Last_Index; ++i) {
    const std::optional<Pick_Point> p = session.View_3D_Position(i);
    ASSERT_TRUE(p.has_value()) << i;
    unshifted.push_back(*p);
    // The pick finds the sample at its own place (the path never comes back on itself).
    EXPECT_EQ(session.View_3D_Sample_At(p->x, p->y), i) << i;
  }
  // The first sample lies at the origin, the picture's centre.
  EXPECT_DOUBLE_EQ(unshifted[0].x, 200);
  EXPECT_DOUBLE_EQ(unshifted[0].y, 150);

  // A shift moves every place by its pixels; the picture holds the path elsewhere.
  const QImage before = picture.Picture().copy();
  // Shifting up by 100 lowers y, which grows downwards: the first sample goes from (200, 150) to
  // (300, 50).
  session.Move_3D_Shift(true, 100);
  session.Move_3D_Shift(false, 100);
  ASSERT_TRUE(Draw(picture));
  EXPECT_NE(picture.Picture(), before);
  for (int64_t i = 0; i <= Test_State(session).Last_Index; ++i) {
    EXPECT_DOUBLE_EQ(session.View_3D_Position(i)->x, unshifted[static_cast<size_t>(i)].x + 100);
    EXPECT_DOUBLE_EQ(session.View_3D_Position(i)->y, unshifted[static_cast<size_t>(i)].y - 100);
  }
  // A new window forgets the drawing.
  session.Open_3D();
  // The scale is 0 after reopening until a load or a typed value sets it.
  EXPECT_FALSE(session.View_3D_Drawn());
  EXPECT_EQ(V().Scale_Percent, 0);
  EXPECT_TRUE(said.isEmpty());
}

// The limit is 2147483647. A left shift of 2147483000 plus 200 still fits, while 2147483600 plus
// 200 gives 2147483800 and does not; a top shift of 2147483600 plus 150 also passes it. At the
// negative end, adding half the picture moves the centre back towards zero, so it stays in range.
TEST_F(Session_3D, A_Shift_Beyond_32_Bit_Pixels_Cannot_Be_Cured_By_A_Smaller_Scale) {
  // The centre lies half a picture (200, 150) beyond the shift.
  const struct {
    int32_t left, top;
    bool beyond;
  } cases[] = {{0, 0, false},
               {2147483000, 0, false},
               {2147483600, 0, true},
               {0, 2147483600, true},
               {-2147483647, -2147483647, false}};
  for (const auto& c : cases) {
    session.Activate_3D(0, c.left, c.top);
    EXPECT_EQ(session.View_3D_Centre_Beyond_Range(400, 300), c.beyond) << c.left << " " << c.top;
  }
}

}  // namespace
