/*
 * Tests a bounded printf-style formatter and its helpers. Fmt sends its arguments through a
 * va_list into a 256-byte buffer. The groups of cases cover flags, width and precision; the points
 * where the formatter differs from C; each conversion; cutting output at a capacity; and the
 * number, length and lowercase helpers.
 */
#include "engine/StrPrintf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace
{
// Every case also checks that the returned count equals the terminated length, so the count leaves
// out the terminator and no expected output here is cut.
std::string Fmt(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = StrVPrintf(buffer, sizeof buffer, format, args);
    va_end(args);
    EXPECT_EQ(static_cast<size_t>(n), std::strlen(buffer)) << format;
    return buffer;
}
}  // namespace

TEST(StrPrintf, FlagsWidthAndPrecision)
{
    EXPECT_EQ(Fmt("%03d", 7), "007");
    EXPECT_EQ(Fmt("%-4d|", 7), "7   |");
    EXPECT_EQ(Fmt("%+d %+d", 5, -5), "+5 -5");
    EXPECT_EQ(Fmt("% d % d", 5, -5), " 5 -5");
    EXPECT_EQ(Fmt("%+u % u", 5u, 5u), "5 5");  // signs belong to signed conversions
    EXPECT_EQ(Fmt("%05d", -42), "-0042");      // the sign takes one place of the width
    EXPECT_EQ(Fmt("%-05d|", 3), "3    |");     // left-justify cancels zero padding
    // For "%5.3d" with -7, the precision makes "007", the sign makes "-007", and the width of 5
    // adds one leading space.
    EXPECT_EQ(Fmt("%.3d %5.3d", 7, -7), "007  -007");
    EXPECT_EQ(Fmt("%-6.3d|", 7), "007   |");
    EXPECT_EQ(Fmt("%*d|%*d|", 4, 7, -4, 7), "   7|7   |");  // negative width: left
    EXPECT_EQ(Fmt("%.*d %.*d", 3, 7, -3, 7), "007 7");      // negative precision: 0
    EXPECT_EQ(Fmt("%.d", 42), "42");
    EXPECT_EQ(Fmt("%s.lvl%03d.dat", "intro", 7), "intro.lvl007.dat");
}

// Where this printer and C's printf part ways.
TEST(StrPrintf, RulesOfItsOwn)
{
    EXPECT_EQ(Fmt("%.0d", 0), "0");           // C prints nothing
    EXPECT_EQ(Fmt("%#x", 0), "0x0");          // C: "0"
    EXPECT_EQ(Fmt("%#o", 0), "00");           // C: "0"
    EXPECT_EQ(Fmt("%08.3d", 5), "00000005");  // zero padding survives a precision (C: spaces)
    EXPECT_EQ(Fmt("%s", static_cast<const char*>(nullptr)), "<NULL>");
    EXPECT_EQ(Fmt("%.3s", static_cast<const char*>(nullptr)), "<NU");
    // Pointers print in lowercase hex with zeros up to 8 digits, and longer values keep all their
    // digits.
    EXPECT_EQ(Fmt("%p", reinterpret_cast<void*>(0x1234)), "00001234");
    EXPECT_EQ(Fmt("%p", nullptr), "00000000");
    EXPECT_EQ(Fmt("%6p", reinterpret_cast<void*>(0xabc)), "   abc");  // a width turns the zeros off
    EXPECT_EQ(Fmt("%p", reinterpret_cast<void*>(0x123456789aULL)), "123456789a");
    EXPECT_EQ(Fmt("%k"), "%k");
    EXPECT_EQ(Fmt("%5k|%y%d", 3), "%k|%y3");  // unknown letters take no argument
    EXPECT_EQ(Fmt("100%"), "100%");
    EXPECT_EQ(Fmt("50%-5"), "50%");
    // The h modifier keeps the low 16 bits, so 0x18000 becomes 0x8000, which is -32768 signed and
    // 32768 unsigned; -1 becomes ffff.
    EXPECT_EQ(Fmt("%hd %hu %hx", 0x18000, 0x18000, -1), "-32768 32768 ffff");
    EXPECT_EQ(Fmt("%ld %lu %Lx", -1, 0xFFFFFFFFu, 0xdeadbeefu), "-1 4294967295 deadbeef");
}

TEST(StrPrintf, Conversions)
{
    EXPECT_EQ(Fmt("%#x %#X %#o", 255, 255, 8), "0xff 0XFF 010");
    // With the 0 flag the prefix comes first, then zeros: 2 + 6 places make width 8.
    EXPECT_EQ(Fmt("%#08x|%#8x", 255, 255), "0x0000ff|    0xff");
    EXPECT_EQ(Fmt("%d %i %u", INT_MIN, -12, -1), "-2147483648 -12 4294967295");
    EXPECT_EQ(Fmt("%o %X", 8, 0xbeef), "10 BEEF");
    EXPECT_EQ(Fmt("%.2s|%8s|%-5s|", "hello", "abc", "ab"), "he|     abc|ab   |");
    EXPECT_EQ(Fmt("%*s", 4, "x"), "   x");
    // %c prints only the low byte, so 0x143 gives 0x43, 'C'.
    EXPECT_EQ(Fmt("%5c|%-3c|%c", 'A', 'B', 0x143), "    A|B  |C");
    EXPECT_EQ(Fmt("%%|%5%"), "%|%");
    int n = -1;
    // %n stores the count written so far, 2, and prints nothing.
    EXPECT_EQ(Fmt("ab%ncd", &n), "abcd");
    EXPECT_EQ(n, 2);
}

TEST(StrPrintf, CutAtCapacity)
{
    char buffer[16];
    std::memset(buffer, 'Q', sizeof buffer);
    // Capacity 0 returns 0 and writes nothing, even with a null buffer.
    EXPECT_EQ(StrPrintf(buffer, 0, "hello"), 0);
    EXPECT_EQ(buffer[0], 'Q');  // capacity 0 writes nothing
    EXPECT_EQ(StrPrintf(nullptr, 0, "hello"), 0);

    EXPECT_EQ(StrPrintf(buffer, 1, "hello"), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(buffer[1], 'Q');

    // Capacity 5 holds 4 characters and the terminator, and the return is the count kept, not the
    // full length.
    EXPECT_EQ(StrPrintf(buffer, 5, "hello world"), 4);
    EXPECT_STREQ(buffer, "hell");
    EXPECT_EQ(buffer[5], 'Q');

    EXPECT_EQ(StrPrintf(buffer, 4, "%05d", 42), 3);
    EXPECT_STREQ(buffer, "000");

    // A huge width is cut at the capacity, quickly.
    EXPECT_EQ(StrPrintf(buffer, 8, "%999999999d", 1), 7);
    // Seven spaces fill the capacity, and the digit never fits.
    EXPECT_STREQ(buffer, "       ");

    // Arguments after the cut are still consumed in order.
    int n = -1;
    // Once output is cut at "ab", %n still stores 2 and the string argument is still read.
    EXPECT_EQ(StrPrintf(buffer, 3, "abcdef%n%s", &n, "tail"), 2);
    EXPECT_EQ(n, 2);
    EXPECT_STREQ(buffer, "ab");
}

TEST(StrPrintf, NumberAndHelpers)
{
    char out[16];
    std::memset(out, 'Q', sizeof out);
    // Bases 1 and 37 return null and leave the buffer untouched.
    EXPECT_EQ(StrNumber(out, sizeof out, 5, 1, -1, -1, 0), nullptr);
    EXPECT_EQ(StrNumber(out, sizeof out, 5, 37, -1, -1, 0), nullptr);
    EXPECT_EQ(out[0], 'Q');
    char* end = StrNumber(out, sizeof out, 5, 2, -1, -1, 0);
    EXPECT_EQ(std::string(out, end), "101");
    // In base 36, 35 is 'Z' in upper case, and the 3 zero-pads it to three places.
    end = StrNumber(out, sizeof out, 35, 36, 3, -1, kStrUpper | kStrZeroPad);
    EXPECT_EQ(std::string(out, end), "00Z");
    // kStrSigned reads the 64-bit value as signed, so the wrapped -7 prints with its sign.
    end = StrNumber(out, sizeof out, static_cast<u64>(-7), 10, -1, -1, kStrSigned);
    EXPECT_EQ(std::string(out, end), "-7");
    std::memset(out, 'Q', sizeof out);
    // The return points past the last character, and capacity 2 keeps "12" with no terminator.
    end = StrNumber(out, 2, 12345, 10, -1, -1, 0);  // bounded, unterminated
    EXPECT_EQ(std::string(out, end), "12");
    EXPECT_EQ(out[2], 'Q');

    EXPECT_EQ(StrNLen("abc", 10), 3u);
    EXPECT_EQ(StrNLen("abc", 2), 2u);
    EXPECT_EQ(StrNLen(nullptr, 5), 0u);

    char text[] = "AbC-Z@[z\xC4";
    StrLower(text);
    EXPECT_STREQ(text, "abc-z@[z\xC4");  // '@' and '[' border 'A'..'Z'; 8-bit bytes stay
}
