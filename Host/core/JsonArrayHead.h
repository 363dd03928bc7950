#pragma once
// The first elements of a JSON array held as text, without parsing the rest. A user file
// written past its bound by hand may hold thousands of entries of which only the first are
// kept; parsing all of them cost more than everything else a start does before its login
// dialog. The rest is only walked through for its structure (strings, nesting) and counted.

#include <QByteArray>
#include <QJsonArray>

#include <vector>

struct JsonArrayHead
{
    // The first elements, at most the limit asked for, parsed.
    QJsonArray elements;
    // The elements of the whole array, by its structure.
    int total = 0;
};

// True, with head filled, when text is one JSON array whose structure holds to its end (its
// brackets, strings and its own separators: no element missing before, between or after them,
// none without one) and whose first limit elements (one at least) parse. False when it is
// anything else, damaged where the walk sees it or within those first elements: the caller
// parses the whole text to tell what it is. What the walk does not check within an element
// past the first limit (a misspelt literal, a stray separator of an object) is counted, not
// parsed.
bool readJsonArrayHead(const QByteArray &text, int limit, JsonArrayHead *head);

// The same walk over a text handed over in pieces, in order (a file read a chunk at a time):
// only the text up to the head's end is kept, so a file of thousands of elements is never
// held whole.
class JsonArrayHeadReader
{
public:
    explicit JsonArrayHeadReader(int limit);

    void add(const char *data, qint64 size);
    // What readJsonArrayHead tells of the whole text handed over.
    bool finish(JsonArrayHead *head) const;

private:
    const char *walkArray(const char *p, const char *end, const char **headEnd);
    void refuse();

    enum class Stage { ByteOrderMark, BeforeArray, InArray, AfterArray, Refused };
    // Where the walk stands among the array's own elements: a separator or an element missing
    // or one too many is what a whole parse refuses, wherever in the array it is.
    enum class Place { Start, AfterSeparator, InLiteral, AfterElement };

    int m_limit;
    Stage m_stage = Stage::ByteOrderMark;
    int m_markBytes = 0;
    // The brackets open, innermost last: the array's own first.
    std::vector<char> m_open;
    Place m_place = Place::Start;
    bool m_inString = false;
    // The last piece ended on a backslash within a string: the next byte is the string's own.
    bool m_escaped = false;
    int m_total = 0;
    // The text up to the separator after the first limit elements, or all of it until then.
    QByteArray m_head;
    bool m_headEnded = false;
};
