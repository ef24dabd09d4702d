// Loading a trajectory: a cancel (of the choice or of the read) changes nothing, a failed load
// leaves a window that shows what the state holds, and long reads run off the window's thread.
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "session/Trajectory_Session.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "reader/Trajectory_Reader.h"
#include "dialogs/CommonDialog.h"
#include "dialogs/Help_form.h"
#include "desktop/Qt_Platform.h"
#include "support/Main_Form_Fixture.h"
#include "support/Waiting_Work.h"
#include "support/Session_Test_Access.h"

namespace {

const QString Title = QStringLiteral("Trajelo v.1.2 FINAL, 2013 г.");
const QString Error_Head = QStringLiteral("Ошибка функции ");

// Lines "i;-i;i/2" with a decimal comma, about 14 bytes each.
QByteArray Samples(int count) {
  QByteArray bytes;
  bytes.reserve(count * 16);
  for (int i = 0; i < count; ++i)
    bytes += QByteArray::number(i) + ";-" + QByteArray::number(i) + ";" +
             QByteArray::number(i / 2) + (i % 2 ? ",5" : "") + "\r\n";
  return bytes;
}

QStringList Error_Boxes(const Scripted_Platform& platform) {
  QStringList errors;
  for (const QString& text : platform.Message_Texts())
    if (text.startsWith(Error_Head)) errors << text;
  return errors;
}

bool All_Black(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) return false;
  return true;
}

}  // namespace

class Loading : public Main_Form_Fixture {
protected:
  // What the window shows of the trajectory: title, count, plots, enabled commands, series.
  struct Screen {
    QString title;
    QString count;
    QString file_name;
    QString init_dir;
    std::vector<QImage> plots;
    std::vector<bool> enabled;
    Series x;
  };
  Screen Now() const {
    Screen s{form->windowTitle(),
             form->Text_Count_Max->text(),
             Dialogs().Open.FileName(),
             Dialogs().Open.InitDir(),
             {},
             {},
             Test_State(Session()).Data_X};
    for (const Canvas* plot : form->Picture_2d) s.plots.push_back(plot->Picture().copy());
    for (QWidget* w : Trajectory_Commands()) s.enabled.push_back(w->isEnabled());
    return s;
  }
  void Expect_Same(const Screen& before, const Screen& after) const {
    EXPECT_EQ(after.title, before.title);
    EXPECT_EQ(after.count, before.count);
    EXPECT_EQ(after.file_name, before.file_name);
    EXPECT_EQ(after.init_dir, before.init_dir);
    EXPECT_EQ(after.enabled, before.enabled);
    EXPECT_EQ(after.x, before.x);
    ASSERT_EQ(after.plots.size(), before.plots.size());
    for (size_t k = 0; k < after.plots.size(); ++k)
      EXPECT_TRUE(after.plots[k] == before.plots[k]) << k;
  }

  // The controls a user reaches only with a trajectory loaded.
  std::vector<QWidget*> Trajectory_Commands() const {
    std::vector<QWidget*> widgets{form->Command_3d, form->Frame_Settings,
                                  form->Command_Save_Pictures, form->Command_Save_Full_Pictures,
                                  form->Command_Print_Pictures};
    for (int k = 0; k < 6; ++k) widgets.push_back(form->Command_full[k]);
    for (int i = 1; i <= 12; ++i) widgets.push_back(form->Combo_Scale[i]);
    return widgets;
  }

  // Every command the user can reach, once: the buttons, every box of the settings frame, Enter in
  // each field, each scale list, the timers and a click on each plot. What is disabled cannot be
  // reached and is skipped. Returns the error boxes they raised.
  QStringList Run_Every_Command() {
    platform.messages.clear();
    Main_Form& f = *form;
    const auto click = [](QAbstractButton* button) {
      if (button->isEnabled()) button->click();
    };
    std::vector<QAbstractButton*> buttons{f.Command_Refresh, f.Command_Auto_Scale,
                                          f.Command_Save_Pictures, f.Command_Save_Full_Pictures,
                                          f.Command_Print_Pictures};
    for (QAbstractButton* button : buttons) click(button);
    if (f.Command_3d->isEnabled()) {
      f.Command_3d->click();
      f.Close_Form_3D();
    }
    for (int k = 0; k < 6; ++k) {
      if (!f.Command_full[k]->isEnabled()) continue;
      f.Command_full[k]->click();
      f.Close_Full_Form();
    }
    f.Command_Help->click();
    if (f.Help_Window()) f.Help_Window()->close();
    for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{
             f.Check_Full_Axes, f.Check_Fine_Axes, f.Check_Aproximation_Delete,
             f.Check_Aproximation_Average, f.Check_Shape_Visible, f.Check_Thickness_Graphics_Axes,
             f.Check_Standard_Graph}) {
      click(box);  // the reference chooser, if it opens, is cancelled
      click(box);
    }
    for (Numeric_Field* field :
         {f.Text_Deviation_Time, f.Text_Period, f.Text_Thickness_Graphics, f.Text_View_Value,
          f.Text_Color_Values_Begin, f.Text_Color_Values_End})
      if (field->isEnabled()) QTest::keyClick(field, Qt::Key_Return);
    for (int i = 1; i <= 12; ++i)
      if (f.Combo_Scale[i]->isEnabled())
        f.Combo_Scale[i]->setCurrentIndex((f.Combo_Scale[i]->currentIndex() + 1) % 31);
    f.Timer_Shape_Timer();
    f.Timer_Color_Timer();
    for (int k = 0; k < 6; ++k) f.Picture_2d_MouseDown(k, 1);
    return Error_Boxes(platform);
  }

  void Expect_Nothing_Loaded() const {
    EXPECT_EQ(form->windowTitle(), Title);
    EXPECT_TRUE(form->Text_Count_Max->text().isEmpty());
    for (QWidget* w : Trajectory_Commands())
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (int k = 0; k < 6; ++k) {
      EXPECT_FALSE(form->Shape[k]->isVisibleTo(form.get())) << k;
      EXPECT_TRUE(All_Black(form->Picture_2d[k]->Picture())) << "plot " << k << " still drawn";
    }
    EXPECT_TRUE(form->Command_Load->isEnabled());
    EXPECT_TRUE(form->Command_Help->isEnabled());
    EXPECT_EQ(Test_State(Session()).Last_Index, 0);
    EXPECT_EQ(Test_State(Session()).Count_Max, 0);
  }
};

TEST_F(Loading, A_Cancelled_Choice_Leaves_The_Trajectory_And_Every_Command_Works) {
  Start();
  const QString path = Write_File("run1.csv", Samples(50));
  Load(path);
  ASSERT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  const Screen before = Now();
  ASSERT_EQ(before.title, Title + " - " + path);

  platform.open_answers.push_back(std::nullopt);
  form->Command_Load_Click();
  Expect_Same(before, Now());
  EXPECT_EQ(Test_State(Session()).Count_Max, 50);
  EXPECT_TRUE(platform.messages.empty());

  const QStringList errors = Run_Every_Command();
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// A load that fails after the choice: the state is cleared, so the window shows nothing loaded and
// the commands that need a trajectory wait for the next good load.
TEST_F(Loading, A_Failed_Load_Leaves_A_Window_That_Matches_The_State) {
  struct Case {
    const char* what;
    std::function<QString()> file;  // the path chosen
    QString message_start;
  };
  const Case cases[] = {
      {"a damaged file", [this] { return Write_File("bad.csv", "1;2;3\r\n4;5\r\n"); },
       QStringLiteral("Файл \"")},
      {"a file gone before it was read",
       [this] { return folder.filePath(QStringLiteral("vanished.csv")); },
       QStringLiteral("Ошибка функции Read_Data №53, 'File not found'")},
      {"an empty file", [this] { return Write_File("empty.csv", ""); },
       QStringLiteral("Ошибка функции Command_Load_Click №9, 'Subscript out of range'")},
  };
  for (const Case& c : cases) {
    for (const bool by_path : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (by_path ? ", opened by its path" : ", chosen"));
      form.reset();
      Start();
      const QString good = Write_File("good.csv", Samples(40));
      Load(good);
      ASSERT_EQ(Test_State(Session()).Count_Max, 40);
      form->Check_Full_Axes->setChecked(true);
      platform.messages.clear();

      const QString chosen = c.file();
      if (by_path)
        form->Open_Trajectory(chosen);  // the command line and a drop
      else
        Load(chosen);
      const QStringList shown = platform.Message_Texts();
      ASSERT_EQ(shown.size(), 1) << shown.join("\n").toStdString();
      EXPECT_TRUE(shown[0].startsWith(c.message_start)) << shown[0].toStdString();
      Expect_Nothing_Loaded();
      // The user's settings are not the trajectory's: they stay.
      EXPECT_TRUE(form->Check_Full_Axes->isChecked());

      const QStringList errors = Run_Every_Command();
      EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

      // The next good load brings everything back.
      platform.messages.clear();
      Load(good);
      EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
      EXPECT_EQ(form->windowTitle(), Title + " - " + good);
      EXPECT_EQ(form->Text_Count_Max->text(), "40");
      for (QWidget* w : Trajectory_Commands()) EXPECT_TRUE(w->isEnabled());
      const QStringList after = Run_Every_Command();
      EXPECT_TRUE(after.isEmpty()) << after.join("\n").toStdString();
    }
  }
}

// The read itself cancelled midway, through the load command, a path and the reference box.
TEST_F(Loading, A_Read_Cancelled_Midway_Leaves_The_Program_As_A_Cancelled_Choice_Does) {
  Start();
  const QString first = Write_File("first.csv", Samples(60));
  Load(first);
  ASSERT_EQ(Test_State(Session()).Count_Max, 60);
  const Screen before = Now();
  // Some megabytes: many pieces, so that the read is stopped with most of it still to do.
  const QString large = Write_File("large.csv", Samples(400'000));

  platform.cancel_waits = true;
  platform.wait_texts.clear();
  Load(large);
  ASSERT_EQ(platform.cancelled_at.size(), 1u);
  EXPECT_GT(platform.cancelled_at[0], 0.0);
  EXPECT_LT(platform.cancelled_at[0], 0.5);
  EXPECT_EQ(platform.wait_texts, QStringList{QStringLiteral("Загрузка файла \"") + large + "\""});
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  Expect_Same(before, Now());
  EXPECT_EQ(Test_State(Session()).Count_Max, 60);

  form->Open_Trajectory(large);
  EXPECT_EQ(platform.cancelled_at.size(), 2u);
  Expect_Same(before, Now());

  // The reference: a cancelled read clears the box as a cancelled choice does.
  platform.open_answers.push_back(large);
  form->Check_Standard_Graph->setChecked(true);
  EXPECT_EQ(platform.cancelled_at.size(), 3u);
  EXPECT_FALSE(form->Check_Standard_Graph->isChecked());
  EXPECT_TRUE(Test_State(Session()).Standard_X.empty());
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();

  platform.cancel_waits = false;
  const QStringList errors = Run_Every_Command();
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

  // Not cancelled, the same file loads whole.
  platform.messages.clear();
  Load(large);
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
  EXPECT_EQ(Test_State(Session()).Count_Max, 400'000);
  EXPECT_EQ(Test_State(Session()).Data_Z[399'999], 199'999.5);
}

// The reader's own flag and report, without a window.
TEST(Reader_Control, A_Cancel_Stops_The_Read_And_Gives_Nothing_Back) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("large.csv"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Samples(300'000));
  }
  for (const int threads : {1, 0}) {
    SCOPED_TRACE(threads);
    // Not cancelled: the reports never go back past 1 and end at 1.
    {
      std::mutex lock;
      std::vector<double> reports;
      std::atomic<bool> cancel{false};
      const Read_Control control{&cancel, [&](double f) {
                                   const std::lock_guard hold(lock);
                                   reports.push_back(f);
                                 }};
      const Read_Result read = Read_Trajectory(path, &control, threads);
      EXPECT_EQ(read.status, Read_Status::Whole);
      EXPECT_EQ(read.X.size(), 300'000u);
      EXPECT_EQ(read.Z[299'999], 149'999.5);
      ASSERT_FALSE(reports.empty());
      EXPECT_GT(reports.size(), 4u) << "a report for each piece";
      for (double f : reports) {
        EXPECT_GT(f, 0.0);
        EXPECT_LE(f, 1.0);
      }
      EXPECT_DOUBLE_EQ(*std::max_element(reports.begin(), reports.end()), 1.0);
    }
    // Cancelled at the first report.
    {
      std::atomic<bool> cancel{false};
      std::atomic<int> reports{0};
      const Read_Control control{&cancel, [&](double) {
                                   ++reports;
                                   cancel = true;
                                 }};
      const Read_Result read = Read_Trajectory(path, &control, threads);
      EXPECT_EQ(read.status, Read_Status::Cancelled);
      EXPECT_FALSE(read.error.has_value());
      // Nothing of what was read is handed back, nor kept.
      EXPECT_EQ(read.X.capacity(), 0u);
      EXPECT_EQ(read.Y.capacity(), 0u);
      EXPECT_EQ(read.Z.capacity(), 0u);
      // Only the pieces already started when the flag went up report.
      EXPECT_LT(reports.load(), QThread::idealThreadCount() + 2);
    }
  }
}

// The real platform's wait, on the offscreen display: short work shows nothing; long work shows a
// wait cursor, keeps the windows repainting and deaf, and after half a second a progress dialog
// whose "Отмена" stops the work.
class Painted : public QWidget {
public:
  int paints = 0;

protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// Work that ends within half a second: run on a thread of its own, no dialog. (No window is shown
// here, so that the thread sanitizer, which cannot see inside Qt's painting threads, checks it.)
TEST(Qt_Waiting, Parallel_Work_Under_Half_A_Second_Runs_Apart_And_Shows_No_Dialog) {
  Qt_Platform platform;
  Quick_Work quick;
  platform.Wait_For(quick, QStringLiteral("коротко"));
  EXPECT_TRUE(quick.ran);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  Until_Cancelled work;
  bool wait_cursor = false;
  bool dialog = false;
  QTimer::singleShot(200, [&] {
    wait_cursor =
        QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    for (QWidget* top : QApplication::topLevelWidgets())
      dialog = dialog || qobject_cast<QProgressDialog*>(top) != nullptr;
    work.Cancel();
  });
  platform.Wait_For(work, QStringLiteral("Загрузка файла \"a.csv\""));
  EXPECT_TRUE(work.cancelled);
  EXPECT_NE(work.ran_on.load(), QThread::currentThread());
  EXPECT_TRUE(wait_cursor);
  EXPECT_FALSE(dialog);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Qt_Waiting, Long_Work_Shows_Progress_Keeps_Painting_And_Stops_On_Cancel) {
  Qt_Platform platform;
  Painted window;
  window.resize(200, 100);
  window.show();
  QPushButton button(QStringLiteral("x"), &window);
  button.show();
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });

  Until_Cancelled work;
  QPointer<QProgressDialog> seen;
  QString label, cancel_text, title;
  bool wait_cursor = false;
  int paints_while_waiting = 0;
  QElapsedTimer clock;
  qint64 shown_after = -1;
  // Plays the user: clicks the window (in vain), repaints it, then presses "Отмена" on the dialog.
  QTimer user;
  user.setInterval(25);
  QObject::connect(&user, &QTimer::timeout, [&] {
    wait_cursor = wait_cursor || (QApplication::overrideCursor() &&
                                  QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    // As the window system delivers a click: to the top-level window, in its coordinates.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      button.mapTo(&window, button.rect().center()));
    window.update();
    paints_while_waiting = window.paints;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QProgressDialog*>(top);
      if (!dialog || !dialog->isVisible() || seen) continue;
      seen = dialog;
      shown_after = clock.elapsed();
      label = dialog->labelText();
      title = dialog->windowTitle();
      for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        cancel_text = b->text();
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                          b->mapTo(dialog, b->rect().center()));
      }
    }
  });
  window.paints = 0;
  clock.start();
  user.start();
  platform.Wait_For(work, QStringLiteral("Загрузка файла \"a.csv\""));
  user.stop();

  EXPECT_TRUE(work.cancelled);
  EXPECT_NE(work.ran_on.load(), QThread::currentThread());
  EXPECT_TRUE(wait_cursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor comes back";
  EXPECT_GT(paints_while_waiting, 3);
  EXPECT_EQ(clicks, 0) << "the window was deaf while it waited";
  EXPECT_GE(shown_after, Progress_Delay_Ms - 50);
  EXPECT_EQ(label, QStringLiteral("Загрузка файла \"a.csv\""));
  EXPECT_EQ(cancel_text, QStringLiteral("Отмена"));
  EXPECT_EQ(title, Program_Title());
  EXPECT_TRUE(seen.isNull()) << "the dialog goes with the wait";
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                    button.mapTo(&window, button.rect().center()));
  EXPECT_EQ(clicks, 1) << "and the window hears again";
}
