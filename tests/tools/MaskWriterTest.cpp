// The transition mask writer: the raw layout.
#include "tools/writers/MaskWriter.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MaskWriter, RowByRowWithNoHeader)
{
    // The value for (x, y) lands at y * width + x, so (1, 1) gives 11 at index 4.
    EXPECT_EQ(TransitionMaskFile(3, 2, [](u32 x, u32 y) { return static_cast<u8>(x + 10 * y); }),
              (std::vector<u8>{0, 1, 2, 10, 11, 12}));
    EXPECT_TRUE(TransitionMaskFile(0, 5, [](u32, u32) { return u8{1}; }).empty());
}
