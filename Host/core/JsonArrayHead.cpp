#include "core/JsonArrayHead.h"

#include <QJsonDocument>
#include <QtAlgorithms>
#include <QtEndian>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A string's quote or a bracket: what the walk within an element stops at.
constexpr std::array<bool, 256> structuralBytes()
{
    std::array<bool, 256> table{};
    for (const char c : {'"', '[', ']', '{', '}'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr std::array<bool, 256> kStructural = structuralBytes();

bool isStructural(char c)
{
    return kStructural[static_cast<unsigned char>(c)];
}

// Marks the bytes of word equal to byte (bit 7 of each): exact for the lowest byte marked,
// which is all a search takes from it.
constexpr std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const std::uint64_t x = word ^ (ones * byte);
    return (x - ones) & ~x & highs;
}

// The first quote or bracket from p on, or end: eight bytes at a time (a file of thousands of
// elements is walked whole before the login, and is mostly spaces and names between them).
const char *nextStructural(const char *p, const char *end)
{
    constexpr std::ptrdiff_t wordBytes = sizeof(std::uint64_t);
    for (; end - p >= wordBytes; p += wordBytes) {
        // The first byte in the text is the lowest of the word, whatever the machine's order.
        const std::uint64_t word = qFromLittleEndian<quint64>(p);
        const std::uint64_t marks = bytesEqual(word, '"') | bytesEqual(word, '[') | bytesEqual(word, ']')
                                    | bytesEqual(word, '{') | bytesEqual(word, '}');
        if (marks)
            return p + qCountTrailingZeroBits(marks) / 8;
    }
    for (; p < end; ++p) {
        if (isStructural(*p))
            return p;
    }
    return end;
}

// The byte order mark the JSON parser skips too.
const char kBom[] = "\xEF\xBB\xBF";
constexpr int kBomSize = 3;

// The closing quote of a string whose text begins at p, or end when it has none.
const char *closingQuote(const char *p, const char *end)
{
    for (; p < end; ++p) {
        if (*p == '"')
            return p;
        // The escaped character, a quote or not, is the string's own.
        if (*p == '\\' && ++p == end)
            break;
    }
    return end;
}

} // namespace

bool readJsonArrayHead(const QByteArray &text, int limit, JsonArrayHead *head)
{
    if (limit <= 0 || !head)
        return false;
    const char *const begin = text.constData();
    const char *const end = begin + text.size();
    const char *p = begin;
    if (text.startsWith(kBom))
        p += kBomSize;
    while (p < end && isJsonSpace(*p))
        ++p;
    if (p == end || *p != '[')
        return false;

    // The brackets open, innermost last: the array's own first.
    std::vector<char> open{'['};
    ++p;
    int total = 0;
    // Where the walk stands among the array's own elements: a separator or an element missing
    // or one too many is what a whole parse refuses, wherever in the array it is.
    enum class Place { Start, AfterSeparator, InLiteral, AfterElement } place = Place::Start;
    // Where the first limit elements end (the separator after the last of them), when more follow.
    const char *headEnd = nullptr;
    bool inString = false;
    for (; p < end && !open.empty(); ++p) {
        if (inString) {
            p = closingQuote(p, end);
            if (p == end)
                break;
            inString = false;
            continue;
        }
        if (open.size() > 1) {
            // Within an element only its strings and brackets count: straight to the next of
            // them, past the spaces, names' separators and numbers between (a file written
            // indented is mostly spaces).
            p = nextStructural(p, end);
            if (p == end)
                break;
            const char c = *p;
            if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                open.push_back(c);
            } else {
                if (open.back() != (c == ']' ? '[' : '{'))
                    return false;
                open.pop_back();
            }
            continue;
        }
        const char c = *p;
        if (isJsonSpace(c)) {
            if (place == Place::InLiteral)
                place = Place::AfterElement;
            continue;
        }
        const bool elementDue = place == Place::Start || place == Place::AfterSeparator;
        if (c == ',') {
            // A leading separator, or two in a row.
            if (elementDue)
                return false;
            if (total == limit && !headEnd)
                headEnd = p;
            place = Place::AfterSeparator;
        } else if (c == ']') {
            // A separator with nothing after it.
            if (place == Place::AfterSeparator)
                return false;
            open.pop_back();
        } else if (c == '"' || c == '[' || c == '{') {
            // A string or a nested value begins an element, which a separator must come before.
            if (!elementDue)
                return false;
            ++total;
            if (c == '"')
                inString = true;
            else
                open.push_back(c);
            place = Place::AfterElement;
        } else if (c == '}') {
            return false;
        } else if (elementDue) {
            // A literal or a number, up to the next space or separator.
            ++total;
            place = Place::InLiteral;
        } else if (place == Place::AfterElement) {
            return false;
        }
    }
    if (inString || !open.empty())
        return false;
    while (p < end && isJsonSpace(*p))
        ++p;
    if (p != end)
        return false;

    // Within the limit the array is parsed whole, as any other file is.
    const QByteArray parsed = headEnd ? text.left(int(headEnd - begin)) + ']' : text;
    const QJsonDocument document = QJsonDocument::fromJson(parsed);
    if (!document.isArray() || document.array().size() != qMin(total, limit))
        return false;
    head->elements = document.array();
    head->total = total;
    return true;
}
