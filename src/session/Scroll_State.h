#pragma once
// A scroll bar as plain values, with what a change of its value sets going.
struct Scroll_State {
  int minimum = 0, maximum = 32766, value = 16383;
  // Both true when the value changed.
  bool Set_Maximum(int new_maximum);
  bool Set_Value(int new_value);
};
