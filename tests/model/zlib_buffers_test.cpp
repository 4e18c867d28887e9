// SPDX-License-Identifier: MIT
// Tests of the zlib streams of binary values: round trips, the cap, damaged streams.
#include "model/zlib_buffers.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

TEST(ZlibBuffers, RoundTripsAndRefusesWhatItCannotTrust) {
  QByteArray big(300000, '\0');
  // Bytes vary along the buffer rather than being all zero, and the run covers 300000 bytes.
  for (int i = 0; i < big.size(); ++i) big[i] = char((i * 7) % 251);
  for (const QByteArray &bytes : {QByteArray(), QByteArray("x"), big}) {
    QByteArray back("left over");
    // The cap equals the exact size, and the success path must replace "left over" entirely.
    ASSERT_TRUE(ZlibDecompress(ZlibCompress(bytes), bytes.size(), back));
    EXPECT_EQ(back, bytes);
  }
  const QByteArray stream = ZlibCompress(big);
  const struct {
    const char *name;
    QByteArray stream;
    // This is the largest size the decoder may produce.
    qsizetype cap;
  } refused[] = {
      {"past the cap", stream, big.size() - 1},
      {"cut short", stream.left(stream.size() / 2), big.size()},
      {"without its check sum", stream.chopped(1), big.size()},
      {"not a stream", QByteArray("plain text"), 100},
      {"empty", QByteArray(), 100},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.name);
    QByteArray out("left over");
    // Each damaged or oversized stream is refused and the output cleared, despite its starting
    // contents.
    EXPECT_FALSE(ZlibDecompress(c.stream, c.cap, out));
    EXPECT_TRUE(out.isEmpty());
  }
}

}  // namespace
}  // namespace corvina
