#pragma once
// Qt 5.15's JSON parser leaks the first value of a key an object repeats when that value is
// an object or array; scripts/lsan.supp names the parser by its entry, QJsonDocument::fromJson.
// The parser spends about two frames on every level of nesting, and an allocation keeps at
// most the frames fuzz.sh asks for (malloc_context_size): on input nested deeper than the
// entry can stay on the stack, the suppression cannot see the parser, so Qt's parse of such
// input runs with leak checking off. Only the parse goes inside: whatever else ran there
// would hide our own leaks on deep input.

#include <QByteArray>

#include <sanitizer/lsan_interface.h>

namespace QtJsonLeak {

// Two frames a level, with room for the frames of libFuzzer and of ours above the parser,
// well inside the 255 frames fuzz.sh keeps.
constexpr int MaxNamedNesting = 64;

// The deepest nesting of arrays and objects in json, outside its strings.
inline int nesting(const QByteArray &json)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest)
                deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// work(), Qt's parse of json, with leak checking off while it runs when json nests too deep
// for the suppression.
template <typename Work>
auto run(const QByteArray &json, Work work) -> decltype(work())
{
    struct Unchecked
    {
        explicit Unchecked(bool off)
            : off(off)
        {
            if (off)
                __lsan_disable();
        }
        ~Unchecked()
        {
            if (off)
                __lsan_enable();
        }
        Unchecked(const Unchecked &) = delete;
        Unchecked &operator=(const Unchecked &) = delete;
        const bool off;
    } unchecked(nesting(json) > MaxNamedNesting);
    return work();
}

} // namespace QtJsonLeak
