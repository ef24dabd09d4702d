// The 3D window's view as a session opened before it kept it.
#include <QSignalBlocker>
#include <algorithm>

#include "session/Trajectory_Session.h"
#include "session/View_3D_Values.h"
#include "view3d/Form_3D.h"

void Form_3D::Take_Kept_View() {
  // The fields show what was taken through the session's change of its fields.
  if (!Session().Take_Kept_3D_View()) return;
  const View_3D_Values& v = Session().View_3D();
  {
    const QSignalBlocker gv(Option_GV), izo(Option_IZO);
    (v.Isometry ? Option_IZO : Option_GV)->setChecked(true);
  }
  QRadioButton* const axes[3] = {Option_X, Option_Y, Option_Z};
  if (v.Axis_Option >= 1 && v.Axis_Option <= 3) {
    QRadioButton* axis = axes[v.Axis_Option - 1];
    const QSignalBlocker quiet(axis);
    axis->setChecked(true);
  }
  Frame_GV->setVisible(!v.Isometry);
  Frame_IZO->setVisible(v.Isometry);
  Check_Rotate->setText(v.Isometry
                            ? QStringLiteral("Вращать по оси ") +
                                  QLatin1Char("XYZ"[std::clamp<int>(v.Axis_Option, 1, 3) - 1])
                            : QStringLiteral("Вращать по оси G"));
}
