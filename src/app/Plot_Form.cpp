#include "app/Plot_Form.h"

#include "platform/Run_Error.h"

void Set_Value(QCheckBox* box, int value) {
  // A check box takes only 0 and 1 (the grey state is not used).
  if (value != 0 && value != 1) Raise(380, QStringLiteral("Invalid property value"));
  box->setChecked(value == 1);
}

void Disconnect_Children(QWidget* window) {
  for (QObject* child : window->findChildren<QObject*>()) child->disconnect(window);
}
