/*
 * Checks whole results of Format against a table of patterns, so reordered and repeated
 * placeholders, doubled braces, an index with no argument and number text are all pinned together.
 */
#include "platform/engine/Format.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Format, NumberedPlaceholders) {
  struct Case { std::string got, want; };
  const Case cases[] = {
      {Format("Music Name : {0}  Speed : {1}", "Guide", 12.5), "Music Name : Guide  Speed : 12.5"},
      {Format("{1}-{0}-{1}", 1, 2), "2-1-2"},
      {Format("{{0}} {0}", 7), "{0} 7"},
      {Format("missing {3}", 1), "missing {3}"},
      {Format("{0} {1}", true, 0.1f), "True 0.1"},
      {Format("Lv.{0}", -3), "Lv.-3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace engine
