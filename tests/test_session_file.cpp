// The session file: every value written and read back unchanged in both number formats, the paths
// found again after the files moved together (or the session alone), a missing file named once,
// and one clear message for a file that is foreign, cut short, damaged or hostile.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/Regional_Numbers.h"
#include "platform/Run_Error.h"
#include "settings/Session_File.h"
#include "support/Fifo_Watchdog.h"
#include "support/Locale_Scope.h"

namespace {

// Session_Values goes out through Write_Session_File or Session_File_Bytes and comes back through
// Read_Session_File or Parse_Session, and the tests compare whole structures. Each fixture has its
// own temporary folder with small data files, because reading looks for the named paths on disk
// and lists those it cannot find in Missing. Values() is the filled session most tests start from.
// The refusal tests alter its serialized bytes, or the values before a save, and expect a
// Run_Error. Texts with a decimal separator depend on the current locale, so a test that compares
// them must write and read with matching separators.
class Session_Files : public ::testing::Test {
protected:
  // The three files must exist before a session is read, or their paths would land in Missing. One
  // name has Cyrillic letters and a space, so path encoding is tested along with the rest.
  void SetUp() override {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/data")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Standards")));
    for (const char* name :
         {"work/data/flight.csv", "work/data/Второй полёт.csv", "Standards/circle.csv"})
      Touch(Path(name));
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // A failed ASSERT leaves this function but not its caller. The destructor of f closes the file,
  // so the bytes are on disk when the call returns.
  static void Touch(const QString& path, const QByteArray& bytes = "0;0;0\n") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Builds the values anew on each call, and Real_To_Text follows the locale of that moment: 40.5
  // becomes "40,5" under Russian. Call it under the same locale as the read it is compared with.
  Session_Values Values() const {
    Session_Values v;
    // The first flight has a colour and a fractional period, the second leaves its colour unset,
    // so a present and an absent optional value both make the round trip.
    v.Flights = {
        {Path("work/data/flight.csv"), QStringLiteral("#ffffff"), "0", Real_To_Text(40.5), true,
         std::nullopt},
        {Path("work/data/Второй полёт.csv"), std::nullopt, "3", "1000", true, std::nullopt}};
    v.Flights[0].Columns = QStringLiteral("1,3,4,2");
    v.Reference = Path("Standards/circle.csv");
    v.Reference_Columns = QStringLiteral("t,x,y,z");
    v.Skip_Bad_Lines = true;
    v.Compare_With = 2;
    // In double arithmetic 0.1 * 3 is 0.30000000000000004, not 0.3. A writer that rounded to fewer
    // digits would fail the exact comparison.
    v.Playback_Speed = 0.1 * 3;
    v.Playback_Backwards = false;
    v.Main_Window = {
        {"Check_Full_Axes", "1"}, {"Text_Period", Real_To_Text(40.5)}, {"Text_View_Value", "1201"}};
    v.Full_Window = {{"Scroll_X", "-40"}, {"Check_Standard_Graph", "0"}};
    v.Window_3D = {{"Text_G_GV", Real_To_Text(30.25)}, {"Option_GV", "1"}};
    v.Scales[0] = Real_To_Text(0.5);
    v.Scales[11] = "100";
    v.Full_Picture = 3;
    v.Offset_X = -40;
    v.Offset_Y = 12;
    v.Angle_G = 30.25;
    v.Angle_V = -0.1 * 3;
    v.Scale_3D = 100;
    v.Mode_3D = "IZO_Y";
    v.Cursor = 1200;
    v.Marker_A = 1000;
    v.Marker_B = 0;
    // The second title contains ";", the character that also ends the time in an event line, so a
    // reader that split at each ";" would lose part of it.
    v.Events = {{12.5, QStringLiteral("Запуск двигателя")}, {0.1 * 3, "a;b"}};
    v.Picture_Format = "PNG";
    return v;
  }
  QTemporaryDir dir;
};

TEST_F(Session_Files, Every_Value_Comes_Back_In_Either_Number_Format) {
  for (const auto language : {QLocale::Russian, QLocale::English}) {
    const Locale_Scope locale(language);
    const QString session = Path("work/session.ini");
    Write_Session_File(session, Values());
    // The separator passed here is that of the locale Values() runs under, so the control texts
    // must come back unchanged.
    const Session_Read read = Read_Session_File(session, Regional_Decimal_Separator());
    EXPECT_TRUE(read.Missing.isEmpty()) << read.Missing.join(' ').toStdString();
    EXPECT_EQ(read.Values, Values());
    // Nothing set but the trajectory: the defaults come back.
    Session_Values bare;
    bare.Flights = {{Path("work/data/flight.csv"), std::nullopt, "0", "1000", true, std::nullopt}};
    Write_Session_File(session, bare);
    EXPECT_EQ(Read_Session_File(session, Regional_Decimal_Separator()).Values, bare);
  }
}

// Control texts are written with the writer's separator and handed back with the one given to
// Parse_Session: "40,5" is stored and "40.5" is returned. Plain numbers such as Angle_V are stored
// with a point even under the Russian locale.
TEST_F(Session_Files, Controls_Numbers_Are_Read_In_The_Readers_Format) {
  const Locale_Scope russian(QLocale::Russian);
  const QByteArray bytes = Session_File_Bytes(Values(), Path("work/session.ini"));
  EXPECT_TRUE(bytes.contains("Text_Period=40,5\n")) << bytes.constData();
  EXPECT_TRUE(bytes.contains("Angle_V=-0.30000000000000004\n"));
  const Session_Values v = Parse_Session(bytes, Path("work/session.ini"), '.').Values;
  EXPECT_EQ(v.Main_Window[1], (Session_Control{"Text_Period", "40.5"}));
  EXPECT_EQ(v.Flights[0].Period, "40.5");
  EXPECT_EQ(v.Scales[0], "0.5");
  EXPECT_EQ(v.Angle_V, -0.1 * 3);
}

// A session stores a relative and an absolute path for a file. After the rename, "data/flight.csv"
// is found from moved/, and "../Standards/circle.csv" still resolves because moved/ lies at the
// same depth as work/ did.
TEST_F(Session_Files, Paths_Follow_The_Files_When_They_Move_Together) {
  Write_Session_File(Path("work/session.ini"), Values());
  // The session and its data move together; the reference stays where it was.
  ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("work"), QStringLiteral("moved")));
  Session_Read moved = Read_Session_File(Path("moved/session.ini"), ',');
  EXPECT_TRUE(moved.Missing.isEmpty()) << moved.Missing.join(' ').toStdString();
  EXPECT_EQ(moved.Values.Flights[0].Path, Path("moved/data/flight.csv"));
  EXPECT_EQ(moved.Values.Flights[1].Path, Path("moved/data/Второй полёт.csv"));
  EXPECT_EQ(moved.Values.Reference, Path("Standards/circle.csv"));
  // The session alone goes elsewhere: the absolute paths find what is still there, and a file
  // gone from both places is named once.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("else/deeper")));
  ASSERT_TRUE(QFile::copy(Path("moved/session.ini"), Path("else/deeper/session.ini")));
  ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("Standards"), QStringLiteral("Gone")));
  // Saved again from its new place, so that the absolute paths in the file name moved/ and no
  // longer work/.
  Write_Session_File(Path("moved/session.ini"), moved.Values);
  Session_Values twice = moved.Values;
  twice.Reference = Path("Gone/none.csv");
  // The added flight and the reference name the same absent file, which is what lets the test
  // check that Missing holds it once.
  twice.Flights.push_back(twice.Flights[0]);
  twice.Flights.back().Path = Path("Gone/none.csv");
  Write_Session_File(Path("moved/session.ini"), twice);
  // QFile::copy does not overwrite an existing file, so the earlier copy has to go first.
  ASSERT_TRUE(QFile::remove(Path("else/deeper/session.ini")));
  ASSERT_TRUE(QFile::copy(Path("moved/session.ini"), Path("else/deeper/session.ini")));
  const Session_Read alone = Read_Session_File(Path("else/deeper/session.ini"), ',');
  // Beside else/deeper/ there is no data/flight.csv, so the relative path fails and the absolute
  // one leads to moved/.
  EXPECT_EQ(alone.Values.Flights[0].Path, Path("moved/data/flight.csv"));
  ASSERT_EQ(alone.Missing.size(), 1);
  // With neither path leading to a file, the relative one is reported: "../Gone/none.csv", written
  // from moved/, becomes else/Gone/none.csv when read from else/deeper/.
  EXPECT_EQ(alone.Missing[0], Path("else/Gone/none.csv"));
  EXPECT_EQ(Missing_Files_Message(alone.Missing),
            QStringLiteral("Не найдены файлы сеанса:\n") + Path("else/Gone/none.csv"));
}

// One refused input: name labels the failure output, bytes is the whole file, and message is a
// UTF-8 fragment the error text must contain.
struct Bad_Session {
  const char* name;
  QByteArray bytes;
  const char* message;
};

TEST_F(Session_Files, Foreign_Damaged_Or_Hostile_Files_Get_One_Clear_Message) {
  const Locale_Scope russian(QLocale::Russian);
  const QByteArray good = Session_File_Bytes(Values(), Path("work/session.ini"));
  // Replaces each occurrence of from in a copy of the good file. If the text is not found, the
  // bytes stay valid, the parse succeeds and the case fails as "read", so a changed file format
  // cannot turn a case into an empty check.
  const auto with = [&](const char* from, const QByteArray& to) {
    QByteArray b = good;
    return b.replace(from, to);
  };
  // Bytes with an embedded zero need an explicit length, or they would end at the zero. Literals
  // such as "\x01" "40" are split because a hexadecimal escape takes in the digits that follow it.
  // Several cases sit just past an accepted value: with two flights Compare_With may be 2, but 3
  // is refused.
  const Bad_Session cases[] = {
      {"settings file", "[Program_Settings]\nInitDir=/x\n", "это не файл сеанса Trajelo"},
      {"empty", "", "это не файл сеанса Trajelo"},
      {"UTF-16", QByteArray("\xFF\xFE[\0T\0", 6), "не текст в UTF-8"},
      {"newer", with("Format=1", "Format=2"), "более новой версии программы (формат 2)"},
      {"no format", with("Format=1", "Format=x"), "повреждён: формат «x»"},
      {"cut short", good.left(good.indexOf("[Events]")), "обрезан"},
      {"cut in the last line", good.left(good.size() - 2), "обрезан"},
      {"absurd flight count", with("Flights=2", "Flights=1000000"), "повреждён: Flights"},
      {"flight missing", with("[Flight_2]", "[Flight_9]"), "нет раздела [Flight_2]"},
      {"event count", with("Count=2", "Count=3"), "нет события 3 из 3"},
      {"absurd event count", with("Count=2", "Count=99999999999"), "Events: Count"},
      {"bad event", with("1=12.5;", "1=12,5;"), "событие 1: время «12,5» не число"},
      {"sample", with("Cursor=1200", "Cursor=-5"), "повреждён: Cursor = -5"},
      {"huge sample", with("Cursor=1200", "Cursor=1e300"), "Cursor"},
      {"angle", with("Angle_G=30.25", "Angle_G=nan"), "Angle_G"},
      {"plot", with("Full_Picture=3", "Full_Picture=6"), "Full_Picture"},
      {"mode", with("Mode_3D=IZO_Y", "Mode_3D=Other"), "Mode_3D"},
      {"colour", with("Color=#ffffff", "Color=white"), "Color"},
      {"control name", with("Option_GV=1", "Option GV=1"), "имя «Option GV»"},
      {"control character",
       with("Scroll_X=-40",
            "Scroll_X=-\x01"
            "40"),
       "Scroll_X"},
      {"a megabyte value", with("Scroll_X=-40", "Scroll_X=" + QByteArray(1 << 20, '4')),
       "Scroll_X"},
      {"no path", with("Path=../Standards/circle.csv", "Path="), "Reference: Path"},
      {"compared flight beyond the flights", with("Compare_With=2", "Compare_With=3"),
       "Compare_With = 3"},
      {"compared flight below", with("Compare_With=2", "Compare_With=-1"), "Compare_With"},
      {"speed not a number", with("Playback_Speed=0.30000000000000004", "Playback_Speed=nan"),
       "Playback_Speed"},
      {"absurd speed", with("Playback_Speed=0.30000000000000004", "Playback_Speed=1e300"),
       "Playback_Speed"},
      {"flag", with("Skip_Bad_Lines=1", "Skip_Bad_Lines=2"), "Skip_Bad_Lines = 2"},
      {"direction", with("Playback_Backwards=0", "Playback_Backwards=yes"), "Playback_Backwards"},
      {"empty columns", with("Columns=1,3,4,2", "Columns="), "Flight_1: Columns"},
      {"columns with a control character",
       with("Columns=t,x,y,z",
            "Columns=t,\x02"
            "x,y,z"),
       "Reference: Columns"},
  };
  for (const Bad_Session& c : cases) {
    try {
      Parse_Session(c.bytes, Path("work/session.ini"), ',');
      // Reached when nothing was thrown. It records the failure and lets the remaining cases run.
      ADD_FAILURE() << c.name << ": read";
    } catch (const Run_Error& e) {
      EXPECT_EQ(e.number(), Error_Number::Type_Mismatch) << c.name;
      EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.message)))
          << c.name << ": " << e.description().toStdString();
    }
  }
}

// Cut anywhere, the file is refused, or (cut only in the last line end) gives every value.
TEST_F(Session_Files, Every_Cut_Is_Refused_Or_Whole) {
  const QByteArray good = Session_File_Bytes(Values(), Path("work/session.ini"));
  // The reference is itself a parse with the same separator and not Values(), so the comparison
  // does not depend on the locale the test runs under.
  const Session_Values whole = Parse_Session(good, Path("work/session.ini"), ',').Values;
  for (qsizetype n = 0; n < good.size(); ++n) {
    try {
      const Session_Values v = Parse_Session(good.left(n), Path("work/session.ini"), ',').Values;
      EXPECT_EQ(v, whole) << n;
      // A cut at n keeps n bytes. Only n equal to size - 1, which drops the final line end and
      // nothing else, may parse; a shorter piece has to throw.
      EXPECT_GE(n, good.size() - 1) << n;
    } catch (const Run_Error&) {
    }
  }
}

TEST_F(Session_Files, Hostile_Paths_Are_One_Message_And_The_Old_File_Stays) {
  // Gives 0 when the read succeeds, so a file accepted by mistake does not match the expected
  // error number.
  const auto error_of = [](const QString& path) {
    try {
      Read_Session_File(path, ',');
    } catch (const Run_Error& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(error_of(Path("none.ini")), Error_Number::File_Not_Found);
  EXPECT_EQ(error_of(Path("work")), Error_Number::Path_File_Access);
  // This device delivers zeros without end, so the reader has to refuse it instead of reading to
  // its end.
  EXPECT_EQ(error_of(QStringLiteral("/dev/zero")), Error_Number::Path_File_Access);
  const QString fifo = Path("fifo");
  ASSERT_TRUE(Make_Fifo(fifo));
  int number = 0;
  // Opening a pipe for reading normally blocks until a writer appears, so the call runs under the
  // watchdog. The number goes out through the captured variable.
  EXPECT_TRUE(Ends_Without_Waiting_On(fifo, [&] { number = error_of(fifo); }));
  EXPECT_EQ(number, Error_Number::Path_File_Access);
  // One byte over the limit is enough to be refused.
  Touch(Path("large.ini"), QByteArray(Session_File_Limit + 1, ' '));
  EXPECT_EQ(error_of(Path("large.ini")), Error_Number::Path_File_Access);

  // A value no line can hold refuses the whole save; the old file stays as it was.
  const QString session = Path("work/session.ini");
  Write_Session_File(session, Values());
  QFile before(session);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray old = before.readAll();
  Session_Values bad = Values();
  // "=" separates a name from its value in the file, so a name containing it could not be read
  // back. The next two cases are a line break inside an event title and a session without flights.
  bad.Main_Window.push_back({"Text=Period", "1"});
  EXPECT_THROW(Write_Session_File(session, bad), Run_Error);
  bad = Values();
  bad.Events.push_back({1, "two\nlines"});
  EXPECT_THROW(Write_Session_File(session, bad), Run_Error);
  bad = Values();
  bad.Flights.clear();
  EXPECT_THROW(Write_Session_File(session, bad), Run_Error);
  // Opens the path anew, so the comparison sees what is there now even if a save had put another
  // file in place of the one before holds open.
  QFile after(session);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), old);
}

TEST_F(Session_Files, Many_Events_Read_In_One_Pass) {
  Session_Values v = Values();
  v.Events.clear();
  // Fills the list right up to Event_Limit, a count that must still be accepted. Most multiples of
  // 0.04 are not exact in binary, so the comparison also needs full precision for the times.
  for (int i = 0; i < Event_Limit; ++i) v.Events.push_back({i * 0.04, QStringLiteral("e")});
  const QByteArray bytes = Session_File_Bytes(v, Path("work/session.ini"));
  EXPECT_EQ(Parse_Session(bytes, Path("work/session.ini"), Regional_Decimal_Separator()).Values, v);
}

}  // namespace

namespace {

// A name starting with ":" is a file in the session's folder, never one of Qt's resources.
TEST_F(Session_Files, A_Colon_Name_Is_A_File_Beside_The_Session) {
  Touch(Path("work/:flight.csv"));
  Session_Values v;
  v.Flights = {{Path("work/:flight.csv"), std::nullopt, "0", "1000", true, std::nullopt}};
  Write_Session_File(Path("work/session.ini"), v);
  // The lambda is called on the spot so that bytes can be const. It uses EXPECT_TRUE because
  // ASSERT_TRUE cannot return from a function that gives a value.
  const QByteArray bytes = [&] {
    QFile f(Path("work/session.ini"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }();
  // The leading line end keeps the search from matching inside the "Absolute_Path=" line.
  EXPECT_TRUE(bytes.contains("\nPath=:flight.csv\n")) << bytes.constData();
  // Renaming the absolute key takes away the second way to the file, so the relative ":flight.csv"
  // alone has to find it.
  const Session_Read read = Parse_Session(QByteArray(bytes).replace("Absolute_Path=", "Old="),
                                          Path("work/session.ini"), ',');
  EXPECT_TRUE(read.Missing.isEmpty());
  EXPECT_EQ(read.Values.Flights[0].Path, Path("work/:flight.csv"));
}

// A session written by hand with only the flights' paths: their clocks take the fields' designed
// values (a shift of 0 s, a period of 1000 ms), never an empty text a load cannot read; a clock
// written empty stays as written.
TEST_F(Session_Files, A_Flight_Written_Without_Its_Clock_Takes_The_Designed_One) {
  Touch(Path("work/one.csv"));
  Touch(Path("work/two.csv"));
  const QByteArray bytes =
      "[Trajelo_Session]\nFormat=1\nDecimal=,\nFlights=2\n[Flight_1]\nPath=one.csv\n"
      "[Flight_2]\nPath=two.csv\nShift=\nPeriod=80\n[Events]\nCount=0\n[Session_End]\n"
      "Complete=1\n";
  // The first flight lacks both clock keys and gets the defaults; the second has an empty Shift,
  // which must stay empty, so absent and empty are told apart.
  const Session_Read read = Parse_Session(bytes, Path("work/session.ini"), ',');
  ASSERT_EQ(read.Values.Flights.size(), 2u);
  EXPECT_EQ(read.Values.Flights[0].Shift, QStringLiteral("0"));
  EXPECT_EQ(read.Values.Flights[0].Period, QStringLiteral("1000"));
  EXPECT_EQ(read.Values.Flights[1].Shift, QString());
  EXPECT_EQ(read.Values.Flights[1].Period, QStringLiteral("80"));
}

}  // namespace

namespace {

// The example file of a manual page's section on sessions, as the page shows it.
QByteArray Manual_Example(const QString& page, const QByteArray& section) {
  QFile file(page);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = file.readAll();
  // If the section heading is absent, the inner search gives -1, which Qt counts from the end of
  // the text. No ".nf" line fits there, so from is negative too and the result is empty.
  const qsizetype from = text.indexOf(".nf\n", text.indexOf(".SH " + section + "\n"));
  const qsizetype to = text.indexOf("\n.fi\n", from);
  if (from < 0 || to < 0) return {};
  // Skips the four bytes of ".nf\n" and keeps the line end before ".fi". With from = 100 and to =
  // 150 it takes 47 bytes, 104 to 150.
  return text.mid(from + 4, to - from - 3);
}

}  // namespace

// Both manual pages show one example, and it is a session file this reader takes whole, with the
// windows' views, the places and the ways of reading and playing.
TEST(Session_Manual, The_Example_Of_Both_Pages_Reads_With_Every_Kind_Of_Key) {
  const QByteArray english =
      Manual_Example(QStringLiteral(TRAJELO_PACKAGING "/trajelo.1"), "SESSIONS");
  const QByteArray russian =
      Manual_Example(QStringLiteral(TRAJELO_PACKAGING "/ru/trajelo.1"), "СЕАНСЫ");
  // Comes before the comparison because two pages that could not be read would both be empty and
  // so equal.
  ASSERT_FALSE(english.isEmpty());
  EXPECT_EQ(russian, english);
  // The files named in the example need not exist, since the test looks at Values and ignores
  // Missing.
  const Session_Values v =
      Parse_Session(english, QStringLiteral("/home/user/tests/day.session"), ',').Values;
  EXPECT_EQ(v.Flights.size(), 2u);
  EXPECT_EQ(v.Flights[0].Columns, QStringLiteral("time,x,y,z"));
  EXPECT_EQ(v.Skip_Bad_Lines, true);
  EXPECT_EQ(v.Compare_With, 0);
  EXPECT_EQ(v.Playback_Speed, 2.0);
  EXPECT_EQ(v.Playback_Backwards, false);
  const auto has = [](const std::vector<Session_Control>& controls, const char* name) {
    return std::any_of(controls.begin(), controls.end(),
                       [name](const Session_Control& c) { return c.Name == QLatin1String(name); });
  };
  for (const char* key :
       {"Shown", "Combo_Scale1", "Combo_Scale2", "Scroll_X", "Scroll_Y", "Window_Place"})
    EXPECT_TRUE(has(v.Full_Window, key)) << key;
  for (const char* key : {"Shown", "Option_IZO", "Text_G_GV", "Text_V_GV", "Text_Scale",
                          "Text_Deviation_Left", "Angle_X", "Window_Place"})
    EXPECT_TRUE(has(v.Window_3D, key)) << key;
  EXPECT_TRUE(has(v.Main_Window, "Window_Place"));
}
