/*
 * Keeps the settings frame's texts and boxes consistent without needing any window. Limits_Of
 * works out a field's range from the session and, for the colour bounds, from the frame's other
 * texts; Force_Field applies it to one field and Force_Fields to all six in a fixed order. The
 * setters keep paired boxes exclusive, and the lookups at the end map control names to the stored
 * values.
 */
#include "session/Frame_Values.h"

#include <cmath>
#include <functional>

#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "session/Trajectory_Session.h"

QString& Frame_Values::Text(Frame_Field field) {
  // Casting const away is sound here because this overload is called on a frame that is itself not
  // const.
  return const_cast<QString&>(static_cast<const Frame_Values&>(*this).Text(field));
}

const QString& Frame_Values::Text(Frame_Field field) const {
  switch (field) {
    case Frame_Field::Deviation_Time: return Deviation_Time;
    case Frame_Field::Period: return Period;
    case Frame_Field::Thickness: return Thickness;
    case Frame_Field::View_Value: return View_Value;
    case Frame_Field::Color_Begin: return Color_Begin;
    // Leaves the switch for the return below it, so the function has a result on every path.
    case Frame_Field::Color_End: break;
  }
  return Color_End;
}

// Only ticking clears the partner. Unticking leaves it alone, so both grids may be off; writing
// the fields directly bypasses this rule.
void Frame_Values::Set_Full_Axes(int16_t value) {
  Full_Axes = value;
  if (Full_Axes == 1) Fine_Axes = 0;
}

void Frame_Values::Set_Fine_Axes(int16_t value) {
  Fine_Axes = value;
  if (Fine_Axes == 1) Full_Axes = 0;
}

// The two filters exclude each other in the same way, and both may be off.
void Frame_Values::Set_Aproximation_Delete(int16_t value) {
  Aproximation_Delete = value;
  if (Aproximation_Delete == 1 && Aproximation_Average == 1) Aproximation_Average = 0;
}

void Frame_Values::Set_Aproximation_Average(int16_t value) {
  Aproximation_Average = value;
  if (Aproximation_Average == 1 && Aproximation_Delete == 1) Aproximation_Delete = 0;
}

namespace {
// A limit read from another field's text; one that is not a number is Numeric's failure.
std::optional<double> Limit_From(const std::function<double()>& read) {
  // Stays empty when read throws inside Guarded, which is how the caller learns that the text was
  // no number.
  std::optional<double> limit;
  Guarded(QStringLiteral("Numeric"), [&] { limit = read(); });
  return limit;
}
}  // namespace

std::optional<Field_Limits> Limits_Of(Frame_Field field, const Frame_Values& frame,
                                      const Trajectory_Session& session) {
  switch (field) {
    case Frame_Field::Deviation_Time: return Field_Limits{0.0, std::nullopt};
    case Frame_Field::Period: return Field_Limits{1.0, std::nullopt};
    case Frame_Field::Thickness: return Field_Limits{1.0, 10.0};
    case Frame_Field::View_Value:
      // The cursor counts samples from 1: with 5 points shifted away the lowest value allowed is
      // 6.
      return Field_Limits{session.State().Deviation_Points + 1.0, double(session.Cursor_Last())};
    case Frame_Field::Color_Begin:
    case Frame_Field::Color_End: break;
  }
  // A bound of the coloured segment: from the shift (the end a second after it) to the
  // trajectory's duration in whole seconds at the frame's period.
  const double extra = field == Frame_Field::Color_Begin ? 0.0 : 1.0;
  // With a shift of 5 the beginning may go down to 5 and the end down to 6.
  const std::optional<double> low =
      Limit_From([&] { return Text_To_Real(frame.Deviation_Time) + extra; });
  // Returning before the period is read keeps one bad frame from being reported twice.
  if (!low) return std::nullopt;
  // A period of 250 ms and a last index of 90 give 22.5 s, cut to 22.
  const std::optional<double> high = Limit_From(
      [&] { return std::trunc(Text_To_Real(frame.Period) * session.State().Last_Index / 1000.0); });
  if (!high) return std::nullopt;
  return Field_Limits{low, high};
}

bool Force_Field(Frame_Values& frame, Frame_Field field, const Trajectory_Session& session,
                 const char* name) {
  // Stays false when the limits cannot be read or an error is caught, and the text is then left as
  // typed.
  bool result = false;
  Guarded(QString::fromLatin1(name), [&] {
    const std::optional<Field_Limits> limits = Limits_Of(field, frame, session);
    if (!limits) return;
    const Forced_Number forced = Forced_Into_Limits(frame.Text(field), limits->low, limits->high);
    frame.Text(field) = forced.text;
    // Drawing affects only the answer: the forced text has been stored by now either way.
    result = !forced.corrected || session.State().Drawing;
  });
  return result;
}

// The order matters: the colour bounds are measured against the shift and period texts as they
// stand before those two are forced themselves. Each field is guarded separately, so a failure in
// one does not keep the rest from being forced.
void Force_Fields(Frame_Values& frame, const Trajectory_Session& session) {
  Force_Field(frame, Frame_Field::View_Value, session, "Text_View_Value_LostFocus");
  Force_Field(frame, Frame_Field::Color_Begin, session, "Text_Color_Values_Begin_LostFocus");
  Force_Field(frame, Frame_Field::Color_End, session, "Text_Color_Values_End_LostFocus");
  Force_Field(frame, Frame_Field::Thickness, session, "Thickness_Graphics_LostFocus");
  Force_Field(frame, Frame_Field::Period, session, "Text_Period_LostFocus");
  Force_Field(frame, Frame_Field::Deviation_Time, session, "Text_Deviation_Time_LostFocus");
}

// The pointer leads into the given frame, so it is good only while that frame lives. Names must
// match exactly, including case.
const QString* Frame_Text_Named(const Frame_Values& frame, const QString& control) {
  const std::pair<const char*, const QString*> texts[] = {
      {"Text_Deviation_Time", &frame.Deviation_Time},  {"Text_Period", &frame.Period},
      {"Text_Thickness_Graphics", &frame.Thickness},   {"Text_View_Value", &frame.View_Value},
      {"Text_Color_Values_Begin", &frame.Color_Begin}, {"Text_Color_Values_End", &frame.Color_End}};
  for (const auto& [name, text] : texts)
    if (control == QLatin1String(name)) return text;
  return nullptr;
}

// Same lifetime and matching rules as for the texts.
const int16_t* Frame_Box_Named(const Frame_Values& frame, const QString& control) {
  const std::pair<const char*, const int16_t*> boxes[] = {
      {"Check_Full_Axes", &frame.Full_Axes},
      {"Check_Fine_Axes", &frame.Fine_Axes},
      {"Check_Aproximation_Delete", &frame.Aproximation_Delete},
      {"Check_Aproximation_Average", &frame.Aproximation_Average},
      {"Check_Standard_Graph", &frame.Standard_Graph},
      {"Check_Shape_Visible", &frame.Shape_Visible},
      {"Check_Thickness_Graphics_Axes", &frame.Thickness_Axes}};
  for (const auto& [name, value] : boxes)
    if (control == QLatin1String(name)) return value;
  return nullptr;
}

bool Is_Filter_Box_Name(const QString& control) {
  // These names must stay equal to the ones in Frame_Box_Named.
  return control == QLatin1String("Check_Aproximation_Delete") ||
         control == QLatin1String("Check_Aproximation_Average");
}
