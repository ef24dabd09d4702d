#pragma once
// Where a window's settings frame and the program's state meet the drawing routines and the
// computations: each routine here gathers the values from the window and the state, calls the
// routine that takes them, and puts its results back.

class Canvas;
class Plot_Form;
struct Trajectory_Session;

// Prepares the canvas from the owning window's settings and the state's origins, grid and
// colours; keeps the picture's size, the marked range and the shown sample in the state and sizes
// the canvas's marker.
void Prepare_Picture(Canvas& Picture, Plot_Form& Owner_Form);

// Sets the state's Deviation_Points from the window's shift and period fields and refuses a shift
// that passes the end of the data. False only when the shift was reset to 0.
bool Deviation_Points_Calculation(Plot_Form& window);
