#pragma once
// The runs whose pictures the windows and the session must make alike: a trajectory and the
// settings frame it is drawn with.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <vector>

struct Picture_Case {
  const char* name;
  const char* trajectory;      // a path under the source tree
  const char* graph_settings;  // the [Graph_Settings] lines
};

inline const std::vector<Picture_Case>& Picture_Cases() {
  static const std::vector<Picture_Case> cases = {
      {"designed", TRAJELO_EXAMPLES "/helix.csv", ""},
      {"full_grid_thick", TRAJELO_EXAMPLES "/helix.csv",
       "Check_Full_Axes=1\nCheck_Fine_Axes=0\nCheck_Thickness_Graphics_Axes=1\n"
       "Text_Period=250\nText_Thickness_Graphics=3\nText_View_Value=5\n"
       "Text_Color_Values_Begin=1\nText_Color_Values_End=4\n"},
      {"shift_deleting_filter", TRAJELO_RESOURCES "/Standards/helix_reference.csv",
       "Check_Fine_Axes=0\nCheck_Aproximation_Delete=1\nText_Period=40\n"
       "Text_Thickness_Graphics=2\nText_View_Value=100\nText_Color_Values_Begin=2\n"
       "Text_Color_Values_End=30\nText_Deviation_Time=1\n"},
      // Both grid boxes set in the file: applied in the file's order, the later one wins.
      {"both_grids", TRAJELO_EXAMPLES "/helix.csv",
       "Check_Full_Axes=1\nCheck_Fine_Axes=1\nText_View_Value=50\n"},
      {"averaging_filter", TRAJELO_EXAMPLES "/helix.csv",
       "Check_Aproximation_Average=1\nText_Period=10\nText_Thickness_Graphics=5\n"
       "Text_View_Value=7\nText_Color_Values_End=1\n"},
  };
  return cases;
}

// Writes the case's trajectory and settings file into folder; returns the trajectory's path.
inline QString Lay_Out_Case(const Picture_Case& c, const QDir& folder, QString& settings_path) {
  folder.mkpath(QStringLiteral("."));
  const QString trajectory = folder.filePath(QStringLiteral("run.csv"));
  QFile::remove(trajectory);
  QFile::copy(QString::fromUtf8(c.trajectory), trajectory);
  settings_path = folder.filePath(QStringLiteral("Settings.ini"));
  QFile settings(settings_path);
  if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
    settings.write(QByteArray("[Graph_Settings]\n") + c.graph_settings);
  return trajectory;
}
