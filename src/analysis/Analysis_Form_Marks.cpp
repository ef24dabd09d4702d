// A Shift+Ctrl drag on the analysis window's time plots: the marker the press set or moved
// follows the pointer until the left button is released, the figures following it.
#include <QGuiApplication>

#include "analysis/Analysis_Form.h"
#include "analysis/Analysis_Plot.h"
#include "platform/Error_Guard.h"
#include "session/Trajectory_Session.h"

namespace {
bool Shift_Ctrl_Held() {
  const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
  return (held & Qt::ControlModifier) && (held & Qt::ShiftModifier);
}
}  // namespace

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
