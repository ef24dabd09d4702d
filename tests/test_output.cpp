// Picture files and printing: the BMP files read back, the page images as they went to the
// printer, and the PDF files the printouts made.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/resource.h>

#include "dialogs/CommonDialog.h"
#include "fullview/Full_Form.h"
#include "dialogs/Printer_Functions.h"
#include "output/Picture_Files.h"
#include "platform/Colors.h"
#include "platform/Raster.h"
#include "platform/Run_Error.h"
#include "support/Main_Form_Fixture.h"
#include "view3d/Form_3D.h"
#include "support/Session_Test_Access.h"

namespace {

// The closing notices are compared as whole strings. A save command ends with its notice even when
// files were declined or could not be written, so the notice alone does not prove that anything
// was saved.
const QString Saved = QStringLiteral("Процесс сохранения графиков завершен.");
const QString Full_Saved = QStringLiteral("Процесс сохранения полноэкранных графиков завершен.");
// The index is the plot number: Plot_Tags[k] belongs to Picture_2d[k], and the overview print puts
// plots 0 to 2 on its first page and 3 to 5 on its second. The tags also go into file names, so
// changing one changes the paths these tests expect.
const QStringList Plot_Tags = {"Y от X", "Z от X", "Z от Y", "X от T", "Y от T", "Z от T"};

// Builds a trajectory of count rows with semicolons between fields and a decimal comma. The
// numbers are formatted with a point first and the points are then replaced, so row 0 reads
// "20,000;0,000;0,000" and row 59 ends in "11,800".
QByteArray Helix(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) {
    const double t = i * 0.2;
    bytes += QString(QStringLiteral("%1;%2;%3\r\n"))
                 .arg(20 * std::cos(t), 0, 'f', 3)
                 .arg(15 * std::sin(t), 0, 'f', 3)
                 .arg(t, 0, 'f', 3)
                 .replace(QLatin1Char('.'), QLatin1Char(','))
                 .toLatin1();
  }
  return bytes;
}

// A file that cannot be opened gives the same empty result as an empty file. Two missing files
// would therefore compare equal, and a test that needs the file to exist has to establish that
// separately.
QByteArray Read_All(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Everything in a folder, hidden files included: a half-written or temporary file would show.
QStringList Entries(const QString& folder) {
  // Sorting by name makes two listings of an unchanged folder equal, so tests can compare a
  // listing taken before a save with one taken after it.
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Works on a converted copy, so the canvas that is passed in keeps its pixels. RGB32 has no real
// transparency, and the inversion changes just the colour channels: black becomes white and (64,
// 64, 50) becomes (191, 191, 205).
QImage Inverted(const QImage& image) {
  QImage copy = image.convertToFormat(QImage::Format_RGB32);
  copy.invertPixels();
  return copy;
}

// The conversion gives the same pixel format that Inverted returns, so the two can be compared
// with ==. An unreadable file yields a null image of size 0 by 0, which fails the size and pixel
// comparisons.
QImage Read_Bmp(const QString& path) {
  return QImage(path, "BMP").convertToFormat(QImage::Format_RGB32);
}

// Pages of a PDF file and the size of each page's media box in points.
struct Pdf_Facts {
  int pages = 0;
  std::vector<QSizeF> media;
};

// Searches the raw bytes instead of parsing the PDF, which works as long as page dictionaries
// stand uncompressed in the file. Latin-1 maps every byte to one character, so binary streams
// cannot break the conversion.
Pdf_Facts Read_Pdf(const QString& path) {
  const QString text = QString::fromLatin1(Read_All(path));
  Pdf_Facts facts;
  // The lookahead keeps the page tree out of the count: "/Type /Page" matches, while "/Type
  // /Pages" is rejected because a letter follows.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
  facts.pages = static_cast<int>(text.count(page));
  // Matches boxes whose lower left corner is 0 0 and captures the other corner, which then equals
  // width and height. "[0 0 595 842]" gives 595 by 842, a portrait page.
  static const QRegularExpression box(
      QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
  for (auto it = box.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    facts.media.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return facts;
}

// True when every pixel of the rectangle is white.
bool All_White(const QImage& image, const QRect& area) {
  // Clipping keeps pixel() inside the image. An area that lies wholly outside becomes empty, the
  // loops do not run and the answer is true, so callers check the image size before they rely on a
  // white result.
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return false;
  return true;
}

// The program's printer goes back to a plain PDF printer without a file between tests.
void Reset_Program_Printer() {
  // This is a reference to the printer the program itself uses, so whatever one test sets on it
  // would still be there for the next. The fixture calls this function both before and after a
  // test.
  QPrinter& printer = Program_Printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString());
  // Set a second time on purpose: clearing the file name makes QPrinter fall back to the native
  // format, which would send later output to a system printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setCopyCount(1);
  printer.setDuplex(QPrinter::DuplexNone);
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setColorMode(QPrinter::Color);
  printer.setPaperSource(QPrinter::Auto);
}

// A user in the printer chooser who picks the PDF file printer with that file.
std::function<bool(QPrinter&)> Print_To(const QString& pdf) {
  // The path is captured by value because the function is queued in platform.printer_answers and
  // runs later, when the chooser opens. Returning true stands for confirming the dialog. The
  // ".pdf" ending also makes QPrinter write PDF.
  return [pdf](QPrinter& printer) {
    printer.setOutputFileName(pdf);
    return true;
  };
}

// Every test here starts with the main form running and run1.csv, a helix of 60 points, loaded.
// The printer is reset before Start so that the form never meets settings from an earlier test.
class Output : public Main_Form_Fixture {
protected:
  void SetUp() override {
    Main_Form_Fixture::SetUp();
    Reset_Program_Printer();
    Start();
    trajectory = Write_File(QStringLiteral("run1.csv"), Helix(60));
    Load(trajectory);
    // Drops whatever starting and loading reported, so a test can count messages from zero.
    platform.messages.clear();
  }
  void TearDown() override {
    // Done before the base class takes its part down, so the printer no longer names a PDF in a
    // temporary folder that the test has already removed.
    Reset_Program_Printer();
    Main_Form_Fixture::TearDown();
  }

  // Spells out the expected name independently of Picture_File_Name. With tag "Y от X" and suffix
  // " (FULL)" the file is "run1.csv - Y от X (FULL).bmp". The suffix must already carry its space
  // and brackets.
  QString Picture_Path(const QString& tag, const QString& suffix = {}) const {
    return folder.filePath(QStringLiteral("run1.csv - ") + tag + suffix + QStringLiteral(".bmp"));
  }
  QString Question(const QString& path) const {
    return QStringLiteral("Файл ") + path + QStringLiteral(" существует, заменить?");
  }

  QString trajectory;
};

// ---- Picture files ----

TEST_F(Output, Save_Pictures_Writes_Six_Inverted_Files_Beside_The_Trajectory) {
  // The fixture's folder holds no pictures yet, so no replacement question comes up and the
  // closing notice is the sole message.
  form->Command_Save_Pictures_Click();
  EXPECT_EQ(platform.Message_Texts(), QStringList{Saved});
  for (int k = 0; k < 6; ++k) {
    const QString path = Picture_Path(Plot_Tags[k]);
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    const QImage saved = Read_Bmp(path);
    EXPECT_EQ(saved.size(), QSize(400, 300)) << k;
    EXPECT_EQ(saved, Inverted(form->Picture_2d[k]->Picture())) << k;
    // White paper, a black trajectory, no marker (it is no part of the picture).
    EXPECT_EQ(saved.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    int black = 0;
    for (int y = 0; y < saved.height(); ++y)
      for (int x = 0; x < saved.width(); ++x) black += (saved.pixel(x, y) & 0xFFFFFF) == 0;
    // An empty plot would also be white paper of the right size. More than 50 black pixels shows
    // that the drawing reached the file.
    EXPECT_GT(black, 50) << k;
  }
  // The composing canvas keeps the last picture.
  EXPECT_EQ(form->Picture_Print->Picture(), Read_Bmp(Picture_Path(Plot_Tags[5])));
}

// Plants one pixel per colour in a row at (10, 10) to (16, 10) of the first plot, saves it and
// reads the same pixels back. The channels differ within several colours, so swapped red and blue
// would show: red must become cyan, not yellow.
TEST_F(Output, Each_Plot_Colour_Becomes_Its_Inverse_In_The_File) {
  struct Case {
    int32_t on_canvas;
    QRgb in_file;
  };
  const Case cases[] = {
      {Rgb(0, 0, 0), qRgb(255, 255, 255)},       // background
      {Rgb(255, 255, 255), qRgb(0, 0, 0)},       // trajectory, caption, frame
      {Rgb(255, 0, 0), qRgb(0, 255, 255)},       // time segment
      {Rgb(255, 255, 0), qRgb(0, 0, 255)},       // reference
      {Rgb(0, 255, 0), qRgb(255, 0, 255)},       // division marks
      {Rgb(64, 64, 50), qRgb(191, 191, 205)},    // grid
      {Rgb(100, 100, 50), qRgb(155, 155, 205)},  // axis lines
  };
  Canvas& plot = *form->Picture_2d[0];
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    plot.Picture().setPixel(10 + i, 10, To_QRgb(cases[i].on_canvas));
  // An empty path is how Save_Picture signals failure. It has to be ruled out here, because the
  // pixel checks below need a file to read.
  ASSERT_FALSE(Save_Picture(plot, form->Output_Sources_Now(), QString(), false).isEmpty());
  const QImage saved = Read_Bmp(Picture_Path(Plot_Tags[0]));
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    EXPECT_EQ(saved.pixel(10 + i, 10), cases[i].in_file) << i;
}

TEST_F(Output, A_Second_Save_Asks_For_Each_File_And_No_Keeps_The_Old_Bytes) {
  // The first click creates the six files, so the second one finds every target taken and has to
  // ask about it.
  form->Command_Save_Pictures_Click();
  std::vector<QByteArray> before;
  for (int k = 0; k < 6; ++k) before.push_back(Read_All(Picture_Path(Plot_Tags[k])));
  // Something new on every plot, so a replaced file differs from the old one.
  for (int k = 0; k < 6; ++k) form->Picture_2d[k]->Picture().setPixel(5, 5, qRgb(255, 0, 0));
  platform.messages.clear();
  // The mixture has a change of answer in both directions and a repeated No, so an answer that
  // stuck from one file to the next would be noticed.
  const bool replace[6] = {true, false, true, false, false, true};
  for (bool yes : replace)
    platform.answers.push_back(yes ? Message_Answer::Yes : Message_Answer::No);

  form->Command_Save_Pictures_Click();
  // Six questions in plot order, then one closing notice. The six queued answers cover the
  // questions, and the notice needs none.
  ASSERT_EQ(platform.messages.size(), 7u);
  for (int k = 0; k < 6; ++k) {
    const QString path = Picture_Path(Plot_Tags[k]);
    EXPECT_EQ(platform.messages[k].text, Question(path));
    EXPECT_EQ(platform.messages[k].title, QStringLiteral("Подтверждение замены файла"));
    EXPECT_EQ(platform.messages[k].buttons, Message_Buttons::Yes_No);
    if (replace[k]) {
      EXPECT_NE(Read_All(path), before[k]) << k;
      // The red pixel planted at (5, 5) arrives inverted as cyan, which proves that the new
      // picture was written and not merely that the bytes changed.
      EXPECT_EQ(Read_Bmp(path).pixel(5, 5), qRgb(0, 255, 255)) << k;
    } else {
      EXPECT_EQ(Read_All(path), before[k]) << k;
    }
  }
  EXPECT_EQ(platform.messages[6].text, Saved);
  EXPECT_EQ(platform.messages[6].buttons, Message_Buttons::Ok);
}

// The exclusive-or the saves and the printed pages compose with gives the painter's pixels, also
// where the picture hangs over an edge of the one it goes on.
TEST(Copy_Xor, Gives_The_Painters_Exclusive_Or_At_Every_Offset) {
  // The fixed seed gives the same noise on every run, so a mismatch at one offset can be
  // reproduced.
  std::mt19937 random(7);
  const auto noise = [&](Raster& picture, int width, int height) {
    picture.Set_Picture_Size(width, height);
    for (int row = 0; row < height; ++row) {
      // Writes a row as 32-bit words, so this relies on the raster's picture having 32 bits per
      // pixel. The alpha byte is forced to ff, which is what an opaque RGB32 pixel holds.
      auto* line = reinterpret_cast<quint32*>(picture.Picture().scanLine(row));
      for (int column = 0; column < width; ++column) line[column] = random() | 0xff000000u;
    }
  };
  // The source is 37 by 23 and the target 41 by 29. At (3, 5) it just fits, ending at 40 and 28.
  // The offsets (-4, -2), (30, 1) and (1, 20) hang over the left and top, right and bottom edges.
  // At (-50, 0) and (45, 25) nothing overlaps and the target must stay unchanged.
  const struct {
    int x, y;
  } offsets[] = {{0, 0}, {3, 5}, {-4, -2}, {30, 1}, {1, 20}, {-50, 0}, {45, 25}};
  for (const auto& at : offsets) {
    Raster from(0), onto(1);
    noise(from, 37, 23);
    noise(onto, 41, 29);
    // A deep copy taken before Copy_Xor runs, so Qt's painter and Copy_Xor start from the same
    // pixels and neither sees the other's result. The inner block ends the painter before the
    // images are compared.
    QImage expected = onto.Picture().copy();
    {
      QPainter painter(&expected);
      painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter.drawImage(at.x, at.y, from.Picture());
    }
    Copy_Xor(from, onto, at.x, at.y);
    EXPECT_TRUE(onto.Picture() == expected) << at.x << " " << at.y;
  }
}

TEST(Picture_File_Name, Keeps_The_Extension_And_Brackets_The_Suffix) {
  // A row's expected name is the trajectory path, " - ", the tag, the suffix and ".bmp". The
  // ".csv" stays in the name, so recordings that differ just in their extension get separate
  // pictures. The texts are UTF-8 and are converted for the call.
  struct Case {
    const char* path;
    const char* title;
    const char* tag;
    const char* suffix;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/Полёт/run1.csv", "run1.csv", "Y от X", "", "/data/Полёт/run1.csv - Y от X.bmp"},
      {"/data/run1.csv", "run1.csv", "Z от T", " (FULL)", "/data/run1.csv - Z от T (FULL).bmp"},
      {"/data/run1.csv", "run1.csv", "Изометрия", " (3D)", "/data/run1.csv - Изометрия (3D).bmp"},
      // A file in the root folder: one separator, not two.
      {"/run1.csv", "run1.csv", "Y от X", "", "/run1.csv - Y от X.bmp"},
      // A trajectory no longer listed still names its pictures.
      {"/data/gone.csv", "", "Y от X", "", "/data/gone.csv - Y от X.bmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Picture_File_Name(QString::fromUtf8(c.path), QString::fromUtf8(c.title),
                                QString::fromUtf8(c.tag), QString::fromUtf8(c.suffix)),
              QString::fromUtf8(c.expected))
        << c.path;
}

TEST_F(Output, The_Suffix_Comes_Back_Bracketed_And_Names_The_File) {
  Canvas& plot = *form->Picture_2d[2];
  // Save_Picture rewrites this variable: "3D" goes in and " (3D)" comes back, the form used in the
  // file name. An empty suffix stays empty and adds nothing, so the second save below gets a
  // different name and raises no question.
  QString suffix = QStringLiteral("3D");
  const QString path = Save_Picture(plot, form->Output_Sources_Now(), suffix, false);
  EXPECT_EQ(suffix, QStringLiteral(" (3D)"));
  EXPECT_EQ(path, Picture_Path(QStringLiteral("Z от Y"), QStringLiteral(" (3D)")));
  EXPECT_TRUE(QFileInfo(path).isFile());
  QString empty;
  EXPECT_EQ(Save_Picture(plot, form->Output_Sources_Now(), empty, false),
            Picture_Path(QStringLiteral("Z от Y")));
  EXPECT_TRUE(empty.isEmpty());
}

TEST_F(Output, A_Link_At_The_Target_Is_Asked_About_And_Never_Written_Through) {
  struct Case {
    bool dangling;
    Message_Answer answer;
  };
  const Case cases[] = {{true, Message_Answer::No},
                        {true, Message_Answer::Yes},
                        {false, Message_Answer::No},
                        {false, Message_Answer::Yes}};
  // Runs through both kinds of link with both answers. A dangling link matters because an ordinary
  // existence test follows the link and reports that nothing is there, which would skip the
  // question.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dangling ? "dangling" : "live") +
                 (c.answer == Message_Answer::Yes ? ", Yes" : ", No"));
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.bmp"));
    if (!c.dangling) {
      // The file object ends with this block, which flushes and closes it, so "keep" is on disk
      // before the save starts.
      QFile file(victim);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("keep");
    }
    const QString path = Picture_Path(Plot_Tags[0]);
    // A link cannot be created over an existing name, so the target has to be free first. The
    // removal at the end of the loop takes away the link itself or the picture that replaced it.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(victim, path));
    platform.messages.clear();
    platform.answers = {c.answer};

    // The path comes back after a No as well. Declining is not an error, and callers cannot tell
    // from the result whether the file was replaced.
    EXPECT_EQ(Save_Picture(*form->Picture_2d[0], form->Output_Sources_Now(), QString(), false),
              path);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, Question(path));
    // Whatever the answer, nothing arrives where the link points.
    if (c.dangling)
      EXPECT_FALSE(QFileInfo::exists(victim));
    else
      EXPECT_EQ(Read_All(victim), QByteArray("keep"));
    // Built after the save so that it describes the target as it is now. A Yes must have put a
    // regular file in place of the link, and a No must have left the link standing.
    const QFileInfo target(path);
    if (c.answer == Message_Answer::Yes) {
      EXPECT_FALSE(target.isSymLink());
      EXPECT_EQ(Read_Bmp(path).size(), QSize(400, 300));
    } else {
      EXPECT_TRUE(target.isSymLink());
    }
    EXPECT_EQ(Entries(elsewhere.path()), c.dangling ? QStringList{} : QStringList{"victim.bmp"});
    QFile::remove(path);
  }
}

// Limits the size of any file this process writes, as a full disk would.
class File_Size_Limit {
public:
  // Going over the limit raises SIGXFSZ, whose default action ends the process. With the signal
  // ignored the write fails with an error instead, which the program can then report. The limit
  // covers the whole process, so an object of this class should live just as long as the save
  // under test.
  explicit File_Size_Limit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    // Starts from the current values and lowers the soft limit alone. An unprivileged process
    // cannot raise a hard limit again, so changing that one could make the restore in the
    // destructor fail.
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~File_Size_Limit() {
    // The limit goes back before the signal handler. In the opposite order, an oversized write
    // between the two calls could end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(Output, A_Failed_Save_Reports_Its_Error_Leaves_Nothing_And_The_Others_Go_On) {
  // This name has 244 bytes, so the trajectory file itself can be created. A picture adds " - ",
  // an 8-byte tag and ".bmp", which makes 259 bytes and exceeds the usual limit of 255 for one
  // name.
  const QString long_name = QString(240, QLatin1Char('a')) + QStringLiteral(".csv");
  Write_File(long_name, "1;2;3\r\n");
  struct Case {
    const char* what;
    QString trajectory;
    QString folder;  // where nothing may be left behind
    int number;
    const char* description;
  };
  const Case cases[] = {
      {"missing folder", folder.filePath(QStringLiteral("нет/run1.csv")), folder.path(), 76,
       "Path not found"},
      {"folder that cannot be written", QStringLiteral("/proc/run1.csv"), QString(), 70,
       "Permission denied"},
      {"name the file system refuses", folder.filePath(long_name), folder.path(), 52,
       "Bad file name or number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The saves name their files after the trajectory the session holds.
    Dialogs().Open.Set_FileName(c.trajectory);
    // The path is put straight into the dialog and the session instead of being loaded, because
    // two of the three trajectories do not exist and loading them would fail before any save was
    // tried.
    Test_State(Session()).File_Name = c.trajectory;
    const QStringList before = c.folder.isEmpty() ? QStringList{} : Entries(c.folder);
    platform.messages.clear();
    form->Command_Save_Pictures_Click();
    // The six plots fail alike: one click, one error box, then the notice.
    ASSERT_EQ(platform.messages.size(), 2u);
    // Just the start of the message is compared. A source line number follows "строка ", and
    // including it would break the test with every edit of the program code.
    const QString expected = QStringLiteral("Ошибка функции Save_Picture №%1, '%2', строка ")
                                 .arg(c.number)
                                 .arg(QString::fromUtf8(c.description));
    EXPECT_TRUE(platform.messages[0].text.startsWith(expected))
        << platform.messages[0].text.toStdString();
    EXPECT_EQ(platform.messages[1].text, Saved);
    // The /proc case has an empty folder field and is skipped, since the entries there change as
    // processes come and go.
    if (!c.folder.isEmpty()) {
      EXPECT_EQ(Entries(c.folder), before);
    }
  }
}

TEST_F(Output, A_Write_That_Fails_Midway_Keeps_The_Old_Picture_Byte_For_Byte) {
  const QString path = Picture_Path(Plot_Tags[0]);
  ASSERT_EQ(Save_Picture(*form->Picture_2d[0], form->Output_Sources_Now(), QString(), false), path);
  const QByteArray old_bytes = Read_All(path);
  // Makes the new picture differ from the saved one. Otherwise a replacement that did go through
  // would leave equal bytes, and the comparison at the end would prove nothing.
  form->Picture_2d[0]->Picture().fill(Qt::white);
  const QStringList before = Entries(folder.path());
  platform.messages.clear();
  platform.answers = {Message_Answer::Yes};
  {
    // The 400 by 300 picture has 120000 pixels, far more than fit in 4096 bytes, so the write
    // starts and then breaks off. The inner block lifts the limit again before the results are
    // read.
    File_Size_Limit full_disk(4096);
    EXPECT_TRUE(
        Save_Picture(*form->Picture_2d[0], form->Output_Sources_Now(), QString(), false).isEmpty());
  }
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[0].text, Question(path));
  EXPECT_TRUE(platform.messages[1].text.startsWith(
      QStringLiteral("Ошибка функции Save_Picture №57, 'Device I/O error', строка ")))
      << platform.messages[1].text.toStdString();
  EXPECT_EQ(Read_All(path), old_bytes);
  // An unchanged listing shows that no partly written file stayed beside the old picture.
  EXPECT_EQ(Entries(folder.path()), before);
}

TEST_F(Output, One_Plot_That_Cannot_Be_Saved_Does_Not_Stop_The_Others) {
  // A folder takes the name of the third picture, so no file can be put there. The save goes
  // straight to the error without asking about a replacement, which is why two messages are
  // expected and no answer is queued.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QFileInfo(Picture_Path(Plot_Tags[2])).fileName()));
  form->Command_Save_Pictures_Click();
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Save_Picture №75, 'Path/File access error', строка ")));
  EXPECT_EQ(platform.messages[1].text, Saved);
  for (int k = 0; k < 6; ++k)
    if (k != 2) {
      EXPECT_TRUE(QFileInfo(Picture_Path(Plot_Tags[k])).isFile()) << k;
    }
}

// A private TEMP folder for the test, so a planted name there can be checked.
class Temp_Folder_Scope {
public:
  // The order of members matters. dir is declared before saved_, so the folder is created while
  // TMPDIR still has its old value, and the variable is pointed at it afterwards. Create this
  // object before the code that is to use the private folder.
  Temp_Folder_Scope() : saved_(qgetenv("TMPDIR")) { qputenv("TMPDIR", dir.path().toUtf8()); }
  ~Temp_Folder_Scope() {
    // An unset variable and an empty one both read back as empty, and either is restored as unset.
    if (saved_.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", saved_);
  }
  QTemporaryDir dir;

private:
  QByteArray saved_;
};

TEST_F(Output, The_Temporary_Picture_Is_A_Private_New_File_Replaced_Without_Asking) {
  Temp_Folder_Scope temp;
  // Another user's planted name is left alone.
  const QString planted = temp.dir.filePath(QStringLiteral("Trajelo_Temp.BMP"));
  // The planted link is dangling: anything written through it would fail or appear elsewhere. It
  // must still be a link after both saves.
  ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/victim"), planted));
  Canvas& print = *form->Picture_Print;
  form->Picture_Print->Set_Picture_Size(50, 20);
  print.Picture().fill(Qt::white);
  // One black pixel on white makes the picture differ from its inverse, so the later comparison
  // can tell whether inversion took place.
  print.Picture().setPixel(3, 3, qRgb(0, 0, 0));

  // The last argument asks for the temporary picture. Both calls use the same canvas, yet they
  // must return different paths, and the second call removes the file of the first.
  const QString first = Save_Picture(print, form->Output_Sources_Now(), QString(), true);
  const QString second = Save_Picture(print, form->Output_Sources_Now(), QString(), true);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_NE(first, second);
  for (const QString& path : {first, second}) {
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(temp.dir.path()).absoluteFilePath());
    EXPECT_NE(QFileInfo(path).fileName(), QStringLiteral("Trajelo_Temp.BMP"));
  }
  EXPECT_FALSE(QFileInfo::exists(first));  // the one before goes
  EXPECT_EQ(Temporary_Picture_Path(), second);
  EXPECT_EQ(QFileInfo(second).permissions() &
                (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions{});
  // Picture_Print itself goes in unchanged, not inverted.
  EXPECT_EQ(Read_Bmp(second), print.Picture());
  EXPECT_TRUE(QFileInfo(planted).isSymLink());
  // The two entries are the planted link and the second picture, so the first picture left nothing
  // behind.
  EXPECT_EQ(Entries(temp.dir.path()).size(), 2);
}

// ---- Printing ----

TEST_F(Output, The_Overview_Prints_On_Two_Portrait_Pages) {
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("overview.pdf"));
  platform.printer_answers.push_back(Print_To(pdf));
  // A click() on a disabled button does nothing, so the button is enabled first to make sure the
  // command runs.
  form->Command_Print_Pictures->setEnabled(true);
  form->Command_Print_Pictures->click();
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();

  ASSERT_EQ(platform.printed_pages.size(), 2u);
  EXPECT_EQ(platform.documents_ended, 1);
  // The first page starts its plots right below one line of text, so the font height decides where
  // they are. The range check keeps a missing or very different font from shifting the layout
  // unnoticed.
  const int heading = QFontMetrics(form->Picture_Print->Canvas_Font()).height();
  EXPECT_GE(heading, 12);
  EXPECT_LE(heading, 18);
  for (int page = 0; page < 2; ++page) {
    ASSERT_EQ(platform.printed_pages[page].size(), 1u);
    const QImage& image = platform.printed_pages[page][0];
    ASSERT_EQ(image.size(), QSize(400, 1000));
    // Plots follow each other every 340 rows: 300 of picture and 40 blank. Page 2 starts them at
    // 30, 370 and 710, and 710 + 300 is past 1000, so 290 rows are compared. On page 1 a heading
    // of 18 rows puts the last plot at 698, which still fits.
    const int top = page == 0 ? heading : 30;
    for (int i = 0; i < 3; ++i) {
      const int k = 3 * page + i;
      const int y = top + 340 * i;
      const QImage expected = Inverted(form->Picture_2d[k]->Picture());
      const int rows = std::min(300, 1000 - y);
      EXPECT_EQ(image.copy(0, y, 400, rows).convertToFormat(QImage::Format_RGB32),
                expected.copy(0, 0, 400, rows))
          << "plot " << k;
      // The 40 pixels between two plots stay blank.
      if (i < 2) {
        EXPECT_TRUE(All_White(image, QRect(0, y + 300, 400, 40))) << k;
      }
    }
    // Only the first page has the heading; the second starts blank above y = 30.
    EXPECT_EQ(All_White(image, QRect(0, 0, 400, page == 0 ? heading : 30)), page == 1);
  }
  // The last plot of page 2 starts at 710: its last 10 rows are cut off.
  EXPECT_EQ(
      platform.printed_pages[1][0].copy(0, 710, 400, 290).convertToFormat(QImage::Format_RGB32),
      Inverted(form->Picture_2d[5]->Picture()).copy(0, 0, 400, 290));

  const Pdf_Facts facts = Read_Pdf(pdf);
  EXPECT_EQ(facts.pages, 2);
  ASSERT_FALSE(facts.media.empty());
  for (const QSizeF& media : facts.media) EXPECT_LT(media.width(), media.height());
  EXPECT_EQ(Program_Printer().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(Output, The_Heading_Names_The_Trajectory_And_A_Long_Name_Is_Cut_At_The_Edge) {
  QTemporaryDir out;
  // A name far wider than 400 pixels: the heading runs to the right edge of the page image.
  const QString name = QString(120, QChar(0x0416)) + QStringLiteral(".csv");
  Load(Write_File(name, Helix(20)));
  platform.messages.clear();
  platform.printer_answers.push_back(Print_To(out.filePath(QStringLiteral("long.pdf"))));
  form->Command_Print_Pictures_Click();
  ASSERT_EQ(platform.printed_pages.size(), 2u);
  const QImage& page = platform.printed_pages[0][0];
  const int heading = QFontMetrics(form->Picture_Print->Canvas_Font()).height();
  // Ink in the last ten columns shows that the text really reaches the edge. Without it, the
  // comparison below could pass for a heading that was never cut.
  EXPECT_FALSE(All_White(page, QRect(390, 0, 10, heading)));

  // The same text on a canvas of its own shows the first 400 pixels of the heading.
  Canvas expected(-1);
  expected.Set_Back_Color(Rgb(255, 255, 255));
  expected.Set_Fore_Color(Rgb(0, 0, 0));
  expected.Set_Canvas_Font(form->Picture_Print->Canvas_Font());
  // The reference canvas is as wide as the page image and one line high, so it cuts the text at
  // the same pixel. Font and colours have to match the printed ones, since the comparison is
  // exact.
  expected.Set_Picture_Size(400, heading);
  expected.Cls();
  expected.Print(QStringLiteral("Обзорные графики файла ") + name);
  EXPECT_EQ(page.copy(0, 0, 400, heading), expected.Picture());
}

TEST_F(Output, A_Cancelled_Chooser_Prints_Nothing) {
  // No printer answer is queued, which the test platform treats as a cancel. The chooser is still
  // requested once, but no document is begun.
  form->Command_Print_Pictures_Click();
  EXPECT_EQ(platform.printer_requests.size(), 1u);
  EXPECT_TRUE(platform.printed_pages.empty());
  EXPECT_EQ(platform.documents_begun, 0);
  EXPECT_TRUE(platform.messages.empty());
  // The composing canvas is shared by later prints and temporary pictures, so a cancel must leave
  // it blank and with its scale width of 10000.
  EXPECT_EQ(form->Picture_Print->Scale_Width(), 10000);
  EXPECT_TRUE(All_White(form->Picture_Print->Picture(), form->Picture_Print->Picture().rect()));
}

TEST_F(Output, No_Printer_To_Take_The_Output_Is_Reported_And_Nothing_Is_Printed) {
  // Confirmed without a device that can print: no system printer, no file.
  platform.printer_answers.push_back([](QPrinter&) { return true; });
  // The queued answer confirms without choosing a file, and the fixture cleared the file name
  // beforehand, so the printer has nowhere to write.
  form->Command_Print_Pictures_Click();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции Print_To_Paper №482, 'Принтер не установлен', строка ")))
      << platform.messages[0].text.toStdString();
  EXPECT_TRUE(platform.printed_pages.empty());
}

TEST_F(Output, A_Text_Prints_In_Pages_Of_5800_Characters) {
  struct Case {
    QString text;
    size_t pages;
    std::vector<bool> blank;  // which pages carry no ink
  };
  // Six characters repeated 5800 / 6 = 966 times give 5796, and the last word adds 4, which fills
  // one page exactly. Its final word sits at the page limit, where an error of one character would
  // start a second page.
  const QString words = QStringLiteral("слово ").repeated(5800 / 6) + QStringLiteral("край");
  ASSERT_EQ(words.size(), 5800);
  const QString blanks(5800, QLatin1Char(' '));
  // The rows of spaces show that a page without ink is still printed and counted, and that the
  // split goes by characters: 5800 spaces push the words exactly onto the next page.
  const Case cases[] = {
      {QString(), 0, {}},
      {words, 1, {false}},
      {blanks + words, 2, {true, false}},
      {words + blanks, 2, {false, true}},
      // One character more: a third page holding that character alone.
      {blanks + blanks + QStringLiteral("Ж"), 3, {true, true, false}},
  };
  int case_number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(case_number++);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("text.pdf"));
    platform.printer_requests.clear();
    platform.printed_pages.clear();
    // Assigned rather than appended. The empty text never opens the chooser, so its answer stays
    // unused and would otherwise be taken by the next case, which would then print into a folder
    // already removed.
    platform.printer_answers = {Print_To(pdf)};
    Print_To_Paper(Dialogs().Print, form->Output_Sources_Now(), c.text, Print_Modes::Text);
    EXPECT_TRUE(platform.messages.empty());
    // An empty text shows no chooser at all.
    EXPECT_EQ(platform.printer_requests.size(), c.text.isEmpty() ? 0u : 1u);
    ASSERT_EQ(platform.printed_pages.size(), c.pages);
    for (size_t p = 0; p < c.pages; ++p) {
      const QImage& page = platform.printed_pages[p][0];
      EXPECT_EQ(page.size(), QSize(750, 3232));
      EXPECT_EQ(All_White(page, page.rect()), c.blank[p]) << p;
    }
    if (c.pages == 3) {  // the lone character sits in the top-left corner
      // The first 30 rows are left out because the single character is there. Everything below
      // must be white, so no text from the earlier pages is repeated.
      EXPECT_TRUE(All_White(platform.printed_pages[2][0], QRect(0, 30, 750, 3202)));
    }
    if (c.pages > 0) {
      EXPECT_EQ(Read_Pdf(pdf).pages, static_cast<int>(c.pages));
    }
  }
}

TEST_F(Output, The_Help_Window_Prints_The_Help_Text) {
  form->Command_Help_Click();
  ASSERT_NE(form->Help_Window(), nullptr);
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("help.pdf"));
  platform.printer_answers.push_back(Print_To(pdf));
  form->Help_Window()->Command_Print_Help->click();
  // Rounds up to whole pages: 5800 characters give 1 and 5801 give 2. An empty help text would
  // give 0, which the next check rejects so that the test cannot pass without printing.
  const size_t pages = (Test_State(Session()).Help_Text.size() + 5799) / 5800;
  ASSERT_GE(pages, 1u);
  EXPECT_EQ(platform.printed_pages.size(), pages);
  EXPECT_EQ(Read_Pdf(pdf).pages, static_cast<int>(pages));
  EXPECT_TRUE(form->Help_Window()->isVisible());
  EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
}

TEST_F(Output, The_Printer_Choice_Becomes_The_Programs_Printer_With_Its_Seven_Settings) {
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("choice.pdf"));
  // Set to differ from what the chooser will pick, so the test can see both the settings offered
  // to the chooser and the change made by it.
  Program_Printer().setPageOrientation(QPageLayout::Landscape);
  platform.printer_answers.push_back([&](QPrinter& p) {
    p.setOutputFileName(pdf);
    p.setCopyCount(3);
    p.setDuplex(QPrinter::DuplexLongSide);  // a file printer has no duplex: not checked
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageSize(QPageSize(QPageSize::A5));
    p.setResolution(300);
    p.setColorMode(QPrinter::GrayScale);
    p.setPaperSource(QPrinter::Manual);
    return true;
  });
  // ShowPrinter returns 0 when a choice was confirmed and -1 when it was cancelled.
  EXPECT_EQ(Dialogs().Print.ShowPrinter(), 0);
  // The chooser was offered the printer as it stood.
  ASSERT_EQ(platform.printer_requests.size(), 1u);
  EXPECT_EQ(platform.printer_requests[0].orientation, QPageLayout::Landscape);

  // A reference to the live printer, so the checks after the cancelled second call read its
  // current settings, not a copy from before.
  const QPrinter& printer = Program_Printer();
  EXPECT_EQ(printer.outputFileName(), pdf);
  EXPECT_EQ(printer.copyCount(), 3);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(printer.resolution(), 300);
  EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
  EXPECT_EQ(printer.paperSource(), QPrinter::Manual);

  // A cancel changes nothing.
  EXPECT_EQ(Dialogs().Print.ShowPrinter(), -1);
  EXPECT_EQ(printer.copyCount(), 3);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Output, A_Failing_Printer_Chooser_Is_Reported_And_Counts_As_A_Cancel) {
  platform.printer_answers.push_back(
      [](QPrinter&) -> bool { throw Run_Error(Error_Number::Out_Of_Memory); });
  // The error thrown inside the chooser is reported by ShowPrinter and does not reach the caller,
  // who sees the same -1 as for a cancel.
  EXPECT_EQ(Dialogs().Print.ShowPrinter(), -1);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции ShowPrinter класса CommonDialog №7, 'Out of memory'")));
  // Printing stops there: nothing goes to the printer.
  platform.printer_answers.push_back(
      [](QPrinter&) -> bool { throw Run_Error(Error_Number::Out_Of_Memory); });
  form->Command_Print_Pictures_Click();
  EXPECT_EQ(platform.documents_begun, 0);
  // One message per failed chooser. A third would mean that the print command reported the same
  // failure again after ShowPrinter had done so.
  EXPECT_EQ(platform.messages.size(), 2u);
}

// The full-screen and 3D pictures: composed with a heading, previewed, printed from the preview.
TEST_F(Output, The_Full_Screen_And_3D_Pictures_Go_To_A_Landscape_Preview) {
  struct Case {
    int16_t mode;
    const char* heading;
  };
  const Case cases[] = {{Print_Modes::Full_Screen, "Расширенный график файла "},
                        {Print_Modes::View_3D, "3D-график файла "}};
  Temp_Folder_Scope temp;
  // The index selects the plot that Form_Load draws, so it is set before the window is made. Index
  // 0 is "Y от X", which the tag check at the end confirms.
  Test_State(Session()).Full_Picture_Index = 0;
  Full_Form full(form->Full_Links());
  full.Form_Load();
  form->Open_Form_3D();
  Form_3D* view = The_Form_3D();
  ASSERT_NE(view, nullptr);
  platform.messages.clear();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("preview.pdf"));
    platform.previews.clear();
    // The test platform prints the preview into this file, so the run covers composing, the
    // temporary picture, the preview and the PDF with one click.
    platform.preview_print_to = pdf;
    const bool full_screen = c.mode == Print_Modes::Full_Screen;
    const Canvas& plot = full_screen ? *full.Picture_2d_Full : *view->Picture_3D;
    (full_screen ? full.Command_Print_Picture : view->Command_Print_Picture)->click();

    EXPECT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
    EXPECT_TRUE(platform.printer_requests.empty());  // the preview does the choosing
    ASSERT_EQ(platform.previews.size(), 1u);
    const auto& preview = platform.previews[0];
    EXPECT_EQ(preview.picture_path, Temporary_Picture_Path());
    EXPECT_EQ(QFileInfo(preview.picture_path).absolutePath(),
              QFileInfo(temp.dir.path()).absoluteFilePath());
    EXPECT_EQ(preview.orientation, QPageLayout::Landscape);
    const QImage picture = preview.picture.convertToFormat(QImage::Format_RGB32);
    // The composed picture is the plot with 30 extra rows on top for the heading. The plot itself
    // starts at row 30 and is inverted, as in a saved file.
    ASSERT_EQ(picture.size(), plot.Picture().size() + QSize(0, 30));
    EXPECT_EQ(picture.copy(0, 30, picture.width(), picture.height() - 30),
              Inverted(plot.Picture()));

    // Draws the expected heading on a canvas of the same width, font and colours, so text,
    // position and clipping are checked together. The plot's tag ends the heading.
    Canvas heading(-1);
    heading.Set_Back_Color(Rgb(255, 255, 255));
    heading.Set_Fore_Color(Rgb(0, 0, 0));
    heading.Set_Canvas_Font(form->Picture_Print->Canvas_Font());
    heading.Set_Picture_Size(picture.width(), 30);
    heading.Cls();
    heading.Print(QString::fromUtf8(c.heading) + QStringLiteral("run1.csv: ") + plot.Tag());
    EXPECT_EQ(picture.copy(0, 0, picture.width(), 30), heading.Picture());

    const Pdf_Facts facts = Read_Pdf(pdf);
    EXPECT_EQ(facts.pages, 1);
    ASSERT_EQ(facts.media.size(), 1u);
    EXPECT_GT(facts.media[0].width(), facts.media[0].height());
  }
  EXPECT_EQ(full.Picture_2d_Full->Tag(), QStringLiteral("Y от X"));
  form->Close_Form_3D();
}

// The heading over a printed picture names the axes the picture shows: E, N, U for such a
// recording, X, Y, Z for a plain one, whatever plot the window shows.
TEST_F(Output, A_Preview_Heading_Names_The_Axes_The_Picture_Shows) {
  struct Case {
    const char* header;
    QStringList captions;
  };
  // The header row is put in front of the same helix data. An empty header means the file starts
  // with numbers, and it must give the same X, Y, Z captions as an explicit "x;y;z".
  const Case cases[] = {{"e;n;u\r\n", {"N от E", "U от E", "U от N", "E от T", "N от T", "U от T"}},
                        {"x;y;z\r\n", Plot_Tags},
                        {"", Plot_Tags}};
  Temp_Folder_Scope temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    Load(Write_File(QStringLiteral("axes.csv"), QByteArray(c.header) + Helix(60)));
    ASSERT_TRUE(platform.messages.empty()) << platform.Message_Texts().join("\n").toStdString();
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      // Set before the new window loads, so that a fresh Full_Form shows plot k. A window kept
      // from the previous round would still show the earlier plot.
      Test_State(Session()).Full_Picture_Index = int16_t(k);
      Full_Form full(form->Full_Links());
      full.Form_Load();
      platform.previews.clear();
      platform.preview_print_to = folder.filePath(QStringLiteral("preview.pdf"));
      // As the window's print command hands the picture over.
      Print_To_Paper(Dialogs().Print, form->Output_Sources_Now(), QString(),
                     Print_Modes::Full_Screen, full.Picture_2d_Full);
      ASSERT_EQ(platform.previews.size(), 1u);
      const QImage picture = platform.previews[0].picture.convertToFormat(QImage::Format_RGB32);
      Canvas heading(-1);
      heading.Set_Back_Color(Rgb(255, 255, 255));
      heading.Set_Fore_Color(Rgb(0, 0, 0));
      heading.Set_Canvas_Font(form->Picture_Print->Canvas_Font());
      heading.Set_Picture_Size(picture.width(), 30);
      heading.Cls();
      heading.Print(QStringLiteral("Расширенный график файла axes.csv: ") + c.captions[k]);
      EXPECT_EQ(picture.copy(0, 0, picture.width(), 30), heading.Picture());
      // The file keeps the tag's name.
      EXPECT_EQ(full.Picture_2d_Full->Tag(), Plot_Tags[k]);
    }
  }
}

TEST_F(Output, A_Preview_Of_A_Missing_Picture_Is_Reported) {
  // Nothing creates this file, so the command must report error 53 and open no preview.
  MPF(folder.filePath(QStringLiteral("absent.bmp")));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.startsWith(
      QStringLiteral("Ошибка функции MPF №53, 'File not found', строка ")));
  EXPECT_TRUE(platform.previews.empty());
}

// ---- The windows' save commands ----

TEST_F(Output, Save_Full_Pictures_Writes_Six_Full_Screen_Files_Without_Showing_A_Window) {
  // A full-screen window the user has open is closed first, so every plot is saved.
  form->Command_full_Click(4);
  form->Command_Save_Full_Pictures_Click();
  // Both session flags must be down again afterwards. Left set, they would make the program
  // believe that a batch save or a full-screen window was still active.
  EXPECT_FALSE(Test_State(Session()).Saving_Full_Pictures);
  EXPECT_FALSE(Test_State(Session()).Full_Form_Open);
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back().text, Full_Saved);
  EXPECT_EQ(platform.messages.size(), 1u) << platform.Message_Texts().join("\n").toStdString();

  Full_Form probe(form->Full_Links());  // the full-screen canvas's size
  // Built after the save, just to learn the canvas size. It is never shown, so it also passes the
  // visibility check on the top-level windows below.
  const QSize full_size = probe.Picture_2d_Full->Picture().size();
  for (int k = 0; k < 6; ++k) {
    const QString path = Picture_Path(Plot_Tags[k], QStringLiteral(" (FULL)"));
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    const QImage saved = Read_Bmp(path);
    EXPECT_EQ(saved.size(), full_size) << k;
    EXPECT_EQ(saved.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu) << k;  // white paper
  }
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<Full_Form*>(window)) {
      EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(Output, The_Full_Screen_And_3D_Save_Buttons_Write_Their_Pictures) {
  // Plot 5 is "Z от T", which is the name expected in the file below. The index has to be set
  // before the window loads.
  Test_State(Session()).Full_Picture_Index = 5;
  Full_Form full(form->Full_Links());
  full.Form_Load();
  form->Open_Form_3D();
  Form_3D* view = The_Form_3D();
  ASSERT_NE(view, nullptr);
  platform.messages.clear();

  full.Command_Save_Picture->click();
  view->Command_Save_Picture->click();
  EXPECT_EQ(platform.Message_Texts(), (QStringList{Saved, Saved}));
  const QString full_path = Picture_Path(QStringLiteral("Z от T"), QStringLiteral(" (FULL)"));
  EXPECT_EQ(Read_Bmp(full_path), Inverted(full.Picture_2d_Full->Picture()));
  const QString view_path = Picture_Path(view->Picture_3D->Tag(), QStringLiteral(" (3D)"));
  // The 3D window can show one of two pictures, and the test accepts either. The expected path is
  // built from the tag it has now.
  EXPECT_TRUE(view->Picture_3D->Tag() == QStringLiteral("Сферические углы") ||
              view->Picture_3D->Tag() == QStringLiteral("Изометрия"));
  EXPECT_EQ(Read_Bmp(view_path), Inverted(view->Picture_3D->Picture()));

  // Again, declined: the message still follows and the files stay as they were.
  const QByteArray old_full = Read_All(full_path);
  platform.messages.clear();
  // The closing notice takes an answer from the queue too, so an Ok stands between the two No
  // answers. Without it the second No would go to the first notice and the 3D question would find
  // the queue empty.
  platform.answers = {Message_Answer::No, Message_Answer::Ok, Message_Answer::No};
  // Red differs from the saved plot, so a file written in spite of the No would no longer match
  // the old bytes.
  full.Picture_2d_Full->Picture().fill(Qt::red);
  full.Command_Save_Picture->click();
  view->Command_Save_Picture->click();
  EXPECT_EQ(platform.Message_Texts(),
            (QStringList{Question(full_path), Saved, Question(view_path), Saved}));
  EXPECT_EQ(Read_All(full_path), old_full);
  form->Close_Form_3D();
}

}  // namespace
