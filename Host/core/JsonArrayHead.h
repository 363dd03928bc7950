#pragma once
// The first elements of a JSON array held as text, without parsing the rest. A user file
// written past its bound by hand may hold thousands of entries of which only the first are
// kept; parsing all of them cost more than everything else a start does before its login
// dialog. The rest is only walked through for its structure (strings, nesting) and counted.

#include <QByteArray>
#include <QJsonArray>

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
