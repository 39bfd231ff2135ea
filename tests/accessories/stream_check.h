#pragma once
// Checks shared by the accessories' stream tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "framework/streams/object_stream.h"

namespace xot::test {

// Every cut of a stored object is refused: an error, and no half-loaded object handed out.
inline void expectCutRecordsFail(const std::vector<uint8_t>& bytes,
                                 std::initializer_list<size_t> cuts) {
  for (size_t cut : cuts) {
    ASSERT_LT(cut, bytes.size());
    MemoryStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    std::unique_ptr<Streamable> obj(in.readObject());
    EXPECT_FALSE(in.ok()) << "cut at " << cut;
    EXPECT_EQ(obj, nullptr) << "cut at " << cut;
  }
}

}  // namespace xot::test
