// How the main window reaches the 3D window.
#include <QPointer>

#include "app/Main_Form.h"
#include "view3d/Form_3D.h"

namespace {
// The 3D window while it is loaded; it is built at the first "3D-вид" after each unload.
QPointer<Form_3D> form_3d;
}  // namespace

Form_3D* The_Form_3D() { return form_3d.data(); }

void Main_Form::Open_Form_3D() {
  if (!form_3d) {
    form_3d = new Form_3D(this, Output_Source());
    // A window without a parent can come in front of the main window and go behind it again;
    // it still must not outlive it.
    connect(this, &QObject::destroyed, form_3d, [] { delete form_3d.data(); });
    form_3d->Form_Load();
  }
  form_3d->Open_From_Main_Window();
}

void Main_Form::Close_Form_3D() {
  if (!form_3d) return;
  form_3d->close();
  // Closing would delete it at the next turn of the event loop; a new load right after must find
  // it gone already.
  delete form_3d.data();
}
