// A load that stops at a bad line: the samples read before it are of no use to any command (the
// window shows nothing loaded), so their memory goes back to the system with the message.
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include "app/Main_Form.h"
#include "support/Main_Form_Fixture.h"
#include "support/Session_Test_Access.h"

namespace {

std::optional<qint64> Resident_Bytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return std::nullopt;
}

class Failed_Load : public Main_Form_Fixture {};

// How much more the process may hold after a failed load than before it. The address sanitizer
// keeps freed blocks in quarantine for a while, so it gets more room, though still less than the
// 48 MB of samples that one round would keep if they were not let go.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 Bound = qint64(40) << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr qint64 Bound = qint64(40) << 20;
#else
constexpr qint64 Bound = qint64(24) << 20;
#endif
#else
constexpr qint64 Bound = qint64(24) << 20;
#endif

TEST_F(Failed_Load, The_Samples_Before_A_Bad_Line_Are_Let_Go) {
  constexpr int Good_Lines = 2'000'000;  // 48 MB of samples
  QByteArray text;
  text.reserve(Good_Lines * 8 + 16);
  for (int i = 0; i < Good_Lines; ++i) text += "1;2;" + QByteArray::number(i % 10) + '\n';
  text += "1;2\n";
  const QString path = Write_File(QStringLiteral("damaged.csv"), text);
  text = QByteArray();
  Write_File(QStringLiteral("Settings.ini"), "[Program_Settings]\n");
  Main_Form& window = Start();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const std::optional<qint64> before = Resident_Bytes();
  for (int round = 0; round < 2; ++round) {
    platform.open_answers.push_back(path);
    QPushButton* load = window.Command_Load;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      load->mapTo(&window, load->rect().center()));
    ASSERT_EQ(platform.messages.size(), size_t(round + 1));
    EXPECT_TRUE(
        platform.messages.back().text.contains(QStringLiteral("поврежден в строке 2000001")));
    EXPECT_EQ(window.Text_Count_Max->text(), QString());
    EXPECT_TRUE(Test_State(Session()).Data_X.empty());
    EXPECT_EQ(Test_State(Session()).Data_X.capacity() + Test_State(Session()).Data_Y.capacity() +
                  Test_State(Session()).Data_Z.capacity(),
              0u);
    if (before) {
      const std::optional<qint64> after = Resident_Bytes();
      ASSERT_TRUE(after);
      EXPECT_LT(*after - *before, Bound) << "round " << round;
    }
  }
}

}  // namespace
