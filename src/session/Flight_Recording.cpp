/*
 * Moves the samples and gaps out of the loaded recording, so the caller must not read them there
 * afterwards, and shifts geographic flights to the trajectory's origin.
 */
#include "session/Flight_Recording.h"

Flight_Series Flight_Series_Of(Loaded_Recording& loaded,
                               const std::optional<Geodetic_Point>& trajectory_origin) {
  Recording_Result& read = loaded.Read;
  Flight_Series samples{std::move(read.X), std::move(read.Y), std::move(read.Z), std::move(read.T),
                        std::move(loaded.Gaps)};
  // Each point goes back to latitude, longitude and altitude about its own origin, then to metres
  // about the trajectory's. Unless both origins are known, coordinates stay as read.
  if (loaded.Origin && trajectory_origin) {
    const Geodetic_Point& own = *loaded.Origin;
    for (size_t i = 0; i < samples.X.size(); ++i) {
      const Geodetic_Point at = From_Local(own, {samples.X[i], samples.Y[i], samples.Z[i]});
      const Local_Point local = To_Local(*trajectory_origin, at);
      samples.X[i] = local.East;
      samples.Y[i] = local.North;
      samples.Z[i] = local.Up;
    }
  }
  return samples;
}
