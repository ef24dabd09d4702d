// How the main window reaches the full-screen window: there is at most one, built on first use.
#include <QPointer>

#include "session/Trajectory_Session.h"
#include "app/Main_Form.h"
#include "fullview/Full_Form.h"
#include "view3d/Form_3D.h"
#include "platform/Colors.h"
#include "desktop/Maximised.h"

namespace {
QPointer<Full_Form> full_form;

// The window while it is loaded; a closed one waits only for its deletion.
Full_Form* Loaded_Full_Form() {
  return full_form && !full_form->Unloaded() ? full_form.data() : nullptr;
}
}  // namespace

Full_Form* The_Full_Form() { return Loaded_Full_Form(); }

void Main_Form::Open_Full_Form() {
  if (Full_Form* open = Loaded_Full_Form()) {
    if (open->Loaded_Index() == State().Full_Picture_Index) {
      // Shown again: it keeps its scales, pan and fields.
      Show_Maximised(open);
      open->raise();
      open->activateWindow();
      return;
    }
    // Another plot: its scale lists, tag and ranges are that plot's, so the window starts afresh.
    open->close();
  }
  auto* window = new Full_Form(Full_Links());
  window->setAttribute(Qt::WA_DeleteOnClose);
  full_form = window;
  // The new window starts from the frame as shown here, typed texts too.
  Take_Frame();
  window->Form_Load();
  Show_Maximised(window);
  // The arrows pan the picture from the start: the first control in the tab order is a scale list
  // that lies off a small screen.
  window->Picture_2d_Full->setFocus(Qt::OtherFocusReason);
}

Full_Form_Links Main_Form::Full_Links() {
  Full_Form_Links links;
  links.Main_Frame = this;
  for (int k = 0; k < 6; ++k) links.Overview[k] = Picture_2d[k];
  for (int i = 0; i < 13; ++i) links.Combo_Scale[i] = Combo_Scale[i];
  links.Count_Max = Text_Count_Max;
  links.Output = Output_Source();
  return links;
}

void Main_Form::Delete_Other_Windows() {
  delete full_form.data();
  Close_Form_3D();
  Close_Analysis_Form();
}

void Main_Form::Close_Full_Form() {
  if (Full_Form* open = Loaded_Full_Form()) open->close();
}

void Main_Form::Blink_Full_Form_Shape() {
  Full_Form* open = Loaded_Full_Form();
  if (!open) return;
  Marker_Shape* marker = open->Shape;
  marker->setVisible(Value(open->Check_Shape_Visible) != 0 && Session().Trajectory_Shown());
  marker->Set_Fill_Color(marker->Fill_Color() == Rgb(255, 0, 0) ? Rgb(0, 255, 0) : Rgb(255, 0, 0));
}

bool Main_Form::Whiten_Full_Form_Fields() {
  Full_Form* open = Loaded_Full_Form();
  if (!open) return false;
  for (Numeric_Field* field : open->findChildren<Numeric_Field*>())
    field->Set_Back_Color(Rgb(255, 255, 255));
  return true;
}

void Main_Form::Full_Form_Follows(const QString& notice) {
  if (Full_Form* open = Loaded_Full_Form()) open->Follow_Growth(notice);
}

void Main_Form::Redraw_Other_Windows() {
  if (Full_Form* open = Loaded_Full_Form()) open->Refresh_2D_Full(State().Full_Picture_Index);
  if (Form_3D* view = The_Form_3D()) view->Command_Refresh_Click();
}
