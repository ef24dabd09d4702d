#pragma once
// A window's place on the desktop as a session keeps it, and putting a window back there: on the
// screen it was on when that screen is still there, otherwise on the one it overlaps most or on
// the first, never larger than that screen's free area and never off every screen.
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

#include "platform/Window_Place.h"

// The screens' free areas (the test's one screen while Available_Geometry_Override is set).
std::vector<QRect> Screen_Areas(const QWidget* window);
// The frame of place as it fits on one of the areas; the place itself when there are none.
// frame: what the window system's frame adds to the inside's size (the place holds the frame's
// corner and the inside's size), so that the whole frame, title bar too, stays on the area.
QRect Fitted_Place(const Window_Place& place, const std::vector<QRect>& areas,
                   QSize frame = QSize(0, 0));
// Where a shown window is (its frame when not maximised); none for a hidden one.
std::optional<Window_Place> Place_Of(const QWidget* window);
// Puts window at place, fitted to the screens; a maximised place maximises it there.
void Put_In_Place(QWidget* window, const Window_Place& place);
