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

// The closing quote of a string whose text goes on at p, or end when the piece holds none;
// escaped carries a backslash that ended the last piece into this one.
const char *closingQuote(const char *p, const char *end, bool &escaped)
{
    if (escaped && p < end) {
        escaped = false;
        ++p;
    }
    for (; p < end; ++p) {
        if (*p == '"')
            return p;
        // The escaped character, a quote or not, is the string's own.
        if (*p == '\\' && ++p == end) {
            escaped = true;
            break;
        }
    }
    return end;
}

} // namespace

JsonArrayHeadReader::JsonArrayHeadReader(int limit)
    : m_limit(limit)
{
    if (limit <= 0)
        m_stage = Stage::Refused;
}

void JsonArrayHeadReader::refuse()
{
    m_stage = Stage::Refused;
    m_head.clear();
}

void JsonArrayHeadReader::add(const char *data, qint64 size)
{
    const char *p = data;
    const char *const end = data + size;
    const char *headEnd = nullptr;
    while (p < end && m_stage != Stage::Refused) {
        switch (m_stage) {
        case Stage::ByteOrderMark:
            // Whole or not at all: a text that begins with part of it begins with no bracket.
            if (m_markBytes == 0 && *p != kBom[0]) {
                m_stage = Stage::BeforeArray;
                break;
            }
            if (*p != kBom[m_markBytes]) {
                refuse();
                break;
            }
            ++p;
            if (++m_markBytes == kBomSize)
                m_stage = Stage::BeforeArray;
            break;
        case Stage::BeforeArray:
            if (isJsonSpace(*p)) {
                ++p;
            } else if (*p == '[') {
                m_open.push_back('[');
                m_stage = Stage::InArray;
                ++p;
            } else {
                refuse();
            }
            break;
        case Stage::InArray: p = walkArray(p, end, &headEnd); break;
        case Stage::AfterArray:
            if (!isJsonSpace(*p))
                refuse();
            ++p;
            break;
        case Stage::Refused: break;
        }
    }
    if (m_stage != Stage::Refused && !m_headEnded) {
        m_head.append(data, int((headEnd ? headEnd : end) - data));
        m_headEnded = headEnd != nullptr;
    }
}

const char *JsonArrayHeadReader::walkArray(const char *p, const char *end, const char **headEnd)
{
    for (; p < end && !m_open.empty(); ++p) {
        if (m_inString) {
            p = closingQuote(p, end, m_escaped);
            if (p == end)
                return end;
            m_inString = false;
            continue;
        }
        if (m_open.size() > 1) {
            // Within an element only its strings and brackets count: straight to the next of
            // them, past the spaces, names' separators and numbers between (a file written
            // indented is mostly spaces).
            p = nextStructural(p, end);
            if (p == end)
                return end;
            const char c = *p;
            if (c == '"') {
                m_inString = true;
            } else if (c == '[' || c == '{') {
                m_open.push_back(c);
            } else {
                if (m_open.back() != (c == ']' ? '[' : '{')) {
                    refuse();
                    return end;
                }
                m_open.pop_back();
            }
            continue;
        }
        const char c = *p;
        if (isJsonSpace(c)) {
            if (m_place == Place::InLiteral)
                m_place = Place::AfterElement;
            continue;
        }
        const bool elementDue = m_place == Place::Start || m_place == Place::AfterSeparator;
        if (c == ',') {
            // A leading separator, or two in a row.
            if (elementDue) {
                refuse();
                return end;
            }
            if (m_total == m_limit && !m_headEnded && !*headEnd)
                *headEnd = p;
            m_place = Place::AfterSeparator;
        } else if (c == ']') {
            // A separator with nothing after it.
            if (m_place == Place::AfterSeparator) {
                refuse();
                return end;
            }
            m_open.pop_back();
        } else if (c == '"' || c == '[' || c == '{') {
            // A string or a nested value begins an element, which a separator must come before.
            if (!elementDue) {
                refuse();
                return end;
            }
            ++m_total;
            if (c == '"')
                m_inString = true;
            else
                m_open.push_back(c);
            m_place = Place::AfterElement;
        } else if (c == '}') {
            refuse();
            return end;
        } else if (elementDue) {
            // A literal or a number, up to the next space or separator.
            ++m_total;
            m_place = Place::InLiteral;
        } else if (m_place == Place::AfterElement) {
            refuse();
            return end;
        }
    }
    if (m_open.empty())
        m_stage = Stage::AfterArray;
    return p;
}

bool JsonArrayHeadReader::finish(JsonArrayHead *head) const
{
    if (!head || m_stage != Stage::AfterArray)
        return false;
    // Within the limit the array is parsed whole, as any other file is.
    const QJsonDocument document = QJsonDocument::fromJson(m_headEnded ? m_head + ']' : m_head);
    if (!document.isArray() || document.array().size() != qMin(m_total, m_limit))
        return false;
    head->elements = document.array();
    head->total = m_total;
    return true;
}

bool readJsonArrayHead(const QByteArray &text, int limit, JsonArrayHead *head)
{
    JsonArrayHeadReader reader(limit);
    reader.add(text.constData(), text.size());
    return reader.finish(head);
}
