/*
 * Builds the settings frame's controls at the places a layout gives, and holds two helpers for
 * windows with such a frame. Build_Settings_Controls makes each control through a small local
 * builder and keeps it in the window's own pointer, with the frame as its Qt parent and owner. The
 * handlers are connected separately and need these pointers set, so the controls must be built
 * first.
 */
#include "frame/Plot_Form.h"

#include "desktop/Twips.h"
#include "platform/Colors.h"
#include "platform/Run_Error.h"

void Set_Value(QCheckBox* box, int value) {
  // A check box takes only 0 and 1 (the grey state is not used).
  if (value != 0 && value != 1) Raise(380, QStringLiteral("Invalid property value"));
  // Qt signals only a real change, so setting the value a box already has runs no handler. The
  // paired boxes rely on this.
  box->setChecked(value == 1);
}

void Disconnect_Children(QWidget* window) {
  // findChildren also goes down into nested frames. Only connections that end at the window are
  // cut, which includes lambdas connected with the window as their context.
  for (QObject* child : window->findChildren<QObject*>()) child->disconnect(window);
}

void Plot_Form::Build_Settings_Controls(QWidget* frame, const Settings_Frame_Layout& layout) {
  using At = Settings_Frame_Layout::At;
  const auto check = [frame](const char* name, const QString& caption, At at) {
    auto* box = new QCheckBox(caption, frame);
    box->setObjectName(QString::fromLatin1(name));
    Place(box, at.left, at.top, at.width, 255);
    return box;
  };
  // By default Qt's Tab key follows the order of creation, so moving these calls changes where the
  // focus goes next.
  Check_Full_Axes = check("Check_Full_Axes", QStringLiteral("Полная сетка"), layout.full_axes);
  Check_Fine_Axes = check("Check_Fine_Axes", QStringLiteral("Редкая сетка"), layout.fine_axes);
  Check_Aproximation_Delete =
      check("Check_Aproximation_Delete", QStringLiteral("Исключающая аппроксимация"),
            layout.aproximation_delete);
  Check_Aproximation_Average =
      check("Check_Aproximation_Average", QStringLiteral("Усредняющая аппроксимация"),
            layout.aproximation_average);
  Check_Standard_Graph = check(
      "Check_Standard_Graph", QStringLiteral("Отображать эталонный график"), layout.standard_graph);
  Check_Shape_Visible = check("Check_Shape_Visible", QStringLiteral("Подсвечивать текущий отсчет"),
                              layout.shape_visible);
  Check_Thickness_Graphics_Axes =
      check("Check_Thickness_Graphics_Axes", QStringLiteral("График и оси одинаковой толщины"),
            layout.thickness_axes);

  const auto label = [frame](const QString& caption, At at) {
    auto* l = new QLabel(caption, frame);
    Place(l, at.left, at.top, at.width, 255);
    return l;
  };
  const auto field = [frame](const char* name, At at) {
    auto* f = new Numeric_Field(QString(), frame);
    f->setObjectName(QString::fromLatin1(name));
    Place(f, at.left, at.top, at.width, 288);
    return f;
  };
  Label_Deviation_Time = label(QStringLiteral("Временной сдвиг, с"), layout.label_deviation_time);
  Text_Deviation_Time = field("Text_Deviation_Time", layout.deviation_time);
  Label_Period = label(QStringLiteral("Период измерений, мс"), layout.label_period);
  Text_Period = field("Text_Period", layout.period);
  Label_Thickness_Graphics = label(QStringLiteral("Толщина графика"), layout.label_thickness);
  Text_Thickness_Graphics = field("Text_Thickness_Graphics", layout.thickness);
  Label_View_Value = label(QStringLiteral("Показать отсчет"), layout.label_view_value);
  Text_View_Value = field("Text_View_Value", layout.view_value);
  // The one caption taken from the layout, so each window can word it its own way.
  Label_Color_Values = label(layout.color_values_caption, layout.label_color_values);
  Text_Color_Values_Begin = field("Text_Color_Values_Begin", layout.color_values_begin);
  Text_Color_Values_End = field("Text_Color_Values_End", layout.color_values_end);

  // Read-only boxes, grey (the menu colour) until the first colour tick whitens them.
  const auto read_only = [&](const char* name, At at) {
    // Made like the other fields, but Connect_Field_Handlers leaves these three out, so no limits
    // are applied to them.
    Numeric_Field* f = field(name, at);
    f->setReadOnly(true);
    f->setEnabled(false);
    f->Set_Back_Color(Menu_Color);
    return f;
  };
  Text_X = read_only("Text_X", layout.text_x);
  Text_Y = read_only("Text_Y", layout.text_y);
  Text_Z = read_only("Text_Z", layout.text_z);
}
