// The colouring of the path by a quantity of the flight's analysis, and the trail's samples.
#include <cmath>

#include "compute/Colour_Quantity.h"
#include "platform/Error_Guard.h"
#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/Regional_Numbers.h"
#include "plot2d/Segment_Colouring.h"
#include "session/Session_Drawing.h"
#include "settings/INI_Functions.h"

namespace {
const QString Graph_Section = QStringLiteral("Graph_Settings");
const QString Colour_Key = QStringLiteral("Colour_By");
const QString Trail_Key = QStringLiteral("Trail_Seconds");
}  // namespace

// What the colouring was made for: made again once any of it differs.
struct Trajectory_Session::Colouring_State {
  Colour_Quantity quantity = Colour_Quantity::None;
  const double* data = nullptr;
  const double* reference = nullptr;
  int64_t last = -1, reference_last = -1, first = 0;
  double period = 0;
  bool reference_loaded = false;
  std::optional<Segment_Colouring> colouring;

  bool Same_Samples(const Trajectory_Session& s) const {
    return data == s.Data_X.data() && last == s.Last_Index && first == s.Deviation_Points &&
           reference_loaded == s.Reference_Loaded &&
           (!reference_loaded ||
            (reference == s.Standard_X.data() && reference_last == s.Standard_Last_Index));
  }
};

void Trajectory_Session::Choose_Colour_By(Colour_Quantity quantity) {
  Colour_By = quantity;
  colouring_.reset();
  if (!Settings_File.isEmpty())
    Write_Ini(Settings_File, Graph_Section, Colour_Key, Colour_Quantity_Word(quantity));
}

void Trajectory_Session::Choose_Trail_Seconds(double seconds) {
  Trail_Seconds = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  if (!Settings_File.isEmpty())
    Write_Ini(Settings_File, Graph_Section, Trail_Key, Real_To_Text(Trail_Seconds));
}

bool Trajectory_Session::Use_Colour_By_Named(const QString& word) {
  const std::optional<Colour_Quantity> quantity = Colour_Quantity_Named(word);
  if (quantity) {
    Colour_By = *quantity;
    colouring_.reset();
  }
  return quantity.has_value();
}

void Trajectory_Session::Read_Colouring_Settings() {
  Colour_By = Colour_Quantity::None;
  Trail_Seconds = 0;
  colouring_.reset();
  // A file that cannot be read was reported by the reading of the other settings.
  if (!Settings_Readable()) return;
  const QStringList values = Read_Ini_Values(Settings_File, Graph_Section, {Colour_Key, Trail_Key});
  const QString word = values.value(0), trail = values.value(1);
  if (!word.isEmpty()) {
    if (const std::optional<Colour_Quantity> quantity = Colour_Quantity_Named(word))
      Colour_By = *quantity;
    else
      Msg_Box(QStringLiteral("Цвет по \"") + word +
              QStringLiteral("\" в файле настроек неизвестен; путь рисуется одним цветом."));
  }
  if (const std::optional<double> seconds = Text_To_Real_Opt(trail))
    if (std::isfinite(*seconds) && *seconds > 0) Trail_Seconds = *seconds;
}

void Trajectory_Session::Update_Colouring(double period_ms) {
  if (Colour_By == Colour_Quantity::None || Data_X.empty() || Last_Index < 0) {
    colouring_.reset();
    return;
  }
  if (colouring_ && colouring_->quantity == Colour_By && colouring_->period == period_ms &&
      colouring_->Same_Samples(*this))
    return;
  auto state = std::make_shared<Colouring_State>();
  state->quantity = Colour_By;
  state->data = Data_X.data();
  state->reference = Standard_X.data();
  state->last = Last_Index;
  state->reference_last = Standard_Last_Index;
  state->first = Deviation_Points;
  state->period = period_ms;
  state->reference_loaded = Reference_Loaded;
  const bool with_reference = Reference_Loaded && !Standard_X.empty();
  if (Needs_Reference(Colour_By) && !with_reference) {
    // The box set without a reference yet: one is being chosen, and its load draws again.
    if (Standard_Checked == 1) {
      colouring_.reset();
      return;
    }
    // Kept although nothing could be made, so that the missing reference is said once.
    colouring_ = state;
    Msg_Box(
        QStringLiteral("Для цвета по \"") + Colour_Quantity_Caption(Colour_By) +
        QStringLiteral("\" нужен эталонный график: загрузите его; путь рисуется одним цветом."));
    return;
  }
  colouring_ = state;
  Guarded(QStringLiteral("Analyse_Flight"), [&] {
    Flight_Input input = Analysis_Input(period_ms, with_reference);
    input.Keep_Samples = true;
    // The path's deviation costs more than the rest together: only when it colours.
    input.Path_Deviation = Colour_By == Colour_Quantity::Path_Deviation;
    const Flight_Analysis analysis = Analyse_Flight(input);
    state->colouring = Colouring_For(analysis.Samples, Colour_By, Usable_Processors());
  });
}

const Segment_Colouring* Trajectory_Session::Colouring_Now() const {
  // Never one made for other samples: a load or a new shift since draws in one colour until
  // the next drawing makes it again.
  if (!colouring_ || !colouring_->colouring || colouring_->quantity != Colour_By ||
      !colouring_->Same_Samples(*this))
    return nullptr;
  return &*colouring_->colouring;
}

Trail_Span Trajectory_Session::Trail_Now(double period_ms) const {
  if (!(Trail_Seconds > 0) || Data_X.empty() || Last_Index < 0) return {};
  return Trail_Samples({View_Index, Deviation_Points, Last_Index, period_ms, Trail_Seconds});
}
