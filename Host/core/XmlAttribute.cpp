/*
 * Converts attribute text to booleans, integers and floating-point numbers, and writes booleans
 * and integers back as text. A typed reader passes its conversion to one of two readTyped
 * templates, which fetch the text, convert it and store the result only when there is both a text
 * and a place for it. The conversions also work without an element; the only thing kept between
 * calls is the "C" locale object used for floating point. The writers turn the value into text
 * first and end in setText, which ignores a null element.
 */
#include "core/XmlAttribute.h"

#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Layout files are written with "." as the decimal point; the process locale
// (set from the environment at start-up) must not change how they read.
locale_t cLocale()
{
    // Initialised once, even when several threads call first, and kept until the process ends, so
    // no caller may free it.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

// Skips leading blanks as strtoull does, so the character tested is the one strtoull took for a
// sign: " -5" is negative, "5-" is not.
bool startsNegative(const char *text)
{
    // isspace is defined only for EOF and values an unsigned char can hold, so a byte above 127
    // must not reach it as a negative char.
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return *text == '-';
}

// For names given as C strings. The text returned belongs to the element and must not be used once
// the attribute is changed or removed. With a null out the call only tests for presence.
template <typename T, typename Convert>
const char *readTyped(const TiXmlElement *element, const char *name, T *out, Convert convert)
{
    if (!element || !name)
        return nullptr;
    const char *text = element->Attribute(name);
    if (text && out)
        *out = convert(text);
    return text;
}

// For std::string names, where TinyXML returns a pointer to the stored string instead of its
// characters; hence the c_str() before converting.
template <typename T, typename Convert>
const std::string *readTyped(const TiXmlElement *element, const std::string &name, T *out, Convert convert)
{
    if (!element)
        return nullptr;
    const std::string *text = element->Attribute(name);
    if (text && out)
        *out = convert(text->c_str());
    return text;
}

} // namespace

// Whatever is not recognised as false is true, so "no", "00" and " false" with its leading blank
// all give true.
bool xmlTextToBool(const char *text)
{
    if (!text || !*text)
        return false;
    if (std::strcmp(text, "0") == 0)
        return false;
    static const char falseText[] = "false";
    // sizeof counts the terminating zero, so the whole word has to match: "falsey" differs at its
    // sixth character and is true. A shorter text such as "fal" differs at its own terminator,
    // which ends the loop before it reads past the text.
    for (size_t i = 0; i < sizeof falseText; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != falseText[i])
            return true;
    }
    return false;
}

// "0x1F" gives 31 and "010" gives 8; "3000000000" gives 2147483647 instead of wrapping to a
// negative number.
int xmlTextToInt(const char *text)
{
    if (!text)
        return 0;
    // strtoll saturates at the 64-bit limits; clamping again gives what a
    // 32-bit strtol would.
    const long long v = std::strtoll(text, nullptr, 0);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(v);
}

unsigned xmlTextToUnsigned(const char *text)
{
    if (!text)
        return 0;
    // Emulates a 32-bit strtoul: a magnitude beyond the range saturates, a
    // negative text within the range wraps ("-1" is UINT_MAX).
    errno = 0;
    // strtoull sets errno on overflow but leaves it alone on success, so without the reset an
    // ERANGE from an earlier call would turn a good value into 4294967295.
    const unsigned long long raw = std::strtoull(text, nullptr, 0);
    if (errno == ERANGE)
        return UINT32_MAX;
    const bool negative = startsNegative(text);
    // strtoull negates in 64 bits, so "-5" arrives as 2^64 - 5. Subtracting from zero again
    // recovers the magnitude 5, which can be held against the 32-bit limit.
    const unsigned long long magnitude = negative ? 0ULL - raw : raw;
    if (magnitude > UINT32_MAX)
        return UINT32_MAX;
    const auto low = static_cast<uint32_t>(magnitude);
    // The sign is applied again, now in 32 bits: "-5" ends as 4294967291 and "-4294967295" as 1,
    // while "-4294967296" has already saturated above.
    return negative ? static_cast<unsigned>(0U - low) : low;
}

long long xmlTextToInt64(const char *text)
{
    return text ? std::strtoll(text, nullptr, 0) : 0;
}

// A minus sign wraps in 64 bits, so "-1" gives 18446744073709551615, the same value at which too
// large a number saturates.
unsigned long long xmlTextToUInt64(const char *text)
{
    return text ? std::strtoull(text, nullptr, 0) : 0;
}

// "1,5" stops at the comma and gives 1, even in a locale that writes decimals with a comma.
float xmlTextToFloat(const char *text)
{
    return text ? strtof_l(text, nullptr, cLocale()) : 0.0f;
}

double xmlTextToDouble(const char *text)
{
    return text ? strtod_l(text, nullptr, cLocale()) : 0.0;
}

// def replaces only a missing attribute: one that is present but empty returns "".
const char *xmlAttribute(const TiXmlElement *element, const char *name, const char *def)
{
    if (!element || !name)
        return def;
    const char *text = element->Attribute(name);
    return text ? text : def;
}

const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name)
{
    return element ? element->Attribute(name) : nullptr;
}

const char *xmlAttributeBool(const TiXmlElement *element, const char *name, bool *out)
{
    return readTyped(element, name, out, xmlTextToBool);
}

const std::string *xmlAttributeBool(const TiXmlElement *element, const std::string &name, bool *out)
{
    return readTyped(element, name, out, xmlTextToBool);
}

const char *xmlAttribute(const TiXmlElement *element, const char *name, int *out)
{
    return readTyped(element, name, out, xmlTextToInt);
}

const char *xmlAttribute(const TiXmlElement *element, const char *name, unsigned *out)
{
    return readTyped(element, name, out, xmlTextToUnsigned);
}

const char *xmlAttribute(const TiXmlElement *element, const char *name, long long *out)
{
    return readTyped(element, name, out, xmlTextToInt64);
}

const char *xmlAttribute(const TiXmlElement *element, const char *name, unsigned long long *out)
{
    return readTyped(element, name, out, xmlTextToUInt64);
}

const char *xmlAttribute(const TiXmlElement *element, const char *name, float *out)
{
    return readTyped(element, name, out, xmlTextToFloat);
}

const char *xmlAttribute(const TiXmlElement *element, const char *name, double *out)
{
    return readTyped(element, name, out, xmlTextToDouble);
}

const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, int *out)
{
    return readTyped(element, name, out, xmlTextToInt);
}

const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, unsigned *out)
{
    return readTyped(element, name, out, xmlTextToUnsigned);
}

const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, long long *out)
{
    return readTyped(element, name, out, xmlTextToInt64);
}

const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, unsigned long long *out)
{
    return readTyped(element, name, out, xmlTextToUInt64);
}

const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, float *out)
{
    return readTyped(element, name, out, xmlTextToFloat);
}

const std::string *xmlAttribute(const TiXmlElement *element, const std::string &name, double *out)
{
    return readTyped(element, name, out, xmlTextToDouble);
}

namespace {

// SetAttribute stores a copy of text, so the writers may pass a buffer on their own stack.
template <typename Name>
void setText(TiXmlElement *element, const Name &name, const char *text)
{
    if (element)
        element->SetAttribute(name, text);
}

} // namespace

void xmlSetAttribute(TiXmlElement *element, const char *name, bool value)
{
    if (name)
        setText(element, name, value ? "true" : "false");
}

void xmlSetAttribute(TiXmlElement *element, const char *name, int value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", value);
    if (name)
        setText(element, name, buf);
}

void xmlSetAttribute(TiXmlElement *element, const char *name, unsigned value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u", value);
    if (name)
        setText(element, name, buf);
}

void xmlSetAttribute(TiXmlElement *element, const char *name, long long value)
{
    // The longest result, "-9223372036854775808", needs 20 characters and the terminating zero, so
    // it fits uncut.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", value);
    if (name)
        setText(element, name, buf);
}

void xmlSetAttribute(TiXmlElement *element, const char *name, unsigned long long value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu", value);
    if (name)
        setText(element, name, buf);
}

// The std::string forms go through c_str(), so a name counts up to its first zero byte; the type
// of value picks the overload.
void xmlSetAttribute(TiXmlElement *element, const std::string &name, bool value)
{
    xmlSetAttribute(element, name.c_str(), value);
}

void xmlSetAttribute(TiXmlElement *element, const std::string &name, int value)
{
    xmlSetAttribute(element, name.c_str(), value);
}

void xmlSetAttribute(TiXmlElement *element, const std::string &name, unsigned value)
{
    xmlSetAttribute(element, name.c_str(), value);
}

void xmlSetAttribute(TiXmlElement *element, const std::string &name, long long value)
{
    xmlSetAttribute(element, name.c_str(), value);
}

void xmlSetAttribute(TiXmlElement *element, const std::string &name, unsigned long long value)
{
    xmlSetAttribute(element, name.c_str(), value);
}
