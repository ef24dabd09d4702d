// The shared cursor: picking a sample, playback, the keys, and the pictures left as they were.
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "compute/Sample_Picking.h"
#include "frame/Cursor_Keys.h"
#include "frame/Playback_Bar.h"
#include "frame/Playback_Driver.h"
#include "frame/Speed_Box.h"
#include "fullview/Full_Form.h"
#include "desktop/Client_Area.h"
#include "desktop/Marker_Shape.h"
#include "desktop/Maximised.h"
#include "plot2d/Overview_Segments.h"
#include "plot2d/Plot_Pixel_Map.h"
#include "session/Cursor_Playback.h"
#include "support/Large_Screen_Fixture.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

// ---- The pure picking rules.

TEST(Sample_Picking, Time_Picks_The_Nearest_Sample_And_The_Earlier_On_A_Tie) {
  // steps is a distance from the first sample, not a sample number: with samples 10 to 20, 2.6
  // steps reach 12.6 and pick 13, while 9.5 reach 19.5 and pick the earlier 19.
  struct Case {
    double steps;
    int64_t expected;
  } cases[] = {
      {0, 10},  {2.4, 12}, {2.6, 13}, {2.5, 12},  // half-way: the earlier
      {-3, 10}, {1e9, 20}, {10, 20},  {9.5, 19}, {std::nan(""), 10},
  };
  // Out of range is held at the ends: -3 gives 10 and 1e9 gives 20. NaN gives the first sample.
  for (const Case& c : cases) EXPECT_EQ(Pick_By_Time(c.steps, 10, 20), c.expected) << c.steps;
  // A first sample beyond the last means an empty range, answered with -1.
  EXPECT_EQ(Pick_By_Time(1, 5, 4), -1);
}

TEST(Sample_Picking, Nearest_Drawn_Sample_With_Ties_And_A_Sample_Drawn_Over) {
  // Sample 3 lies where sample 0 lies: drawn over, still the one found there.
  const std::vector<Pick_Point> points = {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {20, 0}};
  const auto at = [&](int64_t i) { return points[static_cast<size_t>(i)]; };
  EXPECT_EQ(Pick_Nearest(0, 4, 1, 0.2, 0.1, at), 0);
  // Starting the search at 1 leaves sample 0 out, so sample 3 at the same place is found instead.
  EXPECT_EQ(Pick_Nearest(1, 4, 1, 0.2, 0.1, at), 3);
  EXPECT_EQ(Pick_Nearest(0, 4, 1, 9, 9, at), 2);
  EXPECT_EQ(Pick_Nearest(0, 4, 1, 15, 0, at), 1);  // between 1 and 4: the earlier
  // Only the drawn samples count: every second one from 0.
  EXPECT_EQ(Pick_Nearest(0, 4, 2, 10, 1, at), 2);
  // Of samples 0, 2 and 4, sample 2 is 11 away while 0 and 4 tie at about 10.05, so the earlier of
  // the tie wins. Sample 1, only 1 away, is skipped by the step of 2.
  EXPECT_EQ(Pick_Nearest(0, 4, 2, 10, -1, at), 0);
  EXPECT_EQ(Pick_Nearest(0, 4, 2, 19, 0, at), 4);
  EXPECT_EQ(Pick_Nearest(3, 2, 1, 0, 0, at), -1);
  // A NaN distance is never the smaller one, so a series without a usable position yields -1
  // instead of its first sample.
  const auto nowhere = [](int64_t) { return Pick_Point{std::nan(""), 0}; };
  EXPECT_EQ(Pick_Nearest(0, 4, 1, 0, 0, nowhere), -1);
}

// ---- Playback as plain values.

TEST(Cursor_Playback, Steps_At_Its_Speed_And_Stops_At_Either_End) {
  Cursor_Playback p;
  // The arguments after the flag are the starting sample and the first and last samples of the
  // range.
  p.Play(true, 1, 1, 10);
  // Samples 100 ms apart at real time: 250 ms is two and a half samples on.
  EXPECT_EQ(p.Advance(250, 100, 1, 10), 3);
  // The half sample left over from the previous frame is carried: 2.5 + 0.5 makes 3 samples, and 1
  // + 3 = 4. Dropping the fraction at each frame would leave the cursor at 3.
  EXPECT_EQ(p.Advance(50, 100, 1, 10), 4);
  EXPECT_TRUE(p.Playing);
  // 10000 ms would be 100 samples on; the position is held at the last one and playback ends
  // there.
  EXPECT_EQ(p.Advance(10000, 100, 1, 10), 10);
  EXPECT_FALSE(p.Playing);
  // Play again at the end: from the start.
  p.Play(true, 10, 1, 10);
  EXPECT_EQ(p.Position(), 1);

  p.Backwards = true;
  p.Play(true, 5, 1, 10);
  // Backwards, one period takes 5 to 4; the long frame that follows is held at sample 1 and stops
  // playback just as the far end does.
  EXPECT_EQ(p.Advance(100, 100, 1, 10), 4);
  EXPECT_EQ(p.Advance(1e6, 100, 1, 10), 1);
  EXPECT_FALSE(p.Playing);

  // A tenth of real time: ten frames of a period each make one sample.
  Cursor_Playback slow;
  slow.Set_Speed(0.1);
  slow.Play(true, 1, 1, 10);
  int64_t reached = 1;
  // Nine frames add up to 0.9 of a sample, so the position reported is still the first.
  for (int i = 0; i < 9; ++i) reached = slow.Advance(100, 100, 1, 10);
  EXPECT_EQ(reached, 1);
  // The extra 0.001 ms covers rounding: ten additions of a tenth in doubles can fall just short of
  // 1.
  EXPECT_EQ(slow.Advance(100.001, 100, 1, 10), 2);

  Cursor_Playback speeds;
  speeds.Set_Speed(1000);
  EXPECT_EQ(speeds.Speed, Cursor_Playback::Fastest);
  speeds.Set_Speed(0);
  EXPECT_EQ(speeds.Speed, Cursor_Playback::Slowest);
  // NaN is on neither side of the limits and so cannot be clamped; the speed becomes 1, not the
  // Slowest set just before.
  speeds.Set_Speed(std::nan(""));
  EXPECT_EQ(speeds.Speed, 1);
}

// ---- The cursor in the windows.

namespace {

// Far apart in every projection; sample 4 lies where sample 1 lies.
const QByteArray Fixture = "0;0;0\n100;0;50\n100;100;100\n0;0;0\n-100;50;-50\n50;-100;20\n";

}  // namespace

// Every test starts with the six samples of Fixture loaded and the main window shown and active,
// so that clicks and keys go through the real window. Samples are numbered from 1 on screen and in
// Move_Cursor, while the data arrays count from 0.
class Cursor_Test : public Large_Screen_Fixture {
protected:
  void SetUp() override {
    Large_Screen_Fixture::SetUp();
    Start();
    // Set before the window appears, so that no help window covers it and takes the clicks.
    Test_State(Session()).Help_Shown = true;
    Load(Write_File(QStringLiteral("cursor.csv"), Fixture));
    // A fatal failure here keeps the test body from running on a trajectory it does not expect.
    ASSERT_EQ(Test_State(Session()).Count_Max, 6);
    Show_Large(form.get());
    Activate(form.get());
  }
  // A click as the window system delivers it, at a point of a widget, Ctrl held or not.
  static void Click(QWidget* widget, QPointF at, bool ctrl = true) {
    // The click goes to the top-level window in its own coordinates, and Qt finds the widget
    // there. A widget that is covered or disabled therefore does not react as if it had been
    // called directly.
    QWidget* window = widget->window();
    const QPoint point = widget->mapTo(window, at.toPoint());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton,
                      ctrl ? Qt::ControlModifier : Qt::NoModifier, point);
    QApplication::processEvents();
  }
  // Gives the point of plot k at which a sample, counted from 1, is drawn, in the picture's own
  // coordinates as Click expects them.
  Pick_Point Overview_Point(int k, int sample) const {
    // sample must be at least 1: a 0 would wrap round to a huge index.
    const size_t i = static_cast<size_t>(sample - 1);
    return Session().Overview_Position(
        k,
        {Test_State(Session()).Data_X[i], Test_State(Session()).Data_Y[i],
         Test_State(Session()).Data_Z[i]},
        sample - 1, form->Picture_2d[static_cast<size_t>(k)]->Scale_Height());
  }
  QString Shown() const { return form->Text_View_Value->text(); }
  // Presses the plot's button, then looks for the new window among the top-level ones, since the
  // click returns nothing. A Full_Form already unloaded may still be listed and is passed over.
  Full_Form& Open_Full(int k) {
    // As the user presses it: through the main window.
    Click(form->Command_full[k], QRectF(form->Command_full[k]->rect()).center(), false);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* full = qobject_cast<Full_Form*>(w); full && !full->Unloaded()) {
        Show_Large(full);
        return *full;
      }
    ADD_FAILURE() << "no full-screen window";
    // There is no window to return a reference to, so the run cannot go on.
    std::abort();
  }
  // Works like Open_Full, but the 3D window is reached through The_Form_3D, which must not be null
  // after the click.
  Form_3D& Open_3D() {
    Click(form->Command_3d, QRectF(form->Command_3d->rect()).center(), false);
    if (!The_Form_3D()) std::abort();
    Show_Large(The_Form_3D());
    return *The_Form_3D();
  }
};

TEST_F(Cursor_Test, Ctrl_Click_On_Each_Projection_Picks_The_Nearest_Sample_And_Keeps_The_Focus) {
  struct Case {
    int plot, at_sample, expected;
  } cases[] = {
      {0, 3, 3}, {0, 5, 5}, {0, 4, 1},  // 4 lies under... over 1: the earlier
      {1, 2, 2}, {1, 6, 6}, {2, 5, 5}, {2, 3, 3},
  };
  for (const Case& c : cases) {
    // For sample 4 this is the very point of sample 1, both being 0;0;0, which is why that case
    // expects 1.
    const Pick_Point p = Overview_Point(c.plot, c.at_sample);
    Click(form->Picture_2d[c.plot], QPointF(p.x, p.y));
    EXPECT_EQ(Shown(), QString::number(c.expected)) << "plot " << c.plot << " at " << c.at_sample;
    // The click's own action stays: the plot's horizontal scale list takes the focus.
    EXPECT_EQ(QApplication::focusWidget(), form->Combo_Scale[2 * c.plot + 1]);
  }
  // A plain click picks nothing.
  const Pick_Point p = Overview_Point(0, 2);
  // The click lies on sample 2, yet the 3 picked by the last case must remain.
  Click(form->Picture_2d[0], QPointF(p.x, p.y), false);
  EXPECT_EQ(Shown(), QStringLiteral("3"));
}

TEST_F(Cursor_Test, Ctrl_Click_On_A_Time_Plot_Picks_The_Sample_At_That_Time) {
  for (int k = 3; k < 6; ++k)
    for (int sample : {1, 4, 6}) {
      // Samples 1 and 4 share their coordinates but not their time, so here 4 is found as 4,
      // unlike on the projections.
      const Pick_Point p = Overview_Point(k, sample);
      // Anywhere up the plot: only the time counts.
      Click(form->Picture_2d[k], QPointF(p.x, 150));
      EXPECT_EQ(Shown(), QString::number(sample)) << "plot " << k << " x " << p.x;
    }
}

TEST_F(Cursor_Test, A_Move_Places_The_Markers_Where_A_Redraw_Puts_Them_And_Leaves_The_Pictures) {
  std::vector<QImage> before;
  // Copies of the pictures, compared later to show that moving the cursor paints nothing into
  // them.
  for (Canvas* c : form->Picture_2d) before.push_back(c->Picture());
  Session().Move_Cursor(5);
  EXPECT_EQ(Shown(), QStringLiteral("5"));
  EXPECT_EQ(form->Text_X->text(), QStringLiteral("X: -100"));
  EXPECT_EQ(form->Text_Z->text(), QStringLiteral("Z: -50"));
  std::vector<QPointF> moved;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(form->Picture_2d[k]->Picture(), before[k]) << k;
    // Kept so that the light move of the markers can be compared with a full redraw.
    moved.emplace_back(form->Shape[k]->Left(), form->Shape[k]->Top());
  }
  // The redraw computes the marker places anew; a difference would mean that the two ways of
  // placing them disagree.
  form->Command_Refresh_Click();
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(QPointF(form->Shape[k]->Left(), form->Shape[k]->Top()), moved[k]) << k;
    EXPECT_EQ(form->Picture_2d[k]->Picture(), before[k]) << k;
  }
  // Kept within the samples; nothing loaded moves nothing.
  EXPECT_EQ(Session().Move_Cursor(99), 6);
  // The return value is the sample reached, so -3 comes back as 1, just as 99 comes back as 6.
  EXPECT_EQ(Session().Move_Cursor(-3), 1);
  // With nothing loaded the answer is 0, which is no sample number since those start at 1.
  Trajectory_Session empty;
  EXPECT_EQ(empty.Move_Cursor(2), 0);
}

TEST_F(Cursor_Test, Full_Screen_And_3D_Show_And_Pick_The_One_Cursor) {
  Full_Form& full = Open_Full(0);
  Form_3D& view = Open_3D();
  // Both windows are open and drawn before the copies are taken, so a later difference could only
  // come from the cursor.
  const QImage full_before = full.Picture_2d_Full->Picture();
  const QImage view_before = view.Picture_3D->Picture();

  Session().Move_Cursor(3);
  EXPECT_EQ(full.Text_View_Value->text(), QStringLiteral("3"));
  const Pick_Point f = Session().Full_Window_Map().At(Test_State(Session()).Data_X[2],
                                                      Test_State(Session()).Data_Y[2]);
  // The marker's corner lies 4 pixels left of and above the point it marks, which centres it on
  // the sample.
  EXPECT_FLOAT_EQ(full.Shape->Left(), static_cast<float>(f.x - 4));
  EXPECT_FLOAT_EQ(full.Shape->Top(), static_cast<float>(f.y - 4));
  // Drawn_Position counts from 0, so 2 is sample 3. It is dereferenced unchecked and needs a
  // sample that is drawn.
  const Pick_Point v = *view.Drawn_Position(2);
  EXPECT_FLOAT_EQ(view.Shape_3D->Left(), static_cast<float>(v.x - 4));
  // The markers float over the pictures: nothing drawn, saved or printed changes.
  EXPECT_EQ(full.Picture_2d_Full->Picture(), full_before);
  EXPECT_EQ(view.Picture_3D->Picture(), view_before);

  // A Ctrl+click in the full-screen window moves the cursor everywhere.
  Activate(&full);
  const Pick_Point at5 = Session().Full_Window_Map().At(Test_State(Session()).Data_X[4],
                                                        Test_State(Session()).Data_Y[4]);
  Click(full.Picture_2d_Full, QPointF(at5.x, at5.y));
  EXPECT_EQ(Shown(), QStringLiteral("5"));
  EXPECT_EQ(full.Text_View_Value->text(), QStringLiteral("5"));
  // The click was made in the other window, so this shows that the 3D marker follows the shared
  // cursor.
  const Pick_Point v5 = *view.Drawn_Position(4);
  EXPECT_FLOAT_EQ(view.Shape_3D->Left(), static_cast<float>(v5.x - 4));

  // And in 3D: the drawn sample nearest to the pointer.
  Activate(&view);
  // A left press also begins a drag of the picture, so the offset is kept to show that a click
  // without movement shifts nothing.
  const QString left = view.Text_Deviation_Left->text();
  for (int sample : {2, 6, 4}) {
    const Pick_Point p = *view.Drawn_Position(sample - 1);
    Click(view.Picture_3D, QPointF(p.x, p.y));
    // Samples 4 and 1 coincide in space and therefore in any view of it, so pointing at 4 gives 1.
    EXPECT_EQ(Shown(), QString::number(sample == 4 ? 1 : sample));
  }
  // A click without moving keeps the picture where it was.
  EXPECT_EQ(view.Text_Deviation_Left->text(), left);
}

TEST_F(Cursor_Test, Playback_Steps_Plays_And_Stops_At_The_Ends) {
  Playback_Driver& driver = *form->Playback;
  // A round period makes the frames easy to count: 100 ms is one sample at speed 1.
  form->Text_Period->setText(QStringLiteral("100"));
  Session().Move_Cursor(2);
  driver.Play(true);
  // The test hands over the elapsed time itself and need not wait: 2 + 2.5 = 4.5 shows sample 4.
  driver.Frame(250);  // two and a half periods
  EXPECT_EQ(Shown(), QStringLiteral("4"));
  driver.Frame(1000);
  EXPECT_EQ(Shown(), QStringLiteral("6"));
  EXPECT_FALSE(driver.Playing());
  // Playback that stops by itself at the end must also turn the button back to its play caption.
  EXPECT_EQ(form->Playback_Controls->Command_Play->text(), Play_Text);

  // Toggling the backward direction starts playback from the last sample, and the pause caption
  // goes to the backward button.
  driver.Toggle_Direction(true);
  EXPECT_TRUE(driver.Playing());
  EXPECT_EQ(form->Playback_Controls->Command_Play_Back->text(), Pause_Text);
  form->Playback_Controls->Spin_Speed->setValue(10);
  // 10 ms at speed 10 counts as 100 ms, exactly one period, so 6 becomes 5.
  driver.Frame(10);
  EXPECT_EQ(Shown(), QStringLiteral("5"));
  driver.Frame(1e6);
  EXPECT_EQ(Shown(), QStringLiteral("1"));
  EXPECT_FALSE(driver.Playing());

  // The typed time: 0,3 s at 100 ms is sample 4.
  QLineEdit* time = form->Playback_Controls->Text_Time;
  time->setFocus();
  time->setText(Real_To_Text(0.3));
  QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(Shown(), QStringLiteral("4"));
}

TEST_F(Cursor_Test, Space_Plays_And_Pauses_And_Two_Keys_Step_In_Every_Window) {
  Playback_Driver& driver = *form->Playback;
  // Space on a focused button presses it, as Enter does; playback stays paused.
  QPushButton* step = form->Playback_Controls->Command_Step;
  step->setFocus();
  QTest::keyClick(form->windowHandle(), Qt::Key_Space);
  EXPECT_FALSE(driver.Playing());
  EXPECT_EQ(Shown(), QStringLiteral("2"));
  QTest::keyClick(form->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(Shown(), QStringLiteral("3"));
  QTest::keyClick(form->windowHandle(), Qt::Key_Space);
  EXPECT_EQ(Shown(), QStringLiteral("4"));
  EXPECT_FALSE(driver.Playing());
  // Puts the cursor on a known sample for the checks further down, clear of both ends so that
  // playback has room to run.
  Session().Move_Cursor(2);

  // Space on a focused check box ticks it and ticks it off again.
  QCheckBox* box = form->Check_Fine_Axes;
  box->setFocus();
  // The box may start either way, so the two presses are checked against its own first state.
  const bool ticked = box->isChecked();
  QTest::keyClick(form->windowHandle(), Qt::Key_Space);
  EXPECT_EQ(box->isChecked(), !ticked);
  EXPECT_FALSE(driver.Playing());
  QTest::keyClick(form->windowHandle(), Qt::Key_Space);
  EXPECT_EQ(box->isChecked(), ticked);

  // On the picture it plays and pauses.
  form->Picture_2d[0]->setFocus();
  QTest::keyClick(form->windowHandle(), Qt::Key_Space);
  EXPECT_TRUE(driver.Playing());
  // Starting playback does not move the cursor by itself; it takes a frame to do that.
  EXPECT_EQ(Shown(), QStringLiteral("2"));
  QTest::keyClick(form->windowHandle(), Qt::Key_Space);
  EXPECT_FALSE(driver.Playing());

  // In a numeric field too, and the field keeps its text.
  form->Text_Period->setFocus();
  const QString period = form->Text_Period->text();
  QTest::keyClick(form->windowHandle(), Qt::Key_Space);
  EXPECT_TRUE(driver.Playing());
  // The space must be taken as a key for playback before the field can insert it as text.
  EXPECT_EQ(form->Text_Period->text(), period);
  // Playback is stopped before the windows open, since a frame in between would upset the step
  // counts below.
  driver.Play(false);

  Full_Form& full = Open_Full(3);
  Activate(&full);
  // The keys go to the full-screen window, yet both windows must show the result: two steps take 2
  // to 4.
  QTest::keyClick(full.windowHandle(), Qt::Key(Cursor_Keys::Step_Key));
  QTest::keyClick(full.windowHandle(), Qt::Key(Cursor_Keys::Step_Key));
  EXPECT_EQ(Shown(), QStringLiteral("4"));
  EXPECT_EQ(full.Text_View_Value->text(), QStringLiteral("4"));
  Form_3D& view = Open_3D();
  Activate(&view);
  // The step back from the 3D window starts at the 4 left by the full-screen window, which gives
  // 3.
  QTest::keyClick(view.windowHandle(), Qt::Key(Cursor_Keys::Step_Back_Key));
  EXPECT_EQ(Shown(), QStringLiteral("3"));
  view.Picture_3D->setFocus();
  QTest::keyClick(view.windowHandle(), Qt::Key_Space);
  EXPECT_TRUE(driver.Playing());
  driver.Play(false);
}

TEST_F(Cursor_Test, Right_Drag_Turns_The_3D_Angles_And_The_Left_Drag_Still_Moves_The_Picture) {
  Form_3D& view = Open_3D();
  Activate(&view);
  QWindow* window = view.windowHandle();
  // Mouse events are sent to the window, so the point on the picture is mapped to window
  // coordinates first.
  const QPoint start = view.Picture_3D->mapTo(&view, QPoint(300, 300));
  const QString g = view.Text_G_GV->text(), v = view.Text_V_GV->text();
  const QString left = view.Text_Deviation_Left->text();
  QTest::mousePress(window, Qt::RightButton, {}, start);
  QTest::mouseMove(window, start + QPoint(20, -10));
  // The move has to be handled while the button is still down, or there would be no drag to see.
  QApplication::processEvents();
  QTest::mouseRelease(window, Qt::RightButton, {}, start + QPoint(20, -10));
  QApplication::processEvents();
  // Half a degree a pixel: 20 pixels to the right add 10 degrees, wrapped at 360.
  EXPECT_EQ(view.Text_G_GV->text(), QString::number((g.toInt() + 10) % 360));
  // 10 pixels up take 5 degrees off. Adding 355 before the remainder does the same without going
  // negative: 3 becomes 358.
  EXPECT_EQ(view.Text_V_GV->text(), QString::number((v.toInt() + 355) % 360));
  EXPECT_EQ(view.Scroll_G->value(), view.Text_G_GV->text().toInt());
  EXPECT_EQ(view.Text_Deviation_Left->text(), left);
  // The state of the drag must not outlast the button: after the release the window is no longer
  // rotating and the preview step is back at 1.
  EXPECT_FALSE(view.Rotating());
  EXPECT_EQ(view.Preview_Step, 1);

  QTest::mousePress(window, Qt::LeftButton, {}, start);
  // No move event is sent in between, so the release alone must carry the 7 pixels into the
  // offset.
  QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(7, 0));
  QApplication::processEvents();
  EXPECT_EQ(view.Text_Deviation_Left->text(), QString::number(left.toInt() + 7));
}

// ---- The playback controls in use.

TEST(Speed_Steps, Multiply_From_Any_Value_And_Hold_At_The_Ends) {
  // steps is signed: positive goes up the list of speeds, negative goes down.
  struct Case {
    double from;
    int steps;
    double to;
  } cases[] = {
      {1, 1, 2},    {1, -1, 0.5},   {1, 3, 10},    {1, 6, 100},   {1, 60, 100},
      {1, -3, 0.1}, {0.1, -1, 0.1}, {100, 1, 100}, {100, -1, 50}, {0.25, 1, 0.5},
      {3, 1, 5},    {3, -1, 2},     {3, 2, 10},    {3, -2, 1},    {0.3, -1, 0.25},
      {70, 1, 100}, {70, -1, 50},   {1, 0, 1},     {3, 0, 5},     {0.1, 9, 100},
  };
  // A value between two listed speeds first goes to its neighbour: from 3, one step up is 5 and a
  // second is 10, while two down are 2 and 1. Steps past an end stay at 0.1 or 100.
  for (const Case& c : cases)
    EXPECT_EQ(Speed_Step_From(c.from, c.steps), c.to) << c.from << " by " << c.steps;
}

TEST_F(Cursor_Test, A_Time_Typed_While_Playing_Is_Not_Overwritten_By_The_Frames) {
  Playback_Driver& driver = *form->Playback;
  QLineEdit* time = form->Playback_Controls->Text_Time;
  QWindow* window = form->windowHandle();
  Session().Move_Cursor(1);
  driver.Play(true);
  Click(time, QRectF(time->rect()).center(), false);
  ASSERT_TRUE(time->hasFocus());
  driver.Frame(1000);  // one period at 1000 ms
  EXPECT_EQ(time->text(), QStringLiteral("1")) << "an untouched field follows the cursor";
  // Selecting all lets the 4 replace the old time. Were the frame that follows to rewrite the
  // field, the selection would be lost and the 4 added to the old text.
  QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
  driver.Frame(1000);
  QTest::keyClick(window, '4');
  // The field now holds unfinished input, so this frame moves the cursor but must leave the text
  // alone.
  driver.Frame(1000);
  EXPECT_EQ(time->text(), QStringLiteral("4"));
  QTest::keyClick(window, Qt::Key_Return);
  EXPECT_EQ(Shown(), QStringLiteral("5")) << "4 s at 1000 ms is sample 5";
  EXPECT_EQ(time->text(), QStringLiteral("4"));
  // Leaving the field shows the cursor's time again.
  driver.Play(false);
  time->setFocus();
  time->setText(QStringLiteral("3"));
  // setText clears the modified flag, so it is set by hand to make the text count as typed.
  time->setModified(true);
  // The 3 was never confirmed with Return, so losing the focus discards it; the cursor is still on
  // sample 5, at 4 s.
  form->Picture_2d[0]->setFocus();
  EXPECT_EQ(time->text(), QStringLiteral("4"));
}

TEST_F(Cursor_Test, The_Time_Follows_A_New_Period_And_A_New_Load) {
  QLineEdit* time = form->Playback_Controls->Text_Time;
  QWindow* window = form->windowHandle();
  Session().Move_Cursor(3);
  // Sample 3 lies two periods after the first, which is 2 s at 1000 ms.
  EXPECT_EQ(time->text(), QStringLiteral("2"));
  // A period typed into its field.
  form->Text_Period->setFocus();
  QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(form->Text_Period, QStringLiteral("500"));
  QTest::keyClick(window, Qt::Key_Return);
  // The cursor stays on sample 3, and two periods of 500 ms now make 1 s.
  EXPECT_EQ(time->text(), QStringLiteral("1"));

  // A shorter file: the time is the sample the window then shows.
  Session().Move_Cursor(6);
  // Sample 6 lies five periods of 0.5 s after the start.
  EXPECT_EQ(time->text(), Real_To_Text(2.5));
  Load(Write_File(QStringLiteral("other.csv"), "1;1;1\n2;2;2\n3;3;3\n"));
  ASSERT_EQ(Test_State(Session()).Count_Max, 3);
  // The expected time is worked out from the sample on show, so the test does not fix where a load
  // leaves the cursor. The factor 0.5 holds because the typed period outlives the load.
  EXPECT_EQ(time->text(), Real_To_Text((Shown().toInt() - 1) * 0.5));
  EXPECT_TRUE(form->Playback_Controls->isEnabled());
}

TEST_F(Cursor_Test, Playback_Waits_For_A_Trajectory_And_Stops_At_A_Failed_Load) {
  // A window that has loaded nothing yet.
  form.reset();
  // SetUp has already loaded a trajectory, so a new form is started to get one that has none.
  Start();
  Test_State(Session()).Help_Shown = true;
  Show_Large(form.get());
  Activate(form.get());
  // Taken only after the new form exists, since a reference into the old one would dangle.
  Playback_Bar& bar = *form->Playback_Controls;
  EXPECT_FALSE(bar.isEnabled());
  EXPECT_TRUE(bar.Text_Time->text().isEmpty());
  // The click is sent to the window even though the bar is disabled, to prove that it cannot start
  // playback.
  QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    bar.Command_Play->mapTo(form.get(), bar.Command_Play->rect().center()));
  EXPECT_FALSE(form->Playback->Playing());

  Load(Write_File(QStringLiteral("cursor.csv"), Fixture));
  EXPECT_TRUE(bar.isEnabled());
  // The first sample is at time 0, so the field goes from empty to 0 when there is something to
  // play.
  EXPECT_EQ(bar.Text_Time->text(), QStringLiteral("0"));
  QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    bar.Command_Play->mapTo(form.get(), bar.Command_Play->rect().center()));
  EXPECT_TRUE(form->Playback->Playing());

  // A damaged file lets the trajectory go: playback stops and waits again.
  Load(Write_File(QStringLiteral("bad.csv"), "1;1;1\nx\n"));
  // The load fails at its second row, after a good first one, and even so it must stop the
  // playback that was under way.
  EXPECT_FALSE(form->Playback->Playing());
  EXPECT_FALSE(bar.isEnabled());
}

TEST_F(Cursor_Test, Speed_Steps_Multiply_And_A_Typed_Speed_Out_Of_Range_Says_So) {
  Playback_Bar& bar = *form->Playback_Controls;
  QWindow* window = form->windowHandle();
  // The click gives the box the focus, without which the arrow keys would go elsewhere.
  Click(bar.Spin_Speed, QRectF(bar.Spin_Speed->rect()).center(), false);
  ASSERT_TRUE(bar.Spin_Speed->hasFocus());
  // The last value appears twice to show that a further step up is held at 100; the way down ends
  // with 0.1 twice for the same reason.
  const double ups[] = {2, 5, 10, 20, 50, 100, 100};
  for (double expected : ups) {
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(Test_State(Session()).Playback.Speed, expected);
  }
  for (double expected : {50.0, 20.0, 10.0, 5.0, 2.0, 1.0, 0.5, 0.25, 0.1, 0.1}) {
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(Test_State(Session()).Playback.Speed, expected);
  }
  // Stepping against an end leaves no note; only a typed value that had to be changed gets one.
  EXPECT_TRUE(bar.Label_Speed_Note->text().isEmpty());

  // The cases run in order on one box: the in-range 7 after 500, and 2.5 after 0.01, also show
  // that an earlier note is taken away.
  struct Case {
    QString typed;
    double speed;
    QString note;
  } cases[] = {
      {QStringLiteral("500"), 100, Fastest_Note_Text + QStringLiteral("100")},
      {QStringLiteral("7"), 7, QString()},
      {Real_To_Text(0.01), 0.1, Slowest_Note_Text + Real_To_Text(0.1)},
      {Real_To_Text(2.5), 2.5, QString()},
  };
  for (const Case& c : cases) {
    // Selecting the old number first makes the typed one replace it.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(bar.Spin_Speed, c.typed);
    QTest::keyClick(window, Qt::Key_Return);
    // 500 is cut to 100 and 0.01 raised to 0.1, while 7 is kept as typed although the arrow keys
    // would not stop there.
    EXPECT_EQ(Test_State(Session()).Playback.Speed, c.speed) << c.typed.toStdString();
    EXPECT_EQ(bar.Label_Speed_Note->text(), c.note) << c.typed.toStdString();
    // The box shows the speed in force after the limits, not the text that was typed.
    EXPECT_EQ(bar.Spin_Speed->text(), QStringLiteral("×") + Real_To_Text(c.speed));
  }
}
