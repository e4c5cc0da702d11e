#include "framework/editor/win32/ICanvasWin.h"

#include <cctype>
#include <cstring>

// The address check of OpenLink, the same in both builds.

namespace
{
bool StartsWithScheme(const char* url, const char* scheme)
{
    const size_t length = std::strlen(scheme);
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}
}  // namespace

bool ICanvasWin::IsWebAddress(const char* url)
{
    if (url == nullptr) return false;
    size_t rest = 0;
    if (StartsWithScheme(url, "https://"))
        rest = 8;
    else if (StartsWithScheme(url, "http://"))
        rest = 7;
    else
        return false;
    if (url[rest] == '\0') return false;
    for (const char* c = url; *c != '\0'; ++c)
    {
        const unsigned char code = static_cast<unsigned char>(*c);
        if (code < 0x20 || code == 0x7F) return false;
    }
    return true;
}
