// A trajectory read begun before the load asks for it, on threads of its own ("Parallel" in the
// name: the thread sanitizer's stage runs it): the load of the same file in the same
// separator takes exactly what a read of its own would give, once; anything else reads as always.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Regional_Numbers.h"
#include "reader/Early_Read.h"
#include "reader/Recording_Reader.h"
#include "reader/Trajectory_Reader.h"
#include "support/Reader_Caller.h"
#include "support/Scripted_Platform.h"

namespace {

// Bit-exact, so that no rounding or lost sample slips through.
bool Same_Series(const Series& a, const Series& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i])) return false;
  return true;
}

class Early_Read_In_Parallel : public testing::Test {
protected:
  // n lines in the regional format, the line bad_line (1-based, 0: none) without its third field.
  QString Write(const char* name, int n, int bad_line = 0) {
    const char decimal = Regional_Decimal_Separator();
    std::string text;
    for (int i = 1; i <= n; ++i) {
      std::string line = std::to_string(i) + decimal + "25;" + std::to_string(-i) + decimal + "5;" +
                         std::to_string(i % 977) + decimal + "125\r\n";
      if (i == bad_line) line = std::to_string(i) + ";2\r\n";
      text += line;
    }
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(text.data(), static_cast<qint64>(text.size())),
              static_cast<qint64>(text.size()));
    return path;
  }

  QTemporaryDir folder;
  Scripted_Platform_Scope scope;
};

TEST_F(Early_Read_In_Parallel, The_Load_Of_The_Same_File_Takes_What_A_Read_Of_Its_Own_Gives) {
  const char decimal = Regional_Decimal_Separator();
  // Whole, and damaged near the end (the good samples before the bad line and the message).
  for (const int bad_line : {0, 70001}) {
    SCOPED_TRACE(bad_line);
    const QString path = Write(bad_line ? "damaged.csv" : "whole.csv", 80000, bad_line);
    const Read_Result own = Read_Trajectory(path);
    const Early_Read early(path, decimal, 1 << 20);
    ASSERT_TRUE(early.Started());
    std::optional<Read_Result> taken = Early_Read::Take(path, decimal);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->status, own.status);
    EXPECT_EQ(taken->bad_line, own.bad_line);
    EXPECT_EQ(taken->message, own.message);
    EXPECT_EQ(taken->X.size(), bad_line ? size_t(70000) : size_t(80000));
    EXPECT_TRUE(Same_Series(taken->X, own.X));
    EXPECT_TRUE(Same_Series(taken->Y, own.Y));
    EXPECT_TRUE(Same_Series(taken->Z, own.Z));
    // Once only: a second load reads for itself.
    EXPECT_FALSE(Early_Read::Take(path, decimal).has_value());
  }
}

TEST_F(Early_Read_In_Parallel,
       A_Load_Goes_Past_The_Platforms_Wait_Only_When_It_Takes_The_Early_Read) {
  const char decimal = Regional_Decimal_Separator();
  const QString path = Write("whole.csv", 80000);
  const QString other = Write("other.csv", 80000);
  const Early_Read early(path, decimal, 1 << 20);
  Series x, y, z;
  // Another file: read as always, through the wait, and the early read is still there.
  ASSERT_TRUE(Read_As_Caller(other, x, y, z));
  EXPECT_EQ(scope.platform.wait_texts, QStringList{Reading_Text(other)});
  Series x2, y2, z2;
  ASSERT_TRUE(Read_As_Caller(path, x2, y2, z2));
  EXPECT_EQ(scope.platform.wait_texts, QStringList{Reading_Text(other)});
  EXPECT_EQ(x2.size(), size_t(80000));
  EXPECT_TRUE(Same_Series(x, x2));  // both files hold the same samples
  EXPECT_TRUE(Same_Series(z, z2));
  // Taken: the next load of it waits as before.
  ASSERT_TRUE(Read_As_Caller(path, x2, y2, z2));
  EXPECT_EQ(scope.platform.wait_texts.size(), 2);
}

TEST_F(Early_Read_In_Parallel, Nothing_Is_Read_Early_That_Could_Not_Be_Taken_As_It_Is) {
  const char decimal = Regional_Decimal_Separator();
  const char other_decimal = decimal == '.' ? ',' : '.';
  const QString path = Write("whole.csv", 80000);
  {
    // Another separator than the load's: the load reads for itself.
    const Early_Read early(path, other_decimal, 1 << 20);
    EXPECT_TRUE(early.Started());
    EXPECT_FALSE(Early_Read::Take(path, decimal).has_value());
  }
  // Gone with its scope.
  EXPECT_FALSE(Early_Read::Take(path, other_decimal).has_value());
  {
    // Shorter than the least size: not started.
    const Early_Read early(path, decimal, QFileInfo(path).size() + 1);
    EXPECT_FALSE(early.Started());
    EXPECT_FALSE(Early_Read::Take(path, decimal).has_value());
  }
  // A FIFO (what a read took from it would be lost), a folder, a missing file: not started.
  const QString fifo = folder.filePath(QStringLiteral("fifo.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& odd : {fifo, folder.path(), folder.filePath(QStringLiteral("none.csv"))}) {
    const Early_Read early(odd, decimal, 0);
    EXPECT_FALSE(early.Started()) << odd.toStdString();
  }
  {
    // One at a time: a second early read while the first is there starts nothing.
    const Early_Read first(path, decimal, 0);
    const Early_Read second(path, decimal, 0);
    EXPECT_TRUE(first.Started());
    EXPECT_FALSE(second.Started());
  }
}

TEST_F(Early_Read_In_Parallel, The_Recording_Reader_Takes_The_Early_Read_Of_A_Plain_File_Only) {
  // The load reads through the recording reader: for a plain file it takes the read begun early
  // (else that read is held to the end of the run, unused, and the file is read twice); a file
  // with a header is read by the recording reader itself and leaves the early read alone.
  const char decimal = Regional_Decimal_Separator();
  const QString plain = Write("plain.csv", 80000);
  const Read_Result own = Read_Trajectory(plain);
  {
    const Early_Read early(plain, decimal, 1 << 20);
    ASSERT_TRUE(early.Started());
    const Recording_Result read = Read_Recording(plain, {}, nullptr, 0, decimal);
    EXPECT_EQ(read.status, Read_Status::Whole);
    EXPECT_FALSE(read.Layout.has_value());
    EXPECT_TRUE(Same_Series(read.X, own.X));
    EXPECT_TRUE(Same_Series(read.Y, own.Y));
    EXPECT_TRUE(Same_Series(read.Z, own.Z));
    EXPECT_FALSE(Early_Read::Take(plain, decimal).has_value());  // taken by the load
  }
  const QString headed = folder.filePath(QStringLiteral("headed.csv"));
  {
    QFile file(headed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "t;x;y;z\n";
    for (int i = 0; i < 60000; ++i)
      text += QByteArray::number(i) + ';' + QByteArray::number(i % 97) + ";2;3\n";
    file.write(text);
  }
  const Early_Read early(headed, decimal, 1 << 10);
  ASSERT_TRUE(early.Started());
  const Recording_Result read = Read_Recording(headed, {}, nullptr, 0, decimal);
  EXPECT_EQ(read.status, Read_Status::Whole);
  EXPECT_TRUE(read.Layout.has_value());
  EXPECT_EQ(read.X.size(), size_t(60000));
  EXPECT_EQ(read.T.size(), size_t(60000));
  EXPECT_TRUE(Early_Read::Take(headed, decimal).has_value());  // still there: not the load's
}

TEST_F(Early_Read_In_Parallel, Several_Files_Are_Read_Early_Beside_Each_Other_Each_Taken_Once) {
  // A run's further flights are read beside its trajectory: each load takes its own file's read,
  // never another's.
  const char decimal = Regional_Decimal_Separator();
  const QString paths[] = {Write("a.csv", 30000), Write("b.csv", 50000),
                           Write("c.csv", 40000, 777)};
  std::vector<std::unique_ptr<Early_Read>> early;
  for (const QString& path : paths) {
    early.push_back(std::make_unique<Early_Read>(path, decimal, 1 << 10));
    EXPECT_TRUE(early.back()->Started());
  }
  // Taken in another order than begun.
  for (const int i : {2, 0, 1}) {
    SCOPED_TRACE(i);
    const Read_Result own = Read_Trajectory(paths[i]);
    std::optional<Read_Result> taken = Early_Read::Take(paths[i], decimal);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->status, own.status);
    EXPECT_EQ(taken->bad_line, own.bad_line);
    EXPECT_TRUE(Same_Series(taken->X, own.X));
    EXPECT_TRUE(Same_Series(taken->Y, own.Y));
    EXPECT_TRUE(Same_Series(taken->Z, own.Z));
    EXPECT_FALSE(Early_Read::Take(paths[i], decimal).has_value());
  }
}

}  // namespace
