// Recordings in the main window: "Пропускать поврежденные строки" clicked as the user clicks it,
// the loads after it, and its place beside the designed controls.
#include <QCheckBox>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Main_Form.h"
#include "session/Recording_State.h"
#include "session/Trajectory_Session.h"
#include "support/Main_Form_Fixture.h"

namespace {
class Recording_Window : public Main_Form_Fixture {};

TEST_F(Recording_Window, The_Skip_Box_Clicked_Leaves_Bad_Lines_Out_Of_The_Next_Load) {
  // Not a first start: no help window over the main one.
  Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QString path =
      Write_File(QStringLiteral("bad.csv"), "t;x;y;z\n0,0;1;2;3\n0,5;1;2\n1,0;4;5;6\n1,5;7;8;9\n");
  Load(path);
  EXPECT_EQ(window.Text_Count_Max->text(), QString()) << "stopped at the bad line";
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("поврежден в строке 3:")));

  QCheckBox* box = window.Check_Skip_Bad_Lines;
  // On a screen smaller than the controls the user scrolls to it first.
  for (QWidget* up = box->parentWidget(); up; up = up->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(box);
  QTest::qWait(10);
  const QPoint at = box->mapTo(&window, QPoint(8, box->height() / 2));
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(box->isChecked());
  EXPECT_TRUE(Session().Recording().Skip_Bad_Lines);

  platform.messages.clear();
  Load(path);
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("3"));
  EXPECT_EQ(platform.Message_Texts(),
            QStringList{QStringLiteral("В файле \"") + path +
                        QStringLiteral("\" пропущены поврежденные строки: 1 (строка 3).")});

  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_FALSE(box->isChecked());
  EXPECT_FALSE(Session().Recording().Skip_Bad_Lines);
}

// The box sits in free space: it covers no other control of the window, and fits its area.
TEST_F(Recording_Window, The_Skip_Box_Covers_No_Other_Control) {
  Main_Form& window = Start();
  QCheckBox* box = window.Check_Skip_Bad_Lines;
  QWidget* area = box->parentWidget();
  EXPECT_GE(box->sizeHint().width(), 1);
  EXPECT_LE(box->sizeHint().width(), box->width()) << "the caption is shown whole";
  const QRect place = box->geometry();
  for (QWidget* other : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (other == box || other->isHidden()) continue;
    EXPECT_FALSE(place.intersects(other->geometry()))
        << other->objectName().toStdString() << " " << other->metaObject()->className();
  }
}
}  // namespace
