/*
 * Turns the program's arguments into a Command_Line: an action with its file names and options, or
 * an error text. Parse_Native_Command_Line decodes the raw bytes, has Parse_Command_Line interpret
 * them, then looks for arguments that the decoding did not preserve. Parse_Command_Line declares
 * the options, answers help and version, and then tries a report, a picture run and a window start
 * in that order. The report and the picture run return from their own branches, so the checks
 * further down can take it that those modes were not asked for. The files named are not opened
 * here.
 */
#include "runs/Command_Line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <charconv>
#include <cmath>

#include "compute/Colour_Quantity.h"
#include "compute/Flight_Figures.h"
#include "platform/File_System.h"

namespace {
// The largest 32-bit signed integer. A double holds it exactly, so the comparison with the parsed
// period is exact: 2147483647 passes and 2147483648 is refused.
constexpr int Longest_Period = 2147483647;

// Strictly a number with a decimal point: the same line must mean the same in any locale.
std::optional<double> Plain_Number(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  double value = 0;
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  // The number must fill the whole text. 12.5 and 1e3 pass; 12,5 stops at the comma and is
  // refused, and so are an empty text, a leading blank and a leading plus. std::from_chars also
  // reads inf and nan, which is why the value is tested for being finite.
  if (error != std::errc() || end != bytes.data() + bytes.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// With --session a picture run or a report takes its trajectory from the session:
// --save-pictures, --save-full-pictures and --report may then stand without a file, which is
// given to the parser as empty.
QStringList With_Session_Pictures(const QStringList& arguments) {
  // Without a session these options need their file, so the arguments go on untouched and the
  // parser itself reports a missing value.
  if (!arguments.contains(QStringLiteral("--session"))) return arguments;
  QStringList given;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    given << arguments[i];
    // What follows a bare -- is positional, even when it looks like an option, so it is copied
    // without any insertion.
    if (arguments[i] == QStringLiteral("--")) {
      given << arguments.mid(i + 1);
      break;
    }
    const bool picture_run = arguments[i] == QStringLiteral("--save-pictures") ||
                             arguments[i] == QStringLiteral("--save-full-pictures") ||
                             arguments[i] == QStringLiteral("--report");
    // QCommandLineParser takes the next argument as the value whatever it looks like. In
    // "--session s --report --from 5" it would take --from as the report's file, so an empty
    // argument is put after --report. A name that does follow is left in place, and
    // Parse_Command_Line refuses it later with a message of its own.
    if (picture_run && (i + 1 == arguments.size() || arguments[i + 1].startsWith(QLatin1Char('-'))))
      given << QString();
  }
  return given;
}
}  // namespace

// The macro has to be a string literal, since it is joined to the text before it at compile time.
QString Version_Text() { return QStringLiteral("Trajelo " TRAJELO_VERSION); }

// The first argument is the program's name, as QCommandLineParser expects. Checks run from top to
// bottom and the first one that fails decides the error, so moving a check can change which
// message the user sees. A window start sets no action and relies on the one a new Command_Line
// has. Where an option is given more than once, its last value counts.
Command_Line Parse_Command_Line(const QStringList& arguments) {
  // Our own help and version options, so that their descriptions are in the interface's language.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Показать эту справку и выйти."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Показать версию программы и выйти."));
  const QCommandLineOption save_pictures(
      QStringLiteral("save-pictures"),
      QStringLiteral("Сохранить шесть графиков траектории из <файла> рядом с ним в формате "
                     "картинок (--format), как \"Сохранить графики\", и выйти, не открывая окон."),
      QStringLiteral("файл"));
  const QCommandLineOption save_full_pictures(
      QStringLiteral("save-full-pictures"),
      QStringLiteral("Сохранить шесть полноэкранных графиков траектории из <файла> рядом с ним в "
                     "формате картинок (--format), как \"Сохранить полноэкранные графики\", и "
                     "выйти, не открывая окон."),
      QStringLiteral("файл"));
  const QCommandLineOption overwrite(
      QStringLiteral("overwrite"),
      QStringLiteral("Заменять уже существующие картинки (без этого параметра не записывается "
                     "ничего, если хоть одна из них есть)."));
  const QCommandLineOption settings(
      QStringLiteral("settings"),
      QStringLiteral("Взять настройки из файла <путь> вместо Settings.ini; файл не изменяется."),
      QStringLiteral("путь"));

  // Built from the figures themselves, so the names in the help follow a change of the Figure
  // list.
  QStringList figure_names;
  for (int f = 0; f < Figure_Count; ++f) figure_names << Figure_Key(static_cast<Figure>(f));
  const QCommandLineOption report(
      QStringLiteral("report"),
      QStringLiteral("Вывести показатели полета по траектории из <файла>, по одному в строке: "
                     "имя<TAB>значение<TAB>единица[<TAB>время, с], числа с десятичной точкой; "
                     "показатель, который не определен, выводится с пустым значением. Имена: "
                     "%1. Окон не открывает.")
          .arg(figure_names.join(QStringLiteral(", "))),
      QStringLiteral("файл"));
  const QCommandLineOption report_samples(
      QStringLiteral("report-samples"),
      QStringLiteral(
          "Вместе с --report: записать в <файл> значения по отсчетам "
          "t;X;Y;Z;v;a;d;e в региональном формате; существующий файл заменяется только с "
          "--overwrite."),
      QStringLiteral("файл"));
  const QCommandLineOption reference(
      QStringLiteral("reference"),
      QStringLiteral("Вместе с --report: сравнить с эталонной траекторией из <файла>; вместе с "
                     "--save-pictures или --save-full-pictures: нарисовать ее на графиках."),
      QStringLiteral("файл"));
  const QCommandLineOption period(
      QStringLiteral("period"),
      QStringLiteral("Вместе с --report: период измерений в миллисекундах (не меньше 1) вместо "
                     "заданного в настройках."),
      QStringLiteral("мс"));
  const QCommandLineOption from(
      QStringLiteral("from"),
      QStringLiteral(
          "Вместе с --report: вывести вместо показателей всего полета показатели промежутка "
          "от <с> (секунды от первого отсчета траектории, с десятичной точкой; без --to - до "
          "конца полета) в том же виде. Имена: Duration, Delta_X, Delta_Y, Delta_Z, "
          "Straight_Distance, Path_Length, Mean_Speed, затем Min_, Max_ (со временем), Mean_, "
          "RMS_ и SD_ величин X, Y, Z, Speed, Acceleration, Deviation и Path_Deviation (среднее "
          "скорости по отсчетам - Mean_Sample_Speed) и Samples, число отсчетов. С несколькими "
          "файлами - промежуток каждого полета в те же моменты (без --to - до конца каждого "
          "полета), каждая строка с Flight_k<TAB>."),
      QStringLiteral("с"));
  const QCommandLineOption to(
      QStringLiteral("to"),
      QStringLiteral("Вместе с --report: конец промежутка, секунды от первого отсчета "
                     "траектории (без --from - от начала полета)."),
      QStringLiteral("с"));
  const QCommandLineOption events(
      QStringLiteral("events"),
      QStringLiteral(
          "Вместе с --report: добавить показатели каждого отрезка между соседними по времени "
          "событиями из <файла> (строки время;название, время в секундах от первого отсчета в "
          "региональном формате). Каждая строка отрезка k начинается с Segment_k<TAB>; первые "
          "две - From и To: время события, s и его название; дальше - строки промежутка, как "
          "с --from. С несколькими файлами (--report A B ...) промежуток и отрезки - у каждого "
          "полета, по его отсчетам в те же моменты (с его периодом и сдвигом), и каждая строка "
          "начинается с Flight_k<TAB>. Без --report: загрузить события из <файла> в окна "
          "программы или нарисовать их на картинках --save-pictures и --save-full-pictures."),
      QStringLiteral("файл"));
  const QCommandLineOption align(
      QStringLiteral("align"),
      QStringLiteral(
          "Вместе с --report: вывести после показателей каждого полета его сдвиг по времени "
          "относительно эталонной траектории (без --reference - относительно первого файла): "
          "Time_Offset<TAB>секунды<TAB>s (пусто, если сдвиг не найден) и "
          "Time_Offset_Verdict<TAB>Found, Overlap_Too_Short, Repeating или Featureless. С "
          "несколькими файлами (--report A B ...) каждая строка начинается с Flight_k<TAB> "
          "(k - номер файла), а показатели полета - со строки File<TAB>файл."));
  const QCommandLineOption format(
      QStringLiteral("format"),
      QStringLiteral("Формат картинок: bmp, png, svg или pdf (без этого параметра - заданный в "
                     "окне программы, BMP, если он не задан)."),
      QStringLiteral("формат"));
  const QCommandLineOption colour_by(
      QStringLiteral("colour-by"),
      QStringLiteral("Вместе с --save-pictures или --save-full-pictures: цвет пути по величине: "
                     "none (нет), speed (скорость), acceleration (ускорение), deviation "
                     "(отклонение при равном времени) или path-deviation (отклонение от пути); "
                     "для двух отклонений нужен --reference. Без этого параметра - заданный в "
                     "окне программы."),
      QStringLiteral("величина"));
  const QCommandLineOption follow(
      QStringLiteral("follow"),
      QStringLiteral("Загрузить <файл> и следить за ним: дописанные в него строки добавляются к "
                     "графикам, как при включённом \"Следить за файлом\"."),
      QStringLiteral("файл"));

  const QCommandLineOption columns(
      QStringLiteral("columns"),
      QStringLiteral("Столбцы файла с заголовком: время и три координаты (t,x,y,z) или только "
                     "координаты (x,y,z), по именам из заголовка или номерам с 1, через запятую; "
                     "без этого параметра - найденные по заголовку."),
      QStringLiteral("столбцы"));
  const QCommandLineOption skip_bad_lines(
      QStringLiteral("skip-bad-lines"),
      QStringLiteral("Пропускать поврежденные строки файла (сколько их и номера первых "
                     "сообщается один раз), а не останавливать загрузку на первой."));

  const QCommandLineOption session(
      QStringLiteral("session"),
      QStringLiteral("Открыть сеанс из <файла>, сохраненного командой \"Сохранить сеанс\": "
                     "траекторию, полеты, эталон, поля, масштабы, курсор, маркеры и события."),
      QStringLiteral("файл"));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Trajelo строит графики записанной траектории движения объекта."));
  // The help lists the options in the order in which they are added here.
  parser.addOptions(
      {help, version, save_pictures, save_full_pictures, overwrite, settings, format, follow});
  parser.addOptions({report, report_samples, reference, period, colour_by});
  parser.addOptions({from, to, events});
  parser.addOptions({columns, skip_bad_lines});
  parser.addOption(align);
  parser.addOption(session);
  parser.addPositionalArgument(QStringLiteral("файл"),
                               QStringLiteral("Файл траектории, загружаемый при запуске; "
                                              "следующие файлы добавляются как полеты."),
                               QStringLiteral("[файл...]"));

  Command_Line result;
  // Filled before parsing, so that a result carrying an error has the usage text too.
  result.usage = parser.helpText();
  // Marks the shared result as an error and returns a copy. Fields filled before the failure keep
  // their values, so a caller has to look at the action first.
  const auto fail = [&](const QString& error) {
    result.action = Command_Line::Action::Error;
    result.error = error;
    return result;
  };

  // parse only reports success or failure, whereas process would print the message and end the
  // program by itself.
  if (!parser.parse(With_Session_Pictures(arguments))) return fail(parser.errorText());
  // Answered before the combinations are checked, so --help beside options that do not go together
  // still shows the help. An unknown option has already failed in the parsing above.
  if (parser.isSet(help)) {
    result.action = Command_Line::Action::Help;
    return result;
  }
  if (parser.isSet(version)) {
    result.action = Command_Line::Action::Version;
    return result;
  }

  // This option and --columns are read before the modes part, so they are accepted in a report, a
  // picture run and a window start alike.
  result.skip_bad_lines = parser.isSet(skip_bad_lines);
  if (parser.isSet(columns)) {
    const QString choice = parser.values(columns).last();
    const QStringList items = choice.split(QLatin1Char(','));
    bool blank = false;
    // Counting the items is not enough: "x,,z" splits into three, one of them blank. So "t,x,y,z"
    // and "1,2,3" pass, while "1,2" and "x,,z" are refused. Whether the file has such columns
    // cannot be known yet, and the choice is kept as it was typed.
    for (const QString& item : items) blank = blank || item.trimmed().isEmpty();
    if ((items.size() != 3 && items.size() != 4) || blank)
      return fail(QStringLiteral("--columns %1: нужны три или четыре столбца через запятую: "
                                 "t,x,y,z или x,y,z (имена из заголовка или номера с 1).")
                      .arg(choice));
    result.columns = choice;
  }

  const QStringList files = parser.positionalArguments();
  const bool batch = parser.isSet(save_pictures) || parser.isSet(save_full_pictures);
  // Comes before the modes because its limits apply to all of them. By the time a report or a
  // picture run is examined, a session means that there are no positional files, no reference and
  // no events file.
  if (parser.isSet(session)) {
    // A session names its own files: nothing else to open beside it.
    if (parser.isSet(follow) || !files.isEmpty() || parser.isSet(reference) || parser.isSet(events))
      return fail(
          QStringLiteral("--session открывает файлы сеанса и не сочетается с другими "
                         "файлами, --follow, --reference и --events."));
    // An empty name has to be refused, because an empty session field means to later code that no
    // session was given.
    result.session = parser.values(session).last();
    if (result.session.isEmpty()) return fail(QStringLiteral("--session: не указано имя файла."));
    // The report takes the session's trajectory and its period, and its reference is its own.
    if (parser.isSet(report) && !parser.values(report).last().isEmpty())
      return fail(
          QStringLiteral("--session: --report сообщает о траектории сеанса и "
                         "указывается без файла."));
    if (parser.isSet(period) || parser.isSet(align))
      return fail(
          QStringLiteral("--session: период и эталон берутся из сеанса; --period и "
                         "--align с ним не действуют."));
  }
  // The report's own file is the option's value and the rest are positional: "--report A B C"
  // gives A as the report and B and C as flights. The branch always returns, so an option that
  // needs a report and is met further down was given without one.
  if (parser.isSet(report)) {
    if (batch)
      return fail(
          QStringLiteral("--report не сочетается с --save-pictures и "
                         "--save-full-pictures."));
    // Further files are flights reported after the trajectory.
    result.flights = files;
    // --from, --to and --events give each flight's figures at the same times; the per-sample
    // file is one flight's.
    if (!files.isEmpty() && parser.isSet(report_samples))
      return fail(QStringLiteral("--report-samples действует только с одним файлом траектории, а "
                                 "указано несколько: %1 ...")
                      .arg(files.front()));
    result.align = parser.isSet(align);
    // Gives an empty string for an option that is not set, where calling last on its empty list of
    // values would be invalid. An option set to an empty value looks the same, so the checks that
    // must tell the two apart ask isSet as well.
    const auto last = [&](const QCommandLineOption& option) {
      return parser.isSet(option) ? parser.values(option).last() : QString();
    };
    result.report = last(report);
    result.report_samples = last(report_samples);
    // Given, but empty: a script's unset variable, not "no file".
    if (parser.isSet(report_samples) && result.report_samples.isEmpty())
      return fail(QStringLiteral("--report-samples: не указано имя файла."));
    result.reference = last(reference);
    result.settings = last(settings);
    result.overwrite = parser.isSet(overwrite);
    if (parser.isSet(period)) {
      // Strictly a number with a decimal point: the same line must mean the same in any locale.
      const QByteArray text = last(period).toLatin1();
      double ms = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
      // Written as !(ms >= 1) so that nan is refused too, since every comparison with it is false.
      // 0.5 fails here, and inf fails the test for being finite.
      if (error != std::errc() || end != text.data() + text.size() || !(ms >= 1) ||
          !std::isfinite(ms))
        return fail(QStringLiteral("--period %1: нужно число миллисекунд не меньше 1 с "
                                   "десятичной точкой.")
                        .arg(last(period)));
      // The period is a whole number of milliseconds of the settings' Long.
      if (ms > Longest_Period)
        return fail(QStringLiteral("--period %1: нужно не больше %2 миллисекунд.")
                        .arg(last(period))
                        .arg(Longest_Period));
      result.period = ms;
    }
    // Both bounds go through the same check, --from first. The pairs hold pointers, so the options
    // are not copied and the parsed time lands directly in result.
    for (const auto& [option, time] :
         {std::pair{&from, &result.report_from}, std::pair{&to, &result.report_to}}) {
      // A bound that was not given stays empty, which is different from 0.
      if (!parser.isSet(*option)) continue;
      *time = Plain_Number(last(*option));
      // Tests whether there is a number, not whether it is zero: "--from 0" is accepted.
      if (!*time)
        return fail(QStringLiteral("--%1 %2: нужно число секунд от первого отсчета с десятичной "
                                   "точкой.")
                        .arg(option->names().front(), last(*option)));
    }
    // Compared only when both bounds are there. Equal bounds pass: from 5 to 5 is accepted, from 5
    // to 4.9 is not.
    if (result.report_from && result.report_to && *result.report_to < *result.report_from)
      return fail(QStringLiteral("--to %1 раньше --from %2: конец промежутка не может быть "
                                 "раньше его начала.")
                      .arg(last(to), last(from)));
    result.events = last(events);
    // An empty name given on purpose would otherwise look like no events file at all.
    if (parser.isSet(events) && result.events.isEmpty())
      return fail(QStringLiteral("--events: не указано имя файла."));
    if (parser.isSet(colour_by))
      return fail(
          QStringLiteral("--colour-by действует только вместе с --save-pictures или "
                         "--save-full-pictures."));
    // An offset needs something to be measured against. "--report A B" has the first file and
    // "--report A --reference R" has the reference; "--report A" alone has neither. The flights
    // and the reference must both be filled in before this check.
    if (result.align && result.flights.isEmpty() && result.reference.isEmpty())
      return fail(
          QStringLiteral("--align: сдвиг по времени ищется относительно эталонной "
                         "траектории (--reference ФАЙЛ) или первого из нескольких "
                         "файлов, а указан один файл без эталона."));
    result.action = Command_Line::Action::Report;
    return result;
  }
  // The reference is read before the colouring, because the check of the quantity looks at
  // result.reference.
  if (batch) {
    if (parser.isSet(reference)) {
      result.reference = parser.values(reference).last();
      if (result.reference.isEmpty())
        return fail(QStringLiteral("--reference: не указано имя файла."));
    }
    if (parser.isSet(colour_by)) {
      const QString word = parser.values(colour_by).last();
      const std::optional<Colour_Quantity> quantity = Colour_Quantity_Named(word);
      if (!quantity)
        return fail(QStringLiteral("Неизвестная величина для --colour-by: %1 (можно none, speed, "
                                   "acceleration, deviation или path-deviation).")
                        .arg(word));
      // Speed needs nothing but the trajectory itself, while a deviation is measured from a
      // reference: "--colour-by deviation" without one is refused here, before any file is read.
      if (Needs_Reference(*quantity) && result.reference.isEmpty())
        return fail(
            QStringLiteral("--colour-by %1: нужен эталонный график (--reference ФАЙЛ).").arg(word));
      // The word is kept rather than the quantity; Run_Batch hands it to the session by name.
      result.colour_by = word;
    }
  }
  if (parser.isSet(colour_by) && !batch)
    return fail(
        QStringLiteral("--colour-by действует только вместе с --save-pictures или "
                       "--save-full-pictures."));
  // A report has returned by now, so these options have nothing to act on. Only --reference has a
  // second use, in a picture run, where it was taken above.
  if (parser.isSet(report_samples) || (parser.isSet(reference) && !batch) || parser.isSet(period))
    return fail(
        QStringLiteral("--report-samples, --reference и --period действуют только "
                       "вместе с --report (--reference также с --save-pictures или "
                       "--save-full-pictures)."));
  if (parser.isSet(align))
    return fail(QStringLiteral("--align действует только вместе с --report."));
  if (parser.isSet(from) || parser.isSet(to))
    return fail(QStringLiteral("--from и --to действуют только вместе с --report."));
  // Shared by the picture run and the window start, so it stands before the branch that tells them
  // apart.
  if (parser.isSet(events)) {
    // The windows load them once the trajectory is shown; a picture run draws them.
    result.events = parser.values(events).last();
    if (result.events.isEmpty()) return fail(QStringLiteral("--events: не указано имя файла."));
  }
  if (batch) {
    // A picture run opens no window, so there would be nothing to keep up to date with a growing
    // file.
    if (parser.isSet(follow))
      return fail(
          QStringLiteral("--follow открывает окно программы и не действует вместе с "
                         "--save-pictures или --save-full-pictures."));
    if (parser.isSet(format)) {
      // Lower case first, so that PNG is accepted as png. The error quotes the word as the user
      // typed it. Without the option the field stays empty, and Run_Batch then uses the session's
      // format or the settings' one.
      result.format = parser.values(format).last().toLower();
      if (!QStringList{"bmp", "png", "svg", "pdf"}.contains(result.format))
        return fail(QStringLiteral("Неизвестный формат картинок: %1 (можно bmp, png, svg или "
                                   "pdf).")
                        .arg(parser.values(format).last()));
    }
    // Further files are flights drawn beside the trajectory in the same pictures.
    result.flights = files;
    // Given twice, the last one counts: a script may add to a command line it got.
    if (parser.isSet(save_pictures)) result.save_pictures = parser.values(save_pictures).last();
    // Independent of --save-pictures: when both are given, Run_Batch makes a job for each.
    if (parser.isSet(save_full_pictures))
      result.save_full_pictures = parser.values(save_full_pictures).last();
    // Each kind asked for must have an empty value at this point, the one With_Session_Pictures
    // put in. That value is then replaced by the session's name, because Run_Batch takes a kind
    // with an empty field as not asked for. With "--session s --save-pictures", save_pictures goes
    // from empty to s and save_full_pictures stays empty.
    if (!result.session.isEmpty()) {
      // The session's trajectory is drawn: a run marks each kind asked for with the session.
      for (QString* job : {&result.save_pictures, &result.save_full_pictures}) {
        if (!job->isEmpty())
          return fail(
              QStringLiteral("--session: --save-pictures и --save-full-pictures "
                             "рисуют траекторию сеанса и указываются без файла."));
      }
      // Only a mark that is not empty: with a session open, Run_Batch draws the session's
      // trajectory and does not use this name as a file.
      if (parser.isSet(save_pictures)) result.save_pictures = result.session;
      if (parser.isSet(save_full_pictures)) result.save_full_pictures = result.session;
    }
    // Without it, one existing picture is enough for Run_Batch to write none.
    result.overwrite = parser.isSet(overwrite);
    if (parser.isSet(settings)) result.settings = parser.values(settings).last();
    result.action = Command_Line::Action::Batch;
    return result;
  }
  // From here on it is a window start, and what is left to refuse are options that belong to the
  // other modes.
  if (parser.isSet(overwrite) || parser.isSet(settings))
    return fail(
        QStringLiteral("--overwrite и --settings действуют только вместе с "
                       "--save-pictures или --save-full-pictures."));
  if (parser.isSet(format))
    return fail(
        QStringLiteral("--format действует только вместе с --save-pictures или "
                       "--save-full-pictures."));
  if (parser.isSet(follow)) {
    // The followed file is the option's own value, so a positional file beside it would be a
    // second trajectory.
    if (!files.isEmpty())
      return fail(QStringLiteral("Лишний аргумент: %1 (файл указывается после --follow).")
                      .arg(files.front()));
    result.file = parser.values(follow).last();
    result.follow = true;
    return result;
  }
  // Files after the first are flights beside it.
  if (!files.isEmpty()) result.file = files.front();
  // With A, B and C given, A is the file and B and C are the flights. With one file or none,
  // mid(1) gives an empty list.
  result.flights = files.mid(1);
  return result;
}

// Works on the raw bytes because a name that is not valid in the expected encoding changes when
// decoded, and the decoded text alone does not show it. The check comes after the parsing, since
// the action decides where the message goes: into a window that still starts, or into an error
// that ends the run.
Command_Line Parse_Native_Command_Line(const QList<QByteArray>& arguments) {
  QStringList decoded;
  // One decoded text for each argument, in the same order, so that one index serves both lists
  // below.
  for (const QByteArray& argument : arguments) decoded << QFile::decodeName(argument);
  Command_Line result = Parse_Command_Line(decoded);
  // Help and version open no files, so a name that cannot be decoded does no harm to them.
  if (result.action == Command_Line::Action::Help || result.action == Command_Line::Action::Version)
    return result;
  // Starts at 1 to pass over the program's own name.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (File_System::Name_Round_Trips(arguments[i])) continue;
    const QString message = QStringLiteral(
                                "Аргумент «%1» не в кодировке UTF-8: файл с таким именем программа "
                                "открыть не может (переименуйте его).")
                                .arg(decoded[i]);
    if (result.action == Command_Line::Action::Start) {
      // The window starts with nothing loaded, and shows why.
      result.file.clear();
      result.flights.clear();
      result.follow = false;
      result.start_message = message;
    } else {
      // Replaces an error that the parsing may have found, since a damaged name can be what caused
      // it.
      result.action = Command_Line::Action::Error;
      result.error = message;
    }
    // The first such argument is enough; a later one would overwrite the message.
    break;
  }
  return result;
}
