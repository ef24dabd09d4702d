// How the main window reaches the analysis window: there is at most one, built at the first
// "Анализ" after each close.
#include <QPointer>

#include "analysis/Analysis_Form.h"
#include "app/Main_Form.h"
#include "dialogs/CommonDialog.h"
#include "dialogs/Program_Dialogs.h"
#include "frame/Cursor_Keys.h"
#include "platform/Error_Guard.h"
#include "session/Trajectory_Session.h"

namespace {
QPointer<Analysis_Form> analysis_form;
}  // namespace

Analysis_Form* Main_Form::Analysis_Window() const { return analysis_form.data(); }

void Main_Form::Command_Analysis_Click() {
  Guarded(QStringLiteral("Command_Analysis_Click"), [&] {
    if (analysis_form) {
      // Brought up to date with what the main window shows now.
      analysis_form->Command_Recompute_Click();
      analysis_form->show();
      analysis_form->raise();
      analysis_form->activateWindow();
      return;
    }
    Analysis_Links links;
    links.Session = &Session();
    links.Choice = [this] {
      Analysis_Choice choice;
      choice.Trajectory = Dialogs().Open.FileName();
      choice.Period_Text = Text_Period->text();
      choice.Reference = Value(Check_Standard_Graph) == 1 && State().Reference_Loaded;
      return choice;
    };
    auto* window = new Analysis_Form(std::move(links));
    // It shows the cursor: Space, F7 and F8 play and step there as in the plot windows.
    Cursor_Keys::Serve(window);
    // A window without a parent can come in front of the main window and go behind it again;
    // it still must not outlive the session it reads.
    connect(this, &QObject::destroyed, window, [window] { delete window; });
    analysis_form = window;
    // Cancelled or failed: no empty window is left behind.
    if (!window->Command_Recompute_Click()) {
      delete window;
      return;
    }
    window->show();
    window->raise();
    window->activateWindow();
  });
}

void Main_Form::Follow_Analysis() {
  if (analysis_form) analysis_form->Command_Recompute_Click();
}

void Main_Form::Close_Analysis_Form() {
  if (!analysis_form) return;
  analysis_form->close();
  // Closing deletes it at the next turn of the event loop; a new load right after must find it
  // gone already.
  delete analysis_form.data();
}
