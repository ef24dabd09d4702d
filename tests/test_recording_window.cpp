// Recordings in the main window: "Пропускать поврежденные строки" clicked as the user clicks it,
// the loads after it, and its place beside the designed controls.
#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <functional>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/Analysis_Form.h"
#include "analysis/Analysis_Plot.h"
#include "analysis/Gap_Table.h"
#include "app/Column_Chooser.h"
#include "app/Main_Form.h"
#include "desktop/Client_Area.h"
#include "session/Column_Choices.h"
#include "session/Recording_State.h"
#include "session/Trajectory_Session.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {
class Recording_Window : public Main_Form_Fixture {
protected:
  // The kept choices go to the user's data folder, under the home folder in the tests' standard
  // paths: here a home of the test's own, so that tests running at the same time (each in a
  // process of its own) never see each other's choices.
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    saved_home_ = qgetenv("HOME");
    qputenv("HOME", folder.filePath(QStringLiteral("home")).toLocal8Bit());
    ASSERT_TRUE(Column_Choices::Default_Path().startsWith(folder.path()));
  }
  void TearDown() override {
    QFile::remove(Column_Choices::Default_Path());
    qputenv("HOME", saved_home_);
    Main_Form_Fixture::TearDown();
  }
  QByteArray saved_home_;
  // Once the chooser is up (it waits for the user inside the load), act plays the user on it.
  // Polls for the chooser until it is shown and active (a sanitized build on a loaded machine
  // may take seconds); if none comes in 30 s, any modal window left is closed so that the test
  // fails instead of waiting forever. The timer belongs to the application, never to itself.
  void When_Chooser_Shows(std::function<void(Column_Chooser&)> act) {
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [this, act, timer, polls = 0]() mutable {
      auto* chooser = dynamic_cast<Column_Chooser*>(QApplication::activeModalWidget());
      if (chooser && chooser->windowHandle() && chooser->isVisible() && chooser->isActiveWindow()) {
        timer->stop();
        timer->deleteLater();
        ++choosers_seen;
        act(*chooser);
        return;
      }
      if (++polls < 3000) return;
      timer->stop();
      timer->deleteLater();
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ADD_FAILURE() << "the chooser did not show";
        modal->reject();
      }
    });
    timer->start();
  }
  int choosers_seen = 0;
};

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

TEST_F(Recording_Window, The_Chooser_Asks_For_A_Header_In_Doubt_And_Its_Choice_Is_Kept) {
  Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QByteArray doubtful = "a;b;c;d\n0,0;1;2;3\n0,5;4;5;6\n1,0;7;8;9\n";
  const QString path = Write_File(QStringLiteral("doubt.csv"), doubtful);

  // Escape: nothing loaded, nothing kept.
  When_Chooser_Shows(
      [](Column_Chooser& chooser) { QTest::keyClick(chooser.windowHandle(), Qt::Key_Escape); });
  Load(path);
  EXPECT_EQ(choosers_seen, 1);
  EXPECT_EQ(window.Text_Count_Max->text(), QString());
  EXPECT_FALSE(QFile::exists(Column_Choices::Default_Path()));

  // Time a, X d, Y c, Z b, chosen with the keys, then OK clicked.
  QString shown_lines;
  When_Chooser_Shows([&](Column_Chooser& chooser) {
    QWindow* handle = chooser.windowHandle();
    shown_lines = chooser.findChild<QPlainTextEdit*>()->toPlainText();
    QTest::keyClick(handle, Qt::Key_Down);  // time: "нет" -> 1
    QTest::keyClick(handle, Qt::Key_Tab);
    QTest::keyClick(handle, Qt::Key_End);  // X: 4
    QTest::keyClick(handle, Qt::Key_Tab);
    QTest::keyClick(handle, Qt::Key_Down);  // Y: 2 -> 3
    QTest::keyClick(handle, Qt::Key_Tab);
    QTest::keyClick(handle, Qt::Key_Up);  // Z: 3 -> 2
    EXPECT_EQ(chooser.Choice(), QStringLiteral("1,4,3,2"));
    QPushButton* ok = chooser.Buttons->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(ok->isEnabled());
    QTest::mouseClick(handle, Qt::LeftButton, {}, ok->mapTo(&chooser, ok->rect().center()));
  });
  Load(path);
  EXPECT_EQ(choosers_seen, 2);
  EXPECT_EQ(shown_lines, QString::fromLatin1(doubtful).trimmed());
  EXPECT_EQ(window.Text_Count_Max->text(), QStringLiteral("3"));
  EXPECT_EQ(Test_State(Session()).Data_X[1], 6);
  EXPECT_EQ(Test_State(Session()).Data_Z[1], 4);
  EXPECT_EQ(Session().Recording().Flight.T.size(), 3u);
  EXPECT_TRUE(QFile::exists(Column_Choices::Default_Path()));

  // The same header again: read with the choice kept, no chooser.
  Load(Write_File(QStringLiteral("again.csv"), doubtful));
  QTest::qWait(50);
  EXPECT_EQ(choosers_seen, 2);
  EXPECT_EQ(Test_State(Session()).Data_X[1], 6);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join('\n').toStdString();
}

// A geographic recording is shown in East, North, Up metres: the read-out says so, at the load
// and as the cursor moves.
TEST_F(Recording_Window, The_Read_Out_Says_East_North_Up_For_A_Geographic_Recording) {
  Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Load(Write_File(QStringLiteral("geo.csv"),
                  "time,lat,lon,alt\n0.5,55.75,37.6,150\n1.5,55.75,37.6,160\n"));
  ASSERT_EQ(window.Text_Count_Max->text(), QStringLiteral("2"));
  EXPECT_TRUE(window.Text_X->text().startsWith(QStringLiteral("E: ")))
      << window.Text_X->text().toStdString();
  EXPECT_TRUE(window.Text_Y->text().startsWith(QStringLiteral("N: ")));
  EXPECT_EQ(window.Text_Z->text(), QStringLiteral("U: 0"));
  const QString period = window.Text_Period->text();
  EXPECT_EQ(window.Text_Period->toolTip(),
            QStringLiteral("Период берется из файла и не используется"))
      << "the times are the file's";
  Session().Move_Cursor(2);
  const QString up = window.Text_Z->text();
  ASSERT_TRUE(up.startsWith(QStringLiteral("U: "))) << up.toStdString();
  EXPECT_NEAR(QLocale().toDouble(up.mid(3)), 10, 1e-6) << "straight up" << up.toStdString();

  Load(Write_File(QStringLiteral("plain.csv"), "1;2;3\n4;5;6\n"));
  EXPECT_TRUE(window.Text_X->text().startsWith(QStringLiteral("X: ")));
  EXPECT_TRUE(window.Text_Y->text().startsWith(QStringLiteral("Y: ")))
      << window.Text_Y->text().toStdString();
  EXPECT_TRUE(window.Text_Z->text().startsWith(QStringLiteral("Z: ")));
  EXPECT_TRUE(window.Text_Period->toolTip().isEmpty()) << "a file without times uses the period";
  EXPECT_EQ(window.Text_Period->text(), period) << "the field's text is never changed";
}

// The analysis window lists a recording's gaps, the time before each and its length, and shows
// no list for a recording without any.
TEST_F(Recording_Window, The_Analysis_Window_Lists_The_Gaps) {
  Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto open_analysis = [&]() -> Analysis_Form* {
    QPushButton* command = window.Command_Analysis;
    if (QScrollArea* scroll = window.Client()->Scroll_Area()) scroll->ensureWidgetVisible(command);
    QApplication::processEvents();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      command->mapTo(&window, command->rect().center()));
    QApplication::processEvents();
    return window.Analysis_Window();
  };
  Load(Write_File(QStringLiteral("gaps.csv"),
                  "t,x,y,z\n0,0,0,0\n0.1,1,0,0\n0.2,2,0,0\n"
                  "1.5,3,0,0\n1.6,4,0,0\n1.7,5,0,0\n4.0,6,0,0\n"
                  "4.1,7,0,0\n"));
  ASSERT_EQ(window.Text_Count_Max->text(), QStringLiteral("8"));
  Analysis_Form* analysis = open_analysis();
  ASSERT_NE(analysis, nullptr);
  const Gap_Table& gaps = *analysis->Table_Gaps;
  EXPECT_FALSE(gaps.isHidden());
  ASSERT_EQ(gaps.rowCount(), 2);
  const QString decimal = QLocale().decimalPoint();
  EXPECT_EQ(gaps.item(0, 0)->text(), QStringLiteral("0") + decimal + QStringLiteral("2"));
  EXPECT_EQ(gaps.item(0, 1)->text(), QStringLiteral("1") + decimal + QStringLiteral("3"));
  EXPECT_EQ(gaps.item(1, 0)->text(), QStringLiteral("1") + decimal + QStringLiteral("7"));
  // The plots run along the file's times, and a Ctrl+click at 1.62 s finds the sample at 1.6 s.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(analysis));
  Analysis_Plot* speed = analysis->Plots[0];
  EXPECT_DOUBLE_EQ(speed->Axes().T1, 4.1);
  const QPoint at(speed->Axes().Column(1.62), speed->Axes().Top + 5);
  QTest::mouseClick(analysis->windowHandle(), Qt::LeftButton, Qt::ControlModifier,
                    speed->mapTo(analysis, at));
  QApplication::processEvents();
  EXPECT_EQ(window.Text_View_Value->text(), QStringLiteral("5"));
  window.Close_Analysis_Form();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  Load(Write_File(QStringLiteral("plain.csv"), "1;2;3\n4;5;6\n7;8;9\n"));
  analysis = open_analysis();
  ASSERT_NE(analysis, nullptr);
  EXPECT_TRUE(analysis->Table_Gaps->isHidden());
  EXPECT_EQ(analysis->Table_Gaps->rowCount(), 0);
  window.Close_Analysis_Form();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Recording_Window, The_Chooser_Takes_No_Column_Twice) {
  Column_Question question;
  question.File = QStringLiteral("a.csv");
  question.Names = QStringList{"a", "b", "c"};
  question.Suggested = QStringLiteral("1,2,3");
  Column_Chooser chooser(nullptr, question);
  chooser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
  QPushButton* ok = chooser.Buttons->button(QDialogButtonBox::Ok);
  EXPECT_TRUE(ok->isEnabled());
  QTest::keyClick(chooser.windowHandle(), Qt::Key_Down);  // time: column 1, which X holds
  EXPECT_EQ(chooser.Combo_Time->currentIndex(), 1);
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClick(chooser.windowHandle(), Qt::Key_Up);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(chooser.Choice(), QStringLiteral("1,2,3"));
}
}  // namespace
