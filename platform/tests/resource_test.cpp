// Loading a resource in its used form: prepared once for each pool, every load a copy of its
// own and a request of the pool's memory.
#include "platform/resource.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

int preparations = 0;

// The used form of the test's resources: every byte plus one.
void AddOne(platform::MemHandle copy, std::uint32_t size) {
  ++preparations;
  std::uint8_t* bytes = platform::MemAddress(copy);
  for (std::uint32_t i = 0; i < size; ++i) ++bytes[i];
}

std::string Text(platform::MemHandle copy, std::size_t size) {
  const std::uint8_t* bytes = platform::MemAddress(copy);
  return {bytes, bytes + size};
}

TEST(PreparedResource, IsPreparedOncePerPoolAndEachLoadIsACopyOfItsOwn) {
  constexpr std::array<std::uint8_t, 4> kStoredA = {'a', 'b', 'c', 'd'};
  constexpr std::array<std::uint8_t, 2> kStoredB = {'x', 'y'};
  const platform::ResourceEntry a{"A", kStoredA};
  const platform::ResourceEntry b{"B", kStoredB};
  preparations = 0;
  platform::MemPool pool;
  platform::MemHandle first = platform::LoadPreparedResource(a, pool, AddOne);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Text(first, 4), "bcde");
  platform::MemAddress(first)[0] = '!';  // the caller's own copy
  platform::MemHandle second = platform::LoadPreparedResource(a, pool, AddOne);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Text(second, 4), "bcde") << "the kept form, not the first copy";
  platform::MemHandle other = platform::LoadPreparedResource(b, pool, AddOne);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Text(other, 2), "yz");
  EXPECT_EQ(preparations, 2) << "once for each resource";
  EXPECT_EQ(pool.Requests(), 3u) << "one request of the pool for each load";

  // A load the pool's memory refuses gives nothing, prepared before or not.
  pool.RefuseRequests(pool.Requests() + 1, pool.Requests() + 1);
  EXPECT_EQ(platform::LoadPreparedResource(a, pool, AddOne), nullptr);
  for (platform::MemHandle copy : {first, second, other}) platform::MemFree(copy, pool);

  // Another pool prepares its own.
  platform::MemPool another;
  platform::MemHandle again = platform::LoadPreparedResource(a, another, AddOne);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Text(again, 4), "bcde");
  EXPECT_EQ(preparations, 3);
  platform::MemFree(again, another);
}

}  // namespace
