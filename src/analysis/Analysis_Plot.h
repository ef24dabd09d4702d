#pragma once
// One time plot of the analysis window: a canvas that draws its description again whenever its
// size changes, so the plot always fills it. The shared cursor shows as a vertical line laid over
// the picture on the screen; the picture itself never holds it, so a move of the cursor costs
// two columns' repaint, not a redraw.
#include <optional>

#include "analysis/Time_Plot.h"
#include "desktop/Canvas.h"
#include "platform/Colors.h"

class Analysis_Plot : public Canvas {
  Q_OBJECT
public:
  static constexpr int32_t Cursor_Color = Rgb(255, 0, 0);

  explicit Analysis_Plot(int index, QWidget* parent = nullptr);

  // The values must stay alive until the next description (the window's analysis holds them).
  void Set_Description(const Time_Plot_Description& description);
  const Time_Plot_Description& Description() const { return description_; }
  // Where the last drawing put the time axis.
  const Time_Plot_Axes& Axes() const { return axes_; }

  // The cursor's time in seconds; none: no line. A plot without values or further curves shows
  // none either, its time axis standing for no sample.
  void Set_Cursor_Time(std::optional<double> seconds);
  // The column the line stands in, if it is shown.
  std::optional<int> Cursor_Column() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void Redraw();
  void Update_Column(std::optional<int> column);
  Time_Plot_Description description_;
  Time_Plot_Axes axes_;
  bool drawn_ = false;
  std::optional<double> cursor_time_;
};
