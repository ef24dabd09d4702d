#pragma once
// One time plot of the analysis window: a canvas that draws its description again whenever its
// size changes, so the plot always fills it.
#include "analysis/Time_Plot.h"
#include "desktop/Canvas.h"

class Analysis_Plot : public Canvas {
  Q_OBJECT
public:
  explicit Analysis_Plot(int index, QWidget* parent = nullptr);

  // The values must stay alive until the next description (the window's analysis holds them).
  void Set_Description(const Time_Plot_Description& description);
  const Time_Plot_Description& Description() const { return description_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Redraw();
  Time_Plot_Description description_;
};
