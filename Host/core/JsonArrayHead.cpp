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
    bool elementDue = true;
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
        const bool topLevel = open.size() == 1;
        if (isJsonSpace(c))
            continue;
        if (c == ',') {
            if (topLevel) {
                if (total == limit && !headEnd)
                    headEnd = p;
                elementDue = true;
            }
            continue;
        }
        if (c == ']' || c == '}') {
            if (open.back() != (c == ']' ? '[' : '{'))
                return false;
            open.pop_back();
            continue;
        }
        if (topLevel && elementDue) {
            ++total;
            elementDue = false;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            open.push_back(c);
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
