/*
 * Holds the program-wide state and lends out its three dialogs, each created on first use. A reset
 * destroys them, so no reference to a dialog may outlive it.
 */
#include "state/Public_Variables.h"

#include "dialogs/CommonDialog.h"

Public_Variables Vars;

// Defaulted here, where CommonDialog can be complete for the unique_ptr members.
Public_Variables::Public_Variables() = default;
Public_Variables::~Public_Variables() = default;
Public_Variables::Public_Variables(Public_Variables&&) noexcept = default;
Public_Variables& Public_Variables::operator=(Public_Variables&&) noexcept = default;

void Reset_Public_Variables() { Vars = Public_Variables(); }

namespace {
CommonDialog& Ensure(std::unique_ptr<CommonDialog>& slot) {
  if (!slot) slot = std::make_unique<CommonDialog>();
  return *slot;
}
}  // namespace

CommonDialog& Open_Dialog() { return Ensure(Vars.Open_Dialog); }
CommonDialog& Standard_Dialog() { return Ensure(Vars.Standard_Dialog); }
CommonDialog& Print_Dialog() { return Ensure(Vars.Print_Dialog); }
