// The main window as a view of the session, driven as the window system drives it: what its
// lists, fields and pictures show after a real key or click is what the session holds.
#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "desktop/Client_Area.h"
#include "session/Trajectory_Session.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {
class Main_Window_View : public Main_Form_Fixture {
protected:
  void Bring_Into_View(QWidget* control) {
    if (form->Client()->Scroll_Area()) form->Client()->Scroll_Area()->ensureWidgetVisible(control);
    QApplication::processEvents();
  }
  void Click(QWidget* control) {
    Bring_Into_View(control);
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
    QApplication::processEvents();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(form->windowHandle(), key, modifiers);
    QApplication::processEvents();
  }
  void Expect_Lists_And_Frame_As_The_Session_Holds() {
    for (int i = 1; i <= 12; ++i)
      EXPECT_EQ(form->Combo_Scale[i]->currentIndex(), Test_State(Session()).Scale_Position[i]) << i;
    const Frame_Values& held = Test_State(Session()).Main_Frame;
    EXPECT_EQ(form->Text_Period->text(), held.Period);
    EXPECT_EQ(form->Text_Period->Tag(), held.Period_Tag);
    EXPECT_EQ(form->Text_Deviation_Time->text(), held.Deviation_Time);
    EXPECT_EQ(form->Text_Deviation_Time->Tag(), held.Deviation_Time_Tag);
  }
};

QByteArray Samples(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes += QByteArray::number(i) + ";" + QByteArray::number(i * i % 37) + ";1\r\n";
  return bytes;
}

TEST_F(Main_Window_View, A_Key_On_A_List_And_A_Click_On_Refresh_Show_What_The_Session_Holds) {
  Start();
  Session().Help_First_Shown();  // no help window over the main one
  Load(Write_File("run.csv", Samples(60)));
  form->show();
  QApplication::processEvents();
  Expect_Lists_And_Frame_As_The_Session_Holds();
  int redraws = 0;
  Session().Subscribe_Changes([&](Changes what) {
    if (Has(what, Change::Pictures)) ++redraws;
  });

  // The next entry of a list, picked with the keyboard: the session's choice, drawn once.
  const int stood = Test_State(Session()).Scale_Position[1];
  Bring_Into_View(form->Combo_Scale[1]);
  form->Combo_Scale[1]->setFocus();
  Key(Qt::Key_Down);
  EXPECT_EQ(Test_State(Session()).Scale_Position[1], stood + 1);
  EXPECT_EQ(redraws, 1);
  Expect_Lists_And_Frame_As_The_Session_Holds();

  // A refresh of an unchanged frame keeps the list picked ...
  Click(form->Command_Refresh);
  EXPECT_EQ(Test_State(Session()).Scale_Position[1], stood + 1);
  EXPECT_EQ(redraws, 2);

  // ... a new period typed and refreshed is accepted and scaled anew, the window showing it.
  Bring_Into_View(form->Text_Period);
  form->Text_Period->setFocus();
  Key(Qt::Key_A, Qt::ControlModifier);
  for (Qt::Key key : {Qt::Key_5, Qt::Key_0, Qt::Key_0}) Key(key);
  Click(form->Command_Refresh);
  EXPECT_EQ(Test_State(Session()).Main_Frame.Period, QStringLiteral("500"));
  EXPECT_EQ(Test_State(Session()).Main_Frame.Period_Tag, QStringLiteral("500"));
  EXPECT_EQ(Test_State(Session()).Scale_Position[1],
            static_cast<int>(Test_State(Session()).Limits.Width_Index[0]));
  Expect_Lists_And_Frame_As_The_Session_Holds();
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}
}  // namespace
