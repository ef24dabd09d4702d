#pragma once
// The session's state by hand, for fixtures that set one up where no operation does (a series
// of samples, scales and origins, a frame) and for checks of what an operation left there.
#include "session/Trajectory_Session.h"

struct Session_Test_Access {
  static Session_State& State(Trajectory_Session& session) { return session; }
  static const Session_State& State(const Trajectory_Session& session) { return session; }
};

inline Session_State& Test_State(Trajectory_Session& session) {
  return Session_Test_Access::State(session);
}
inline const Session_State& Test_State(const Trajectory_Session& session) {
  return Session_Test_Access::State(session);
}
