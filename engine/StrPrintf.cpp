/*
 * Formats text into a bounded buffer. StrVPrintf walks the format and gathers each conversion's
 * flags, width, precision and qualifier. Strings and characters go straight to an SSink, and
 * integers go through PutNumber. The sink drops characters past its end, but the walk still reads
 * every argument. StrNumber uses PutNumber on its own, with a sink as large as the whole capacity.
 */
#include "engine/StrPrintf.h"

#include <cstdint>

namespace
{
// Widths and precisions beyond this are cut: no buffer is that large.
constexpr i64 kMaxField = 1 << 24;

// Output that stops at its end and keeps going silently, so a cut text still
// consumes every argument and a long pad costs no more than the room left.
struct SSink
{
    // Next byte to write; it stops at end, so pos minus the start is the count actually written.
    char* pos;
    // One past the last writable byte. StrVPrintf sets it one short of the buffer's end to keep
    // room for the terminating zero.
    char* end;

    void Put(char c)
    {
        if (pos < end)
            *pos++ = c;
    }
    void Fill(char c, i64 n)
    {
        while (n-- > 0 && pos < end)
            *pos++ = c;
    }
};

// Writes the sign, prefix, zero-padded digits and space padding of one integer. size starts at the
// width and loses the sign, prefix and digits, which leaves the padding. For "%5.3d" of -7: size
// 5, minus 1 for '-', minus precision 3 gives 1, so the output is " -007". Returns false, having
// written nothing, only for a base outside 2..36.
bool PutNumber(SSink& out, u64 value, int base, i64 width, i64 precision, u32 flags)
{
    if (base < 2 || base > 36)
        return false;
    const char* digits =
        (flags & kStrUpper) ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
    if (flags & kStrLeft)
        flags &= ~static_cast<u32>(kStrZeroPad);
    const char pad = (flags & kStrZeroPad) ? '0' : ' ';

    char sign = 0;
    if ((flags & kStrSigned) && static_cast<i64>(value) < 0)
    {
        sign = '-';
        // Negating in unsigned arithmetic gives the magnitude even for the most negative value,
        // 2^63.
        value = 0 - value;
    }
    else if (flags & kStrSigned)
    {
        sign = (flags & kStrPlus) ? '+' : (flags & kStrSpace) ? ' ' : 0;
    }
    i64 size = width;
    if (sign)
        --size;
    const bool hexPrefix = (flags & kStrSpecial) && base == 16;
    const bool octPrefix = (flags & kStrSpecial) && base == 8;
    if (hexPrefix)
        size -= 2;
    if (octPrefix)
        size -= 1;

    // A 64-bit value has at most 64 digits (in base 2), so the buffer holds them all. They are
    // stored lowest first and written back in reverse.
    char tmp[64];
    int count = 0;
    if (value == 0)
        tmp[count++] = '0';
    while (value != 0)
    {
        tmp[count++] = digits[value % static_cast<u64>(base)];
        value /= static_cast<u64>(base);
    }
    // A precision below the digit count is raised to it; a larger one adds leading zeros.
    if (precision < count)
        precision = count;
    size -= precision;

    // Right justification with spaces puts the padding before the sign and prefix; zero padding,
    // below, goes after them.
    if (!(flags & (kStrZeroPad | kStrLeft)))
    {
        out.Fill(' ', size);
        size = 0;
    }
    if (sign)
        out.Put(sign);
    if (octPrefix)
        out.Put('0');
    if (hexPrefix)
    {
        out.Put('0');
        out.Put((flags & kStrUpper) ? 'X' : 'x');
    }
    if (!(flags & kStrLeft))
    {
        out.Fill(pad, size);
        size = 0;
    }
    out.Fill('0', precision - count);
    while (count > 0)
        out.Put(tmp[--count]);
    // Any size still left is the trailing padding of a left-justified field; a negative size
    // writes nothing.
    out.Fill(' ', size);
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Saturates at kMaxField, so a long run of digits in the format cannot overflow.
i64 ReadDecimal(const char*& p)
{
    i64 v = 0;
    while (IsDigit(*p))
    {
        v = v * 10 + (*p++ - '0');
        if (v > kMaxField)
            v = kMaxField;
    }
    return v;
}

// Clamps an int argument so that widths and precisions stay within kMaxField in either direction.
i64 ClampField(int v)
{
    const i64 w = v;
    return w > kMaxField ? kMaxField : w < -kMaxField ? -kMaxField : w;
}
}  // namespace

int StrVPrintf(char* buffer, size_t capacity, const char* format, va_list args)
{
    if (capacity == 0 || buffer == nullptr)
        return 0;
    SSink out{buffer, buffer + capacity - 1};
    const char* fmt = format ? format : "";

    for (; *fmt; ++fmt)
    {
        if (*fmt != '%')
        {
            out.Put(*fmt);
            continue;
        }

        u32 flags = 0;
        // Each flag character is consumed; the loop leaves fmt on the first character that is not
        // a flag.
        for (bool more = true; more;)
        {
            switch (*++fmt)
            {
            case '-':
                flags |= kStrLeft;
                break;
            case '+':
                flags |= kStrPlus;
                break;
            case ' ':
                flags |= kStrSpace;
                break;
            case '#':
                flags |= kStrSpecial;
                break;
            case '0':
                flags |= kStrZeroPad;
                break;
            default:
                more = false;
                break;
            }
        }

        // -1 marks a width that was not given. Every padding count built from it then comes out
        // negative and pads nothing.
        i64 width = -1;
        if (IsDigit(*fmt))
            width = ReadDecimal(fmt);
        else if (*fmt == '*')
        {
            ++fmt;
            width = ClampField(va_arg(args, int));
            if (width < 0)
            {
                // A negative '*' width means a left-justified field of its magnitude.
                width = -width;
                flags |= kStrLeft;
            }
        }

        i64 precision = -1;
        if (*fmt == '.')
        {
            ++fmt;
            if (IsDigit(*fmt))
                precision = ReadDecimal(fmt);
            else if (*fmt == '*')
            {
                ++fmt;
                precision = ClampField(va_arg(args, int));
            }
            // A '.' with no digits, or a negative '*' precision, gives precision 0.
            if (precision < 0)
                precision = 0;
        }

        char qualifier = 0;
        if (*fmt == 'h' || *fmt == 'l' || *fmt == 'L')
            qualifier = *fmt++;

        int base = 10;
        switch (*fmt)
        {
        case 'c':
            if (!(flags & kStrLeft))
                out.Fill(' ', width - 1);
            out.Put(static_cast<char>(static_cast<unsigned char>(va_arg(args, int))));
            if (flags & kStrLeft)
                out.Fill(' ', width - 1);
            continue;
        case 's':
        {
            const char* s = va_arg(args, const char*);
            if (!s)
                s = "<NULL>";
            // With a precision, no more than that many bytes of the string are read or printed.
            const i64 len =
                static_cast<i64>(StrNLen(s, precision < 0 ? SIZE_MAX : static_cast<size_t>(precision)));
            if (!(flags & kStrLeft))
                out.Fill(' ', width - len);
            for (i64 i = 0; i < len; ++i)
                out.Put(s[i]);
            if (flags & kStrLeft)
                out.Fill(' ', width - len);
            continue;
        }
        case 'p':
            if (width == -1)
            {
                width = 8;
                flags |= kStrZeroPad;
            }
            PutNumber(out, reinterpret_cast<std::uintptr_t>(va_arg(args, void*)), 16, width, precision,
                      flags);
            continue;
        case 'n':
        {
            int* where = va_arg(args, int*);
            // The count is of bytes actually stored, so after a cut it stops at the capacity less
            // one.
            if (where)
                *where = static_cast<int>(out.pos - buffer);
            continue;
        }
        case '%':
            out.Put('%');
            continue;
        case 'o':
            base = 8;
            break;
        case 'X':
            flags |= kStrUpper;
            base = 16;
            break;
        case 'x':
            base = 16;
            break;
        case 'd':
        case 'i':
            flags |= kStrSigned;
            break;
        case 'u':
            break;
        default:
            // Unknown conversion: shown as written; a '%' at the very end stands alone.
            out.Put('%');
            if (*fmt)
                out.Put(*fmt);
            else
                --fmt;
            continue;
        }

        u64 value;
        if (flags & kStrSigned)
        {
            const int v = va_arg(args, int);
            // With 'h' the int is cut to 16 bits and sign-extended, so 65535 prints as -1.
            value = static_cast<u64>(static_cast<i64>(qualifier == 'h' ? static_cast<i16>(v) : v));
        }
        else
        {
            const unsigned v = va_arg(args, unsigned);
            // Without 'h' the unsigned value is widened with no sign, so "%u" of -1 prints
            // 4294967295.
            value = qualifier == 'h' ? static_cast<u16>(v) : v;
        }
        PutNumber(out, value, base, width, precision, flags);
    }
    *out.pos = 0;
    return static_cast<int>(out.pos - buffer);
}

int StrPrintf(char* buffer, size_t capacity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = StrVPrintf(buffer, capacity, format, args);
    va_end(args);
    return n;
}

char* StrNumber(char* out, size_t capacity, u64 value, int base, int width, int precision, u32 flags)
{
    SSink sink{out, out + capacity};
    if (!PutNumber(sink, value, base, ClampField(width), ClampField(precision), flags))
        return nullptr;
    return sink.pos;
}

size_t StrNLen(const char* text, size_t max)
{
    if (!text)
        return 0;
    size_t n = 0;
    while (n < max && text[n])
        ++n;
    return n;
}

void StrLower(char* text)
{
    if (!text)
        return;
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text - 'A' + 'a');
}
