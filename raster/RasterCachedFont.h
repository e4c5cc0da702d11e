#pragma once

#include "raster/RasterBitmap.h"
#include "raster/RasterSysBitmap.h"

#include <cstdint>
#include <memory>

// A font of the system: an HFONT in the Windows build; natively a face with fixed metrics for
// tests (below). Opaque to everything outside the kit.
using RasterFontHandle = void*;

// How the system smooths the glyphs of a font (CreateFontA's quality in the Windows build: 0, 3, 4
// and 5 in this order; natively all draw alike).
enum class RasterFontQuality
{
    kDefault,
    kNonAntialiased,
    kAntialiased,
    kClearType,
};

// A new system font: `heightPx` is the cell height in pixels (as CreateFontA takes it: negative for
// the character height, 0 for the system's default), `orientationDeg` turns the glyphs
// counter-clockwise, weight 700 when bold, else 400. Null when the system cannot make it. The
// caller deletes it with RasterDeleteFontHandle, or hands it to a RasterCachedFont that owns it.
//
// Natively the face has fixed metrics, whatever its name: every character (every UTF-8 code
// point) is ceil(h / 2) pixels wide and h pixels high, h being |heightPx| (12 for 0), and drawing
// fills each character's cell, except a blank's, with the colour. Layout tests are exact there;
// the real glyphs are GDI's, tested in the Windows build.
RasterFontHandle RasterCreateFontHandle(const char* face, int32_t heightPx, int32_t orientationDeg, bool bold,
                                        bool italic, RasterFontQuality quality);
void RasterDeleteFontHandle(RasterFontHandle handle);

// A rectangle of the text calls, right and bottom exclusive.
struct RasterRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Draws and measures UTF-8 text with one system font. A new one has no font handle and draws
// black (0xFF000000) text over whatever lies below it (no background).
//
// Text lies in lines broken at CR, LF and CR LF; each line is aligned on its own within the box
// of the widest line. The system draws the glyphs as white coverage on black into a scratch
// bitmap of the font's own; the coverage then puts the colour onto the destination, opaque where
// the glyph covers fully (the system itself leaves the alpha of what it draws at 0), so the text
// shows in its colour on any destination. '&' is drawn as it is, never as a mnemonic prefix.
//
// Made, used and deleted on the UI thread only: the scratch bitmap is shared by every call.
class RasterCachedFont
{
public:
    // AttachHandle flags.
    static constexpr uint32_t kOwnsHandle = 0x200;        // the font deletes the handle with itself
    static constexpr uint32_t kPreferSystemText = 0x400;  // the system's text output: the kit's only one

    // DrawUtf8 flags (the values of the Win32 DrawText flags where there is one).
    static constexpr uint32_t kCentre = 0x1;
    static constexpr uint32_t kRight = 0x2;
    static constexpr uint32_t kNoClip = 0x100;
    static constexpr uint32_t kMeasureOnly = 0x400;
    static constexpr uint32_t kBlendByAlpha = 0x40000000;

    // A font that owns a new system font made as RasterCreateFontHandle makes it (attached with
    // kOwnsHandle | kPreferSystemText); null when either cannot be made.
    static std::unique_ptr<RasterCachedFont> Create(const char* face, int32_t heightPx, int32_t orientationDeg,
                                                    bool bold, bool italic, RasterFontQuality quality);

    RasterCachedFont() = default;
    ~RasterCachedFont();

    RasterCachedFont(const RasterCachedFont&) = delete;
    RasterCachedFont& operator=(const RasterCachedFont&) = delete;

    // Draws with `handle` from now on; with kOwnsHandle the font deletes it with itself (or when
    // another handle is attached). A handle it owned before is deleted, unless it is the same one.
    void AttachHandle(RasterFontHandle handle, uint32_t flags);
    RasterFontHandle Handle() const { return handle; }

    // The text colour, 0xAARRGGBB. Its alpha counts only with kBlendByAlpha.
    void SetForeground(uint32_t colour) { foreground = colour; }

    // Draws `length` bytes of `text` (up to its terminator when length is negative) into `rect` on
    // `dest`: lines start at rect.top; left-aligned at rect.left, with kCentre centred between
    // left and right (left + (right − left − width) / 2), with kRight ending at right. The text is
    // clipped to rect unless kNoClip is given, and always to `dest`. With kBlendByAlpha the
    // colour's alpha scales the coverage.
    //
    // kMeasureOnly draws nothing and needs no `dest`: rect.right := rect.left + the widest line's
    // width, rect.bottom := rect.top + the height of all lines (both 0 for empty text).
    //
    // False when nothing could be done: no handle, no text, no `dest` for drawing, the system
    // failed; empty text is true and draws nothing.
    bool DrawUtf8(RasterBitmap* dest, const char* text, int32_t length, RasterRect& rect, uint32_t flags);

private:
    // A scratch bitmap of at least width × height, or false.
    bool EnsureScratch(int32_t width, int32_t height);

    RasterFontHandle handle = nullptr;
    bool ownsHandle = false;
    uint32_t foreground = 0xFF000000u;
    std::unique_ptr<RasterSysBitmap> scratch;
};
