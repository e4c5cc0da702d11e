#include "framework/core/IdentifyHost.h"

#include <cstring>

namespace
{
// Characters of the name that take part in the search.
constexpr int kWorkingLength = 255;

struct HostWord
{
    const char* word;
    HostKind code;
};

// Tried in this order, not in the order of the codes: where a name holds two
// words, the earlier row wins. The codes 6, 10, 11 and 19 are not used.
constexpr HostWord kHostWords[] = {
    {"cubase", 3},      {"reaper", 1},      {"nuendo", 4},
    {"cakewalk", 5},    {"samplitude", 8},  {"fruity", 7},
    {"live", 9},        {"melodyne", 12},   {"vstmanlib", 13},
    {"aulab", 14},      {"garageband", 22}, {"forte", 15},
    {"chainer", 16},    {"audition", 17},   {"orion", 18},
    {"sawstudio", 20},  {"logic", 21},      {"digital", 23},
    {"audiomulch", 25}, {"presonus", 26},   {"vst3plugintesthost", 27},
    {"protools", 2},    {"ardour", 28},     {"openmpt", 30},
    {"renoise", 29},    {"standalone", 24},
};

// Lowers A to Z only; every other byte, including those above 127, passes
// unchanged whatever the C locale says.
char LowerAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

HostKind IdentifyHost(const char* name)
{
    if (name == nullptr) return kHostOther;

    char lowered[kWorkingLength + 1];
    int length = 0;
    while (length < kWorkingLength && name[length] != '\0')
    {
        lowered[length] = LowerAsciiLetter(name[length]);
        ++length;
    }
    lowered[length] = '\0';

    for (const HostWord& entry : kHostWords)
    {
        if (std::strstr(lowered, entry.word) != nullptr) return entry.code;
    }
    return kHostOther;
}
