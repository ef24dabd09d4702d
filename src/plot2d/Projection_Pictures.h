#pragma once
// The two projections of the 3D view drawn on a canvas from a description: the picture's whole
// drawing after it was cleared and its filter caption printed. Nothing here reads a window or the
// program's state.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Raster.h"
#include "platform/Series.h"
#include "plot2d/Public_Functions.h"
#include "plot2d/PX3D.h"
#include "plot2d/Sample_Times.h"

class Segment_Colouring;

struct Projection_Description {
  int32_t Last_Index = 0, Standard_Last_Index = 0, Deviation_Points = 0;
  bool Standard = false;  // the reference is shown
  int16_t Aproximation_Coefficient = 1;
  double Scale = 0;  // data units to pixels
  int32_t Shift_Left = 0, Shift_Top = 0;
  Limits_Record Limits;
  int32_t Color_Graph = 0, Color_Standard = 0, Color_X = 0, Color_Y = 0, Color_Z = 0;
  Liner_Frame Liner;  // the picture's size, and what an overflow there does
  // Set: the trajectory's segments take their colours from it instead of Color_Graph, and the
  // picture gets the colour bar (it must outlive the drawing); null draws it as it always was.
  const Segment_Colouring* Colouring = nullptr;
  // Threads the drawing may use: 0 as many as help; 1 one segment after another on the calling
  // thread, through the segment routine.
  int Threads = 0;
  // Set (a recording with a time column): no segment is drawn across a gap of the trajectory's
  // or the reference's times.
  std::optional<Sample_Times> Flight_Times, Reference_Times;
  // The trajectory's own segments are left out; its axes and the reference are drawn as always.
  bool Trajectory_Hidden = false;
};

struct Projection_Series {
  const Series& X;
  const Series& Y;
  const Series& Z;
  const Series& Standard_X;
  const Series& Standard_Y;
  const Series& Standard_Z;
};

// The projection tables the drawing fills and keeps (a drag reads them afterwards).
struct Projection_Tables {
  std::vector<Offset>& Projected;
  std::vector<Offset>& Projected_Standard;
  std::array<Offset, 6>& Axis_Ends;
  // Set: layers kept from one drawing to the next, so that a rotation does not allocate them at
  // every frame.
  std::vector<std::unique_ptr<Raster_Layer>>* Layers = nullptr;
  // Set: each further flight's own table kept (in the flights' order, empty for one not drawn),
  // so that a click can find its samples.
  std::vector<std::vector<Offset>>* Flights_Projected = nullptr;
};

// Spherical angles G and V, in radians. False when the segment routine failed (it has reported
// it); an overflow is a run-time error for the caller.
bool Draw_GV_Picture(Raster& picture, const Projection_Description& d, const Projection_Series& s,
                     Projection_Tables t, double G, double V);
// Isometry: Nos picks the axes' arrangement; angles in radians.
bool Draw_IZO_Picture(Raster& picture, const Projection_Description& d, const Projection_Series& s,
                      Projection_Tables t, int16_t Nos, double Ang_X, double Ang_Y, double Ang_Z);

// A further flight over a projection already drawn: its path alone (no axes, no labels, no
// reference), projected into t.Projected as the trajectory's is, in d.Color_Graph. False when the
// segment routine failed.
bool Draw_GV_Flight(Raster& picture, const Projection_Description& d, const Series& x,
                    const Series& y, const Series& z, Projection_Tables t, double G, double V);
bool Draw_IZO_Flight(Raster& picture, const Projection_Description& d, const Series& x,
                     const Series& y, const Series& z, Projection_Tables t, int16_t Nos,
                     double Ang_X, double Ang_Y, double Ang_Z);
