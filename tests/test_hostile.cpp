// Files and texts a user can hand the program that no one would write on purpose: huge lines, many
// tiny lines, files changing under the reader, ten million samples, and the inputs the fuzzers
// found faults with. Each must end in a clear result with bounded memory and nothing lost.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <stdio.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <atomic>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/Numeric_Input.h"
#include "session/Trajectory_Session.h"
#include "reader/File_Reading.h"
#include "reader/Piece_Reader.h"
#include "reader/Trajectory_Reader.h"
#include "platform/Regional_Numbers.h"
#include "settings/INI_Functions.h"
#include "support/Raw_Named_File.h"
#include "support/Reader_Caller.h"
#include "support/Scripted_Platform.h"
#include "support/Session_Test_Access.h"

namespace {

constexpr size_t MB = size_t(1) << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// Peak resident memory of this process since the last reset: the kernel restarts the count on
// request, so each case measures only itself. Nothing when this kernel cannot do that.
class Peak_Memory {
public:
  Peak_Memory() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    available_ = fd >= 0 && ::write(fd, "5", 1) == 1;
    if (fd >= 0) ::close(fd);
    start_ = Resident("VmRSS:");
  }
  // Growth of the peak over what was resident at the reset, in bytes.
  std::optional<size_t> Growth() const {
    if (!available_ || !start_) return std::nullopt;
    const std::optional<size_t> peak = Resident("VmHWM:");
    if (!peak) return std::nullopt;
    return *peak > *start_ ? *peak - *start_ : 0;
  }

private:
  static std::optional<size_t> Resident(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith(field))
        return line.mid(static_cast<qsizetype>(std::strlen(field)))
                   .trimmed()
                   .split(' ')[0]
                   .toULongLong() *
               1024;
    }
    return std::nullopt;
  }
  bool available_ = false;
  std::optional<size_t> start_;
};

// Writes a file in pieces, so the test itself never holds it whole.
class File_Writer {
public:
  explicit File_Writer(const QString& path) : file_(path) {
    EXPECT_TRUE(file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  }
  void Repeat(const QByteArray& piece, size_t count) {
    QByteArray block;
    const size_t piece_size = static_cast<size_t>(std::max<qsizetype>(piece.size(), 1));
    const size_t per_block = std::max<size_t>(1, MB / piece_size);
    for (size_t i = 0; i < per_block; ++i) block += piece;
    for (size_t done = 0; done < count; done += per_block) {
      const size_t now = std::min(per_block, count - done);
      Write(now == per_block ? block : block.left(static_cast<qsizetype>(now * piece_size)));
    }
  }
  void Write(const QByteArray& bytes) { ASSERT_EQ(file_.write(bytes), bytes.size()); }

private:
  QFile file_;
};

class Hostile_File : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // Where the reads put their samples, as the main window keeps them.
  Trajectory_Session session;

  bool Read(const QString& path) {
    Test_State(session).Counter = 0;
    Series().swap(Test_State(session).Data_X);
    Series().swap(Test_State(session).Data_Y);
    Series().swap(Test_State(session).Data_Z);
    platform.messages.clear();
    return Read_As_Caller(path, Test_State(session).Data_X, Test_State(session).Data_Y,
                          Test_State(session).Data_Z);
  }

  static QString Damaged(const QString& path, int64_t line) {
    return QStringLiteral("Файл \"") + path + QStringLiteral("\" поврежден в строке ") +
           QString::number(line) +
           QStringLiteral(
               ": неверно указанные данные или данные отсутствуют. Для анализа файла "
               "желательно использовать Notepad++.");
  }

  QTemporaryDir dir;
  Scripted_Platform_Scope scope;
  Scripted_Platform& platform = scope.platform;
};

// ---------------------------------------------------------------------------------------------
// Size: the reader holds the file once and stops at the first bad line.

TEST_F(Hostile_File, A_64_MB_File_Without_A_Line_End_Is_Read_In_Bounded_Memory) {
  constexpr size_t Size = 64 * MB;
  const struct {
    const char* what;
    QByteArray head;
    char fill;
    int64_t bad_line;  // 0: one good sample
  } cases[] = {
      {"digits only", "", '7', 1},
      {"a third field of 64 MB of digits", "1;2;", '5', 1},
      // Longer than any line of three numbers: damaged however it goes on.
      {"a fraction of 64 MB of zeros", "1;2;0,", '0', 1},
      {"64 MB of blanks after a sample", "1;2;3", ' ', 1},
      {"64 MB of separators", "1;2;3", ';', 1},
  };
  const QString path = dir.filePath(QStringLiteral("long.csv"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      File_Writer file(path);
      file.Write(c.head);
      file.Repeat(QByteArray(1, c.fill), Size - static_cast<size_t>(c.head.size()));
    }
    const Peak_Memory peak;
    EXPECT_EQ(Read(path), c.bad_line == 0);
    if (c.bad_line == 0) {
      EXPECT_EQ(Test_State(session).Data_X.size(), 1u);
      EXPECT_TRUE(platform.messages.empty());
    } else {
      EXPECT_EQ(Test_State(session).Data_X.size(), 0u);
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, Damaged(path, c.bad_line));
    }
    // Never the line itself: no more of it is read than it takes to judge it.
    if (const auto growth = peak.Growth()) {
      EXPECT_LE(*growth, 32 * MB);
    }
  }
}

// The bytes the process has read so far.
std::optional<qint64> Bytes_Read() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  return std::nullopt;
}

// A load of one sample and hundreds of megabytes without a line end, as the window and the report
// load (the reader, then the look at where the file ends for following it): neither reads more of
// the endless line than it takes to judge it.
TEST_F(Hostile_File, A_Load_Reads_No_More_Of_An_Endless_Line_Than_It_Takes_To_Judge) {
  const QString path = dir.filePath(QStringLiteral("endless.csv"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("1;2;3\n"), 6);
    ASSERT_TRUE(file.resize(qint64(384) * MB));  // NUL bytes
  }
  session.Form_Load(dir.filePath(QStringLiteral("Settings.ini")));
  const std::optional<qint64> before = Bytes_Read();
  if (!before) GTEST_SKIP() << "the system does not count the bytes read";
  EXPECT_FALSE(session.Open_Trajectory(path));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, Damaged(path, 2));
  // Reading threads may look at pieces past the line before it is judged: far from all of them.
  EXPECT_LT(*Bytes_Read() - *before, qint64(128) * MB);
}

// A text in memory read as a file is, a piece at a time, counting the bytes read; the read of
// its first piece is held back, as a slow disk or a busy core may hold it, so that meanwhile the
// other threads take the pieces after it.
class Held_Start_Text {
public:
  explicit Held_Start_Text(const QByteArray& bytes) : bytes_(bytes) {}
  size_t size() const { return static_cast<size_t>(bytes_.size()); }
  Reader_Internals::Text_View Read(size_t from, size_t to, std::vector<char>&) const {
    if (from == 0 && to > 3) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    to = std::min(to, size());
    read_ += to - from;
    return {bytes_.constData() + from, from, to, to == size()};
  }
  size_t Bytes_Read() const { return read_; }

private:
  const QByteArray& bytes_;
  mutable std::atomic<size_t> read_{0};
};

// However late the piece where the endless line starts is judged, the pieces inside the line
// stop the read: no more than a piece a thread is read past the line's start.
TEST(Hostile_Text, An_Endless_Line_Stops_The_Read_At_The_First_Piece_Inside_It) {
  constexpr size_t Piece = Reader_Internals::Piece_Size;
  constexpr int Threads = 8;
  const QByteArray text = QByteArray("1;2;3\n") + QByteArray(64 * MB, '\0');
  const Held_Start_Text held(text);
  Series x, y, z;
  const Parse_Outcome outcome = Reader_Internals::Parse_Text(held, ',', x, y, z, Threads, Piece,
                                                             nullptr, [](size_t, const auto&) {});
  EXPECT_EQ(outcome.bad_line, 2);
  EXPECT_EQ(outcome.good_lines, 1);
  EXPECT_EQ(x, (Series{1}));
  EXPECT_LT(held.Bytes_Read(), 4 * Threads * (Piece + Longest_Trajectory_Line));
}

TEST_F(Hostile_File, Ten_Million_One_Character_Lines) {
  constexpr size_t Lines = 10'000'000;
  const QString path = dir.filePath(QStringLiteral("tiny_lines.csv"));
  const struct {
    const char* what;
    QByteArray line;
  } cases[] = {{"digits", "7\n"}, {"separators", ";\r"}, {"empty lines", "\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      File_Writer file(path);
      file.Repeat(c.line, Lines);
    }
    const size_t size = Lines * static_cast<size_t>(c.line.size());
    {
      const Peak_Memory peak;
      EXPECT_FALSE(Read(path));
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, Damaged(path, 1));
      EXPECT_TRUE(Test_State(session).Data_X.empty());
      if (const auto growth = peak.Growth()) {
        // The file itself plus a margin for the allocator (more under the sanitizer).
        EXPECT_LE(*growth, size + 48 * MB);
      }
    }
    // The same file as the settings file: held line by line it would take many times its size,
    // so it is refused, and a write leaves it as it was.
    platform.messages.clear();
    const Peak_Memory peak;
    EXPECT_EQ(Read_Ini(path, QStringLiteral("Graph_Settings"), QStringLiteral("Text_Period")),
              QString());
    Write_Ini(path, QStringLiteral("Graph_Settings"), QStringLiteral("Text_Period"),
              QStringLiteral("500"));
    const QStringList messages = platform.Message_Texts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(
        QStringLiteral("Ошибка функции Read_Ini №75, 'Файл настроек больше 1 МБ")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(
        QStringLiteral("Ошибка функции Write_Ini №75, 'Файл настроек больше 1 МБ")))
        << messages[1].toStdString();
    EXPECT_EQ(QFileInfo(path).size(), static_cast<qint64>(size));
    if (const auto growth = peak.Growth()) {
      EXPECT_LE(*growth, 16 * MB);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// A file changed by someone else while it is read.

// Line i of a file that is never misread when cut: the last field is one digit, so a cut line has
// too few fields, an empty field or a lone sign unless it is whole.
QByteArray Growing_Line(int64_t i) {
  char line[48];
  const int n = std::snprintf(line, sizeof line, "%lld;-%lld;%d\n", static_cast<long long>(i),
                              static_cast<long long>(i % 1000), static_cast<int>(i % 10));
  return QByteArray(line, n);
}

TEST_F(Hostile_File, A_File_That_Grows_Or_Vanishes_While_Read_Gives_Whole_Samples) {
  constexpr int64_t Start_Lines = 400'000;  // about 7 MB, read in pieces
  const QString path = dir.filePath(QStringLiteral("changing.csv"));
  const QByteArray path_bytes = QFile::encodeName(path);
  const struct {
    const char* what;
    // Runs beside the reader; says when it has begun, and stops when told.
    std::function<void(std::atomic<bool>& begun, const std::atomic<bool>& stop)> change;
  } cases[] = {
      {"grows by whole and cut lines",
       [&](std::atomic<bool>& begun, const std::atomic<bool>& stop) {
         const int fd = ::open(path_bytes.constData(), O_WRONLY | O_APPEND);
         if (fd < 0) {
           begun = true;
           return;
         }
         // Bounded, so that a reader that waits for the end meets one.
         for (int64_t i = Start_Lines; i < 4 * Start_Lines && !stop; i += 1000) {
           QByteArray block;
           for (int64_t k = i; k < i + 1000; ++k) block += Growing_Line(k);
           // Two writes, so a reader can see a line cut in the middle.
           const qsizetype half = block.size() / 2 + 3;
           if (::write(fd, block.constData(), half) != half) break;
           std::this_thread::sleep_for(std::chrono::microseconds(300));
           if (::write(fd, block.constData() + half, block.size() - half) != block.size() - half)
             break;
           begun = true;  // the reader starts on a file already growing
         }
         begun = true;
         ::close(fd);
       }},
      {"shrinks to nothing and is removed",
       [&](std::atomic<bool>& begun, const std::atomic<bool>&) {
         begun = true;
         for (off_t size : {off_t(5'000'001), off_t(777'777), off_t(12'345), off_t(0)}) {
           if (::truncate(path_bytes.constData(), size) != 0) break;
           std::this_thread::sleep_for(std::chrono::microseconds(300));
         }
         ::unlink(path_bytes.constData());
       }},
      {"is removed and replaced",
       [&](std::atomic<bool>& begun, const std::atomic<bool>&) {
         begun = true;
         ::unlink(path_bytes.constData());
         QFile again(path);
         if (again.open(QIODevice::WriteOnly)) again.write("1;2\n");
       }},
  };
  for (const auto& c : cases) {
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
      {
        File_Writer file(path);
        QByteArray all;
        for (int64_t i = 0; i < Start_Lines; ++i) all += Growing_Line(i);
        file.Write(all);
      }
      std::atomic<bool> begun{false}, stop{false};
      std::thread other([&] { c.change(begun, stop); });
      while (!begun) std::this_thread::yield();
      const bool whole = Read(path);
      stop = true;
      other.join();

      const auto count = static_cast<int64_t>(Test_State(session).Data_X.size());
      ASSERT_EQ(Test_State(session).Data_Z.size(), static_cast<size_t>(count));
      // Whatever was seen, the samples are the file's lines from the first on, none half read.
      for (int64_t i = 0; i < count; ++i) {
        ASSERT_EQ(Test_State(session).Data_X[static_cast<size_t>(i)], double(i)) << i;
        ASSERT_EQ(Test_State(session).Data_Y[static_cast<size_t>(i)], -double(i % 1000)) << i;
        ASSERT_EQ(Test_State(session).Data_Z[static_cast<size_t>(i)], double(i % 10)) << i;
      }
      ASSERT_EQ(platform.messages.size(), whole ? 0u : 1u);
      if (!whole) {
        // A cut last line, or a file gone before it was opened, is said so. A file replaced
        // while it is opened may also be found again only after the opening failed (№75). One
        // that kept changing through every reading is refused as such.
        const QString& text = platform.messages[0].text;
        EXPECT_TRUE(text == Damaged(path, count + 1) ||
                    text.startsWith(QStringLiteral(
                        "Ошибка функции Read_Data №57, 'Файл изменялся во время чтения'")) ||
                    text.startsWith(QStringLiteral("Ошибка функции Read_Data №53, ")) ||
                    text.startsWith(QStringLiteral("Ошибка функции Read_Data №75, ")))
            << text.toStdString();
      }
    }
  }
}

// Changed at a known moment of the read (its first progress report, on a reading thread): the
// samples given are never a part of what the file held before, but the file as it is now, read
// again whole.
TEST_F(Hostile_File, A_File_Cut_Or_Rewritten_While_Read_Is_Read_Again_As_It_Now_Is) {
  constexpr int64_t Lines = 400'000;  // about 7 MB, many pieces
  const QString path = dir.filePath(QStringLiteral("rewritten.csv"));
  const QByteArray path_bytes = QFile::encodeName(path);
  QByteArray original;
  for (int64_t i = 0; i < Lines; ++i) original += Growing_Line(i);
  QByteArray other = original;
  other.replace('1', '2');  // every line as long as before, other values
  enum class Change { Cut, Overwrite, Empty_And_Write };
  const struct {
    const char* what;
    QByteArray now;  // the file once changed
    Change change;
  } cases[] = {
      {"cut at a line end", original.left(original.indexOf('\n', original.size() / 3) + 1),
       Change::Cut},
      {"cut to nothing", QByteArray(), Change::Cut},
      {"written over, as long as before", other, Change::Overwrite},
      {"emptied and written anew, shorter", other.left(other.indexOf('\n', 5000) + 1),
       Change::Empty_And_Write},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      File_Writer file(path);
      file.Write(original);
    }
    // The change then falls in a later tick of the file clock than the writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::atomic<bool> changed{false};
    const Read_Control control{
        nullptr, [&](double) {
          if (changed.exchange(true)) return;
          const int fd = ::open(path_bytes.constData(), O_WRONLY);
          if (fd < 0) return;
          const auto size = static_cast<off_t>(c.now.size());
          if (c.change != Change::Overwrite) {
            EXPECT_EQ(::ftruncate(fd, c.change == Change::Cut ? size : 0), 0);
          }
          if (c.change != Change::Cut) {
            EXPECT_EQ(::pwrite(fd, c.now.constData(), static_cast<size_t>(size), 0), size);
          }
          ::close(fd);
        }};
    const Read_Result read = Read_Trajectory(path, &control, 0);
    ASSERT_TRUE(changed);
    ASSERT_EQ(read.status, Read_Status::Whole)
        << (read.error ? read.error->description().toStdString() : read.message.toStdString());
    Series x, y, z;
    const Parse_Outcome expected = Parse_Trajectory_In_Pieces(
        c.now.constData(), static_cast<size_t>(c.now.size()), ',', x, y, z, 1);
    ASSERT_EQ(expected.bad_line, 0);
    EXPECT_EQ(read.X.size(), x.size());
    EXPECT_TRUE(read.X == x && read.Y == y && read.Z == z);
  }
}

// A recording still being written grows while it is read: what it held when the read began is
// read as it was, with no error. Grown and also written over, it is read again as it now is. The
// change falls once every piece has been read (the last progress report, on a reading thread), so
// that the bytes written over are bytes the reader has judged.
TEST_F(Hostile_File, A_File_That_Only_Grew_While_Read_Gives_What_It_Held_Else_Is_Read_Again) {
  constexpr int64_t Lines = 400'000;  // about 7 MB, many pieces
  const QString path = dir.filePath(QStringLiteral("recording.csv"));
  const QByteArray path_bytes = QFile::encodeName(path);
  QByteArray lines;
  for (int64_t i = 0; i < Lines; ++i) lines += Growing_Line(i);
  QByteArray more;
  for (int64_t i = Lines; i < Lines + 5000; ++i) more += Growing_Line(i);
  const QByteArray last = Growing_Line(Lines).chopped(1);  // a last line still without its end
  const struct {
    const char* what;
    QByteArray original;
    QByteArray appended;
    qsizetype written_over_at;  // -1: only appended; else "9" is written there too
    bool read_again;
  } cases[] = {
      {"grown by whole lines", lines, more, -1, false},
      {"grown by a cut line", lines, more.left(more.indexOf('\n') / 2), -1, false},
      {"grown from inside a last line without its end", lines + last, "\n" + more, -1, false},
      {"grown from inside a cut last line", lines + last.left(5), last.mid(5) + "\n", -1, false},
      {"written over in its first line and grown", lines, more, 0, true},
      {"written over in its last piece and grown", lines, more, lines.size() - 30, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      File_Writer file(path);
      file.Write(c.original);
    }
    // The change then falls in a later tick of the file clock than the writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::atomic<bool> changed{false};
    const Read_Control control{nullptr, [&](double done) {
                                 if (done < 1.0 || changed.exchange(true)) return;
                                 const int fd = ::open(path_bytes.constData(), O_WRONLY);
                                 if (fd < 0) return;
                                 if (c.written_over_at >= 0) {
                                   EXPECT_EQ(::pwrite(fd, "9", 1, c.written_over_at), 1);
                                 }
                                 const auto size = static_cast<off_t>(c.original.size());
                                 const auto count = static_cast<size_t>(c.appended.size());
                                 EXPECT_EQ(::pwrite(fd, c.appended.constData(), count, size),
                                           static_cast<ssize_t>(count));
                                 ::close(fd);
                               }};
    const Read_Result read = Read_Trajectory(path, &control, 0);
    ASSERT_TRUE(changed);
    // Read again, it is the file as it now is; else what it held when the read began.
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    const QByteArray expected_text = c.read_again ? now.readAll() : c.original;
    Series x, y, z;
    const Parse_Outcome expected = Parse_Trajectory_In_Pieces(
        expected_text.constData(), static_cast<size_t>(expected_text.size()), ',', x, y, z, 1);
    ASSERT_FALSE(read.error) << read.error->description().toStdString();
    EXPECT_EQ(read.status, expected.bad_line == 0 ? Read_Status::Whole : Read_Status::Damaged);
    EXPECT_EQ(read.bad_line, expected.bad_line);
    EXPECT_EQ(read.X.size(), x.size());
    EXPECT_TRUE(read.X == x && read.Y == y && read.Z == z);
    if (c.read_again) {
      EXPECT_NE(read.X.size(), static_cast<size_t>(Lines)) << "the appended lines are read too";
    } else {
      EXPECT_GE(read.X.size(), static_cast<size_t>(Lines - 1));
    }
  }
}

// A pipe renamed over the file after the checks by name: opening a pipe for reading waits for a
// writer, so the reader must open without waiting and refuse what is not a regular file. The
// reads run on a thread of their own, so that a reader that hangs fails the test instead.
TEST_F(Hostile_File, A_Pipe_Swapped_In_After_The_Checks_Does_Not_Hang_The_Reader) {
  const QString path = dir.filePath(QStringLiteral("swapped.csv"));
  const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
  const QByteArray path_bytes = QFile::encodeName(path), fifo_bytes = QFile::encodeName(fifo);
  {
    File_Writer file(path);
    file.Write("1;2;3\n");
  }
  ASSERT_EQ(::mkfifo(fifo_bytes.constData(), 0600), 0);

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop)
      ::renameat2(AT_FDCWD, path_bytes.constData(), AT_FDCWD, fifo_bytes.constData(),
                  RENAME_EXCHANGE);
  });
  std::atomic<int> reads{0}, whole{0}, refused{0};
  std::atomic<bool> done{false};
  QStringList unexpected;
  std::thread reader([&] {
    for (int i = 0; i < 3000 && !stop; ++i) {
      const bool read = Read(path);
      ++reads;
      if (read && Test_State(session).Data_X.size() == 1) {
        ++whole;
      } else if (!read && platform.messages.size() == 1 &&
                 platform.messages[0].text.startsWith(
                     QStringLiteral("Ошибка функции Read_Data №75, "))) {
        ++refused;
      } else {
        unexpected << (platform.messages.empty() ? QStringLiteral("no message")
                                                 : platform.messages[0].text);
      }
    }
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool hung = !done;
  stop = true;
  swapper.join();
  if (hung) {
    // A writer on each name releases a reader waiting in the opening.
    for (const QByteArray& name : {path_bytes, fifo_bytes}) {
      const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  reader.join();
  EXPECT_FALSE(hung) << "a read waited on the pipe after " << reads << " reads";
  EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QStringLiteral("\n")).toStdString();
  EXPECT_EQ(whole + refused, reads.load());
  EXPECT_GT(whole, 0);
  EXPECT_GT(refused, 0);
}

// ---------------------------------------------------------------------------------------------
// Ten million good samples load, in memory of a small multiple of the three series.

TEST_F(Hostile_File, Ten_Million_Samples_Load_Within_A_Small_Multiple_Of_The_Series) {
  constexpr int64_t Samples = 10'000'000;
  const QString path = dir.filePath(QStringLiteral("ten_million.csv"));
  size_t file_size = 0;
  {
    File_Writer file(path);
    QByteArray block;
    for (int64_t i = 0; i < Samples; ++i) {
      // Every sample different, with fractions in the regional format.
      char line[64];
      const int n =
          std::snprintf(line, sizeof line, "%lld,25;-%lld,5;%lld\r\n", static_cast<long long>(i),
                        static_cast<long long>(i % 100000), static_cast<long long>(i % 977));
      block.append(line, n);
      if (block.size() >= qsizetype(MB)) {
        file.Write(block);
        file_size += static_cast<size_t>(block.size());
        block.clear();
      }
    }
    file.Write(block);
    file_size += static_cast<size_t>(block.size());
  }

  const Peak_Memory peak;
  ASSERT_TRUE(Read(path));
  ASSERT_EQ(Test_State(session).Data_X.size(), static_cast<size_t>(Samples));
  for (const int64_t i : {int64_t{0}, Samples / 3, Samples / 2 + 1, Samples - 1}) {
    EXPECT_EQ(Test_State(session).Data_X[static_cast<size_t>(i)], double(i) + 0.25) << i;
    EXPECT_EQ(Test_State(session).Data_Y[static_cast<size_t>(i)], -double(i % 100000) - 0.5) << i;
    EXPECT_EQ(Test_State(session).Data_Z[static_cast<size_t>(i)], double(i % 977)) << i;
  }
  const size_t series = 3 * sizeof(double) * static_cast<size_t>(Samples);
  if (const auto growth = peak.Growth()) {
    RecordProperty("file_mb", static_cast<int>(file_size / MB));
    RecordProperty("series_mb", static_cast<int>(series / MB));
    RecordProperty("peak_growth_mb", static_cast<int>(*growth / MB));
    std::printf("10,000,000 samples: file %zu MB, series %zu MB, peak resident growth %zu MB\n",
                file_size / MB, series / MB, *growth / MB);
    // The series and little else: the file is read a piece at a time, and every piece is parsed
    // straight into its place in the series.
    size_t bound = series + series * 3 / 10;
    if (Sanitized) bound += bound / 4;  // shadow memory
    EXPECT_LE(*growth, bound);
  }
}

// A read keeps exactly its good samples: the room made for the rest of the file, and the samples
// parsed past a bad line meanwhile, go back to the system before the series are handed over.
TEST_F(Hostile_File, A_Read_Keeps_Only_Its_Good_Samples_In_Memory) {
  constexpr int64_t Lines = 3'000'000;
  const QString path = dir.filePath(QStringLiteral("kept.csv"));
  const struct {
    const char* what;
    int64_t bad_line;  // 0: none
  } cases[] = {
      {"whole", 0}, {"damaged after a million lines", 1'000'001}, {"damaged at line 2", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      File_Writer file(path);
      QByteArray all;
      for (int64_t i = 0; i < Lines; ++i)
        all += i + 1 == c.bad_line ? QByteArray("1;2;x\n") : Growing_Line(i);
      file.Write(all);
    }
    const Peak_Memory peak;
    const Read_Result read = Read_Trajectory(path, nullptr, 0);
    const auto kept = static_cast<size_t>(c.bad_line == 0 ? Lines : c.bad_line - 1);
    ASSERT_EQ(read.status, c.bad_line == 0 ? Read_Status::Whole : Read_Status::Damaged);
    EXPECT_EQ(read.bad_line, c.bad_line);
    ASSERT_EQ(read.X.size(), kept);
    for (const Series* s : {&read.X, &read.Y, &read.Z}) EXPECT_EQ(s->capacity(), kept);
    for (const size_t i : {size_t{0}, kept / 2, kept - 1}) {
      EXPECT_EQ(read.X[i], double(i)) << i;
      EXPECT_EQ(read.Y[i], -double(i % 1000)) << i;
      EXPECT_EQ(read.Z[i], double(i % 10)) << i;
    }
    // At its height a read holds at most the room of every line once: the pieces after a bad
    // line may have parsed before they hear of it, how far depends on the machine's load. What
    // stays is the good samples alone (the capacities above).
    if (const auto growth = peak.Growth()) {
      const size_t series = 3 * sizeof(double) * static_cast<size_t>(Lines);
      EXPECT_LE(*growth, series + series / 10 + (Sanitized ? 64 : 32) * MB);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The real program on hostile files and names: what it reads, what it says, and its peak memory.

struct Program_Run {
  int exit_code = -1;
  QByteArray out, err;
  size_t peak_bytes = 0;  // the child's peak resident memory
};

// Runs the program with these argument bytes as given (no text round trip) in folder. With a
// program of its own (a copy, so that its window writes its settings beside it, not in the build),
// its window is started offscreen and a preloaded helper presses OK on each box, printing its
// text, and closes the window.
Program_Run Run_Program(const std::vector<QByteArray>& arguments, const QString& folder,
                        const QString& window_program = {}) {
  Program_Run run;
  const QString out_path = folder + QStringLiteral("/.out"),
                err_path = folder + QStringLiteral("/.err");
  const QByteArray out_name = QFile::encodeName(out_path), err_name = QFile::encodeName(err_path);
  const QByteArray folder_name = QFile::encodeName(folder);
  const QByteArray program =
      window_program.isEmpty() ? QByteArray(TRAJELO_EXECUTABLE) : QFile::encodeName(window_program);
  std::vector<QByteArray> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (QByteArray& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A preloaded library comes before the sanitizer's runtime in a sanitized build; made before the
  // fork, so that the child allocates nothing.
  const char* const sanitizer = ::getenv("ASAN_OPTIONS");
  const std::string sanitizer_options =
      std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0";
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(out_name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(folder_name.constData()) != 0)
      ::_exit(127);
    ::setenv("LANG", "ru_RU.UTF-8", 1);
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    ::setenv("HOME", folder_name.constData(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    if (!window_program.isEmpty()) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("LD_PRELOAD", TRAJELO_CLOSING_USER, 1);
      ::setenv("ASAN_OPTIONS", sanitizer_options.c_str(), 1);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (child < 0) return run;
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child) return run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peak_bytes = static_cast<size_t>(usage.ru_maxrss) * 1024;
  QFile out(out_path), err(err_path);
  if (out.open(QIODevice::ReadOnly)) run.out = out.readAll();
  if (err.open(QIODevice::ReadOnly)) run.err = err.readAll();
  return run;
}

TEST_F(Hostile_File, One_Good_Line_And_A_Hundred_Million_Empty_Ones_Take_Little_Memory) {
  const QString path = dir.filePath(QStringLiteral("empty_lines.csv"));
  {
    File_Writer file(path);
    file.Write("1;2;3\n");
    file.Repeat(QByteArray(8 * MB, '\n'), 100'000'000 / (8 * MB));
    file.Write(QByteArray(100'000'000 % (8 * MB), '\n'));
  }
  ASSERT_EQ(QFileInfo(path).size(), qint64(100'000'006));
  const Program_Run run =
      Run_Program({"--save-pictures", QFile::encodeName(path), "--overwrite"}, dir.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(QString::fromUtf8(run.err).contains(Damaged(path, 2))) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());
  std::printf("one good line, 1e8 empty ones: peak resident %zu MB\n", run.peak_bytes / MB);
  // Room for the lines never read would be 2.4 GB; the one sample and the program are far less.
  EXPECT_LT(run.peak_bytes, (Sanitized ? 600 : 300) * MB);
}

// A path is opened as the system resolves it: ".." after a symbolic link leads where the link
// leads, and ".." after a folder that does not exist leads nowhere.
TEST_F(Hostile_File, A_Path_Is_Read_As_The_System_Opens_It) {
  const QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("A")) && root.mkpath(QStringLiteral("B/sub")));
  ASSERT_TRUE(QFile::link(QStringLiteral("../B/sub"), dir.filePath(QStringLiteral("A/link"))));
  for (const char* name : {"A/t.csv", "B/t.csv", "t.csv"}) {
    File_Writer file(dir.filePath(QString::fromLatin1(name)));
    file.Write("1;2;3\r\n4;5;6\r\n");
  }
  const Program_Run through_link =
      Run_Program({"--save-pictures", "A/link/../t.csv", "--overwrite"}, dir.path());
  EXPECT_EQ(through_link.exit_code, 0) << through_link.err.toStdString();
  const QStringList written =
      QString::fromUtf8(through_link.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(written.size(), 6);
  for (const QString& picture : written) {
    EXPECT_TRUE(picture.startsWith(dir.filePath(QStringLiteral("B/t")))) << picture.toStdString();
    EXPECT_TRUE(QFileInfo::exists(picture)) << picture.toStdString();
  }
  EXPECT_EQ(QDir(dir.filePath(QStringLiteral("A"))).entryList(QDir::Files),
            QStringList{QStringLiteral("t.csv")});

  const Program_Run no_folder =
      Run_Program({"--save-pictures", "nofolder/../t.csv", "--overwrite"}, dir.path());
  EXPECT_EQ(no_folder.exit_code, 1);
  EXPECT_TRUE(no_folder.err.contains("Ошибка функции Read_Data №53, 'File not found'"))
      << no_folder.err.toStdString();
  EXPECT_TRUE(no_folder.out.isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files), QStringList());
}

// A name that is not valid UTF-8 is refused as such: never "not found", and never the file whose
// name is its text with U+FFFD in place of the bytes.
TEST_F(Hostile_File, A_Name_That_Is_Not_UTF_8_Is_Refused_And_No_Other_File_Is_Read) {
  const QByteArray bad = QFile::encodeName(dir.path()) + "/bad\xff\xfe.csv";
  const QString look_alike = dir.filePath(QStringLiteral("bad\uFFFD\uFFFD.csv"));
  const Raw_Named_File raw(bad, "1;2;3\n");
  ASSERT_TRUE(raw.Made());
  {
    File_Writer file(look_alike);
    file.Write("7;8;9\n");
  }
  for (const QByteArray& option :
       {QByteArray("--save-pictures"), QByteArray("--save-full-pictures")}) {
    SCOPED_TRACE(option.toStdString());
    const Program_Run run = Run_Program({option, bad, "--overwrite"}, dir.path());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.err.contains("не в кодировке UTF-8")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files), QStringList());
  }
}

// Started from a desktop entry ("trajelo %f") with such a name, the window comes up with nothing
// loaded and says why in a box, as it says a missing file: no file is read, and no exit 2 with a
// line on an error stream nobody sees.
TEST_F(Hostile_File, A_Window_Started_With_A_Name_That_Is_Not_UTF_8_Says_So_In_A_Box) {
  const QByteArray bad = QFile::encodeName(dir.path()) + "/bad\xff\xfe.csv";
  const QString look_alike = dir.filePath(QStringLiteral("bad\uFFFD\uFFFD.csv"));
  const Raw_Named_File raw(bad, "1;2;3\n");
  ASSERT_TRUE(raw.Made());
  {
    File_Writer file(look_alike);
    file.Write("7;8;9\n");
  }
  const QString program = dir.filePath(QStringLiteral("trajelo"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_EXECUTABLE), program));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJELO_RESOURCES "/Справка.txt"),
                          dir.filePath(QStringLiteral("Справка.txt"))));
  {
    File_Writer settings(dir.filePath(QStringLiteral("Settings.ini")));
    settings.Write("[Program_Settings]\n");
  }
  for (const std::vector<QByteArray>& arguments :
       {std::vector<QByteArray>{bad}, std::vector<QByteArray>{"--follow", bad}}) {
    SCOPED_TRACE(arguments.front().toStdString());
    const Program_Run run = Run_Program(arguments, dir.path(), program);
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.contains(QStringLiteral("message: Аргумент «")) &&
                out.contains(QStringLiteral("не в кодировке UTF-8")))
        << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("поврежден"))) << out.toStdString();
    // Nothing was loaded: the recent files name neither file.
    QFile settings(dir.filePath(QStringLiteral("Settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains("bad")) << "a file was loaded";
  }
  ::unlink(bad.constData());  // a name the temporary folder cannot give to remove it
}

// A read that fails or is cancelled late, with its series already made, gives their memory back.
TEST_F(Hostile_File, A_Read_That_Does_Not_Finish_Gives_Its_Memory_Back) {
  constexpr int64_t Lines = 3'000'000;  // 72 MB of series
  const QString path = dir.filePath(QStringLiteral("three_million.csv"));
  {
    File_Writer file(path);
    QByteArray all;
    for (int64_t i = 0; i < Lines; ++i) all += Growing_Line(i);
    file.Write(all);
  }
  const QByteArray path_bytes = QFile::encodeName(path);
  std::atomic<bool> cancel{false};
  const struct {
    const char* what;
    std::function<void(double)> progress;
    Read_Status status;
  } cases[] = {
      // The last quarter of the work moves the samples into the series.
      {"cancelled while the series fill",
       [&](double f) {
         if (f > 0.8) cancel = true;
       },
       Read_Status::Cancelled},
      {"changed through every reading",
       [&](double) {
         const int fd = ::open(path_bytes.constData(), O_WRONLY);
         if (fd < 0) return;
         struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
         ::futimens(fd, times);  // written again, to the file's clock
         ::close(fd);
       },
       Read_Status::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cancel = false;
    const auto resident = [] {
      QFile status(QStringLiteral("/proc/self/status"));
      if (!status.open(QIODevice::ReadOnly)) return size_t{0};
      for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
          return size_t(line.mid(6).trimmed().split(' ')[0].toULongLong()) * 1024;
      return size_t{0};
    };
    const size_t before = resident();
    const Peak_Memory peak;
    const Read_Control control{&cancel, c.progress};
    Read_Result read = Read_Trajectory(path, &control, 0);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.X.capacity() + read.Y.capacity() + read.Z.capacity(), 0u);
    const size_t after = resident();
    std::printf("%s: resident before %zu MB, after %zu MB\n", c.what, before / MB, after / MB);
    if (const auto growth = peak.Growth()) {
      EXPECT_GT(*growth, 20 * MB) << "the read was under way";
    }
    EXPECT_LT(after, before + 16 * MB);
  }
}

// ---------------------------------------------------------------------------------------------
// Faults the fuzzers found, kept as the inputs that showed them.

TEST(Fuzzed_Numbers, What_The_Program_Writes_Into_A_Field_It_Reads_Back) {
  const double largest = std::numeric_limits<double>::max();
  const double cases[] = {
      largest, -largest, 1.797693134862315e308, 1.79769313486231e308, 4.9e-324, 1e16, -2.5, 0.1};
  for (const char* locale : {"Russian", "English"}) {
    QLocale::setDefault(std::strcmp(locale, "Russian") == 0
                            ? QLocale(QLocale::Russian, QLocale::Russia)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
    for (const double value : cases) {
      const QString text = Real_To_Text(value);
      const std::optional<double> back = Text_To_Real_Opt(text);
      ASSERT_TRUE(back.has_value()) << locale << " " << text.toStdString();
      EXPECT_NEAR(*back, value, std::fabs(value) * 1e-14) << locale << " " << text.toStdString();
    }
  }
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  // A typed number beyond the range becomes the largest real, shown so that it still reads.
  EXPECT_TRUE(Text_To_Real_Opt(Real_To_Text(Leading_Number(u"1e999"))).has_value());
}

// The application takes the C library's number format from the system (a Russian system writes a
// decimal comma there); the fields' reading and the written numbers must not follow it.
TEST(Fuzzed_Numbers, Fields_Ignore_The_C_Library_Number_Format) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma_locale = nullptr;
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
    if (std::setlocale(LC_NUMERIC, name)) {
      comma_locale = name;
      break;
    }
  }
  if (!comma_locale) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const double leading = Leading_Number(u"2.5e1x");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const QString english = Real_To_Text(2.5);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const QString russian = Real_To_Text(-1234.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(leading, 25.0) << comma_locale;
  EXPECT_EQ(english, "2.5") << comma_locale;
  EXPECT_EQ(russian, "-1234,5") << comma_locale;
}

// Windows-1251 bytes, for the few letters used here.
QByteArray Cp1251(const QString& text) {
  QByteArray out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x0410 && u <= 0x044F)
      out += static_cast<char>(0xC0 + (u - 0x0410));
    else if (u == 0x0401)
      out += '\xA8';  // Ё
    else
      out += static_cast<char>(u);
  }
  return out;
}

TEST_F(Hostile_File, A_Settings_Write_Reads_Back_As_Written_And_Changes_No_Other_Value) {
  const QString path = dir.filePath(QStringLiteral("Settings.ini"));
  const struct {
    const char* what;
    QByteArray file;
    QString written;  // InitDir's new value
    const char* section;
    const char* key;
    // The other key's value; none where its bytes mean different things in the two encodings:
    // valid UTF-8 on its own line, it reads as UTF-8, and the write must leave that be.
    std::optional<QString> expected;
  } cases[] = {
      // The old folder held the only bytes that are not UTF-8; the printer's name, in the code
      // page, happens to be valid UTF-8 on its own.
      {"the last bytes that are not UTF-8 are replaced",
       Cp1251(QStringLiteral("[Printer]\nName=ЯЁ\n[Program_Settings]\nInitDir=C:\\Данные\n")),
       QStringLiteral("C:\\data"), "Printer", "Name", std::nullopt},
      {"a letter the code page lacks, beside code-page lines",
       "\xEF\xBB\xBF" +
           Cp1251(QStringLiteral("[Program_Settings]\nInitDir=C:\\Данные\nName=Принтер\n")),
       QStringLiteral("C:\\数据"), "Program_Settings", "Name", QStringLiteral("Принтер")},
      {"a byte-order mark, the last bytes not UTF-8 replaced",
       "\xEF\xBB\xBF" + Cp1251(QStringLiteral("[Program_Settings]\nInitDir=C:\\Данные\nName=ЯЁ\n")),
       QStringLiteral("C:\\data"), "Program_Settings", "Name", std::nullopt},
      // U+FEFF looks like a byte-order mark in the file, but opens the value.
      {"a value opening with U+FEFF", "[Program_Settings]\nInitDir=old\n",
       QStringLiteral("\uFEFFC:\\data"), "Program_Settings", "InitDir",
       QStringLiteral("\uFEFFC:\\data")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform.messages.clear();
    {
      File_Writer file(path);
      file.Write(c.file);
    }
    const QString section = QString::fromLatin1(c.section);
    const QString key = QString::fromLatin1(c.key);
    const QString before = Read_Ini(path, section, key);
    Write_Ini(path, QStringLiteral("Program_Settings"), QStringLiteral("InitDir"), c.written);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(Read_Ini(path, QStringLiteral("Program_Settings"), QStringLiteral("InitDir")),
              c.written);
    if (key != QStringLiteral("InitDir")) {
      EXPECT_EQ(Read_Ini(path, section, key), before);
    }
    if (c.expected) {
      EXPECT_EQ(Read_Ini(path, section, key), *c.expected);
    }
  }
}

}  // namespace
