// Under the address sanitizer a long series lives in a mapping of its own, which the sanitizer
// does not watch by itself: a read or a write past its end must still be reported, or the
// sanitizer build passes an overrun unseen. Only that build can show it.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/Series.h"
#include "reader/Sample_Reservation.h"

#if defined(__SANITIZE_ADDRESS__)
#define TRAJELO_WATCHED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAJELO_WATCHED 1
#endif
#endif

#ifdef TRAJELO_WATCHED
namespace {
// One element past the end, through a pointer the compiler cannot see through.
void Touch_Past_End(double* data, size_t count) {
  volatile double* const past = data + count;
  *past = 1.0;
}

// Sample counts whose bytes fill whole pages exactly (the overrun lands in the next page) or end
// inside a page (it lands in the last page's unused rest).
constexpr size_t Counts[] = {size_t(1) << 17, (size_t(1) << 17) + 3, (size_t(3) << 20) + 5};
}  // namespace

TEST(Series_Guard_Death, Past_The_End_Of_A_Long_Series_Is_Reported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static_assert(Series_Memory::Watched);
  for (const size_t count : Counts) {
    SCOPED_TRACE(count);
    Series series(count, 0.0);
    EXPECT_DEATH(Touch_Past_End(series.data(), series.size()), "use-after-poison");
  }
}

TEST(Series_Guard_Death, Past_The_Room_Or_The_Handed_Over_Samples_Is_Reported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const size_t count : Counts) {
    SCOPED_TRACE(count);
    Sample_Reservation room(count * 2);
    EXPECT_DEATH(Touch_Past_End(room.data(), room.capacity()), "use-after-poison");
    for (size_t i = 0; i < count; ++i) room.data()[i] = double(i);
    Series series;
    room.Hand_Over(series, count);
    ASSERT_EQ(series.size(), count);
    EXPECT_EQ(series.back(), double(count - 1));
    EXPECT_DEATH(Touch_Past_End(series.data(), series.size()), "use-after-poison");
  }
}
#endif
