#include "core/JsonArrayHead.h"

#include <QJsonDocument>

#include <vector>

namespace {

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The byte order mark the JSON parser skips too.
const char kBom[] = "\xEF\xBB\xBF";
constexpr int kBomSize = 3;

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
        const char c = *p;
        if (inString) {
            if (c == '\\')
                ++p;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (isJsonSpace(c)) {
            if (place == Place::InLiteral)
                place = Place::AfterElement;
            continue;
        }
        if (open.size() > 1) {
            if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                open.push_back(c);
            } else if (c == ']' || c == '}') {
                if (open.back() != (c == ']' ? '[' : '{'))
                    return false;
                open.pop_back();
            }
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
