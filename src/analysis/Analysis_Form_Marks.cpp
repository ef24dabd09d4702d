// Markers A and B on the analysis window's time plots: drawn over each plot on the screen only
// (the pictures keep none), and a Shift+Ctrl drag: the marker the press set or moved follows the
// pointer until the left button is released, the figures following it.
#include <cmath>

#include "analysis/Analysis_Form.h"
#include "analysis/Analysis_Plot.h"
#include "desktop/Mark_Drawing.h"
#include "frame/Cursor_Keys.h"
#include "platform/Error_Guard.h"
#include "session/Trajectory_Session.h"

void Analysis_Form::Build_Mark_Drag(int k) {
  Analysis_Plot* plot = Plots[size_t(k)];
  // After the press's own pick (connected before), which set or moved a marker at the sample.
  connect(plot, &Canvas::Mouse_Down, this, [this, k](int button, double x, double) {
    if (dragged_mark_ >= 0) return;  // another button during a drag
    if (button != 1 || !Shift_Ctrl_Held()) return;
    const int64_t sample = Time_Sample_At(k, x);
    if (sample < 0) return;
    const Trajectory_Session& s = *links_.Session;
    if (s.Mark_Sample(Mark::A) == sample + 1)
      dragged_mark_ = 0;
    else if (s.Mark_Sample(Mark::B) == sample + 1)
      dragged_mark_ = 1;
  });
  connect(plot, &Canvas::Mouse_Move, this, [this, k](int buttons, double x, double) {
    if (dragged_mark_ < 0 || !(buttons & 1)) return;
    Guarded(QStringLiteral("Picture_Analysis_MouseMove"), [&] {
      const int64_t sample = Time_Sample_At(k, x);
      if (sample >= 0)
        links_.Session->Set_Mark(dragged_mark_ == 0 ? Mark::A : Mark::B,
                                 static_cast<int32_t>(sample + 1));
    });
  });
  connect(plot, &Canvas::Mouse_Up, this, [this, k](int button, double x, double) {
    if (dragged_mark_ < 0 || button != 1) return;
    const Mark which = dragged_mark_ == 0 ? Mark::A : Mark::B;
    dragged_mark_ = -1;
    Guarded(QStringLiteral("Picture_Analysis_MouseUp"), [&] {
      const int64_t sample = Time_Sample_At(k, x);
      if (sample >= 0) links_.Session->Set_Mark(which, static_cast<int32_t>(sample + 1));
    });
  });
}

void Analysis_Form::Build_Mark_Lines(int k) {
  Plots[size_t(k)]->Add_Overlay(
      [this] {
        const Trajectory_Session& s = *links_.Session;
        return analysis_ && (s.Mark_Sample(Mark::A) != 0 || s.Mark_Sample(Mark::B) != 0);
      },
      [this, k](QImage& frame) { Draw_Marks(k, frame); });
}

void Analysis_Form::Draw_Marks(int k, QImage& frame) const {
  const Analysis_Plot& plot = *Plots[size_t(k)];
  if (!analysis_ || plot.Description().Values.empty()) return;
  const Time_Plot_Axes& axes = plot.Axes();
  // A moment off the time axis has no column: the axes would pin it to an end.
  const auto column = [&](double t) -> std::optional<int> {
    if (!std::isfinite(t) || t < axes.T0 || t > axes.T1) return std::nullopt;
    return axes.Column(t);
  };
  const auto draw = [&](int32_t sample, const QColor& colour, const QString& label) {
    const int64_t index = int64_t(sample) - 1;
    if (sample <= 0 || index < analysis_->First || index > analysis_->Last) return;
    const std::optional<double> time = analysis_->Samples.Time(index - analysis_->First);
    if (!time) return;
    const std::optional<int> own = column(*time);
    if (own) Draw_Time_Mark(frame, *own, colour, label, 0, false);
    // Each overlaid flight's curve is on its own clock, its first drawn sample standing at the
    // trajectory's (as its figures between A and B take it): where that moment lies elsewhere on
    // the axis, a dashed line there, named with the flight's number.
    if (flights_analyses_.size() < 2) return;
    const Flight_Samples& main = flights_analyses_.front().Samples;
    for (size_t f = 1; f < flights_analyses_.size(); ++f) {
      const Flight_Samples& s = flights_analyses_[f].Samples;
      const int64_t n = int64_t(s.Speed.View().size());
      if (n == 0) continue;
      double t = *time + double(s.First) * s.Step_S - double(main.First) * main.Step_S;
      double first = double(s.First) * s.Step_S;
      double last = double(s.First + n - 1) * s.Step_S;
      if (!main.Times.empty() || !s.Times.empty()) {
        // A timed curve runs along its own times: the moment is the same time after each
        // flight's first drawn sample.
        const std::optional<double> main_first = main.Time(0), own_first = s.Time(0);
        const std::optional<double> own_last = s.Time(n - 1);
        if (!main_first || !own_first || !own_last) continue;
        t = *own_first + (*time - *main_first);
        first = *own_first;
        last = *own_last;
      }
      if (t < first - 1e-9 * std::fabs(first) || t > last + 1e-9 * std::fabs(last)) continue;
      const std::optional<int> at = column(t);
      if (!at || at == own) continue;
      Draw_Time_Mark(frame, *at, colour, label + QString::number(f + 1), int(f), true);
    }
  };
  const Trajectory_Session& s = *links_.Session;
  draw(s.Mark_Sample(Mark::A), Mark_A_Colour(), QStringLiteral("A"));
  draw(s.Mark_Sample(Mark::B), Mark_B_Colour(), QStringLiteral("B"));
}
