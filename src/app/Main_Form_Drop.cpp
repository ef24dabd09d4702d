// A trajectory file dropped on the main window loads as a confirmed choice in "Загрузить файл".
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "app/Dropped_Files.h"
#include "app/Main_Form.h"
#include "platform/Platform.h"

void Main_Form::dragEnterEvent(QDragEnterEvent* event) {
  // Anything naming files is taken, so that a drop we refuse can say why.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Main_Form::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  event->acceptProposedAction();
  // Several files: each a flight beside the trajectory (Main_Form_Flights.cpp).
  if (event->mimeData()->urls().size() > 1) return Drop_Flights(event->mimeData()->urls());
  const Drop_Verdict verdict = Judge_Drop(event->mimeData()->urls());
  if (!verdict.refusal.isEmpty()) {
    Msg_Box(verdict.refusal);
    return;
  }
  // A file that cannot be read whole says so and takes nothing from the trajectory shown.
  Open_Trajectory(verdict.file, Failed_Load::Keeps_Shown);
}
