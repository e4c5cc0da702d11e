#pragma once

#include <cstdint>

class ICanvas;
class IEffectBase;
class IImageCache;

// Where an instance's editor comes from: the maker of its graphics object (whose
// LoadImageResource reads the images), the cache that shares decoded images between instances,
// and the module whose resources hold them. The module's instances take the module's own; tests
// give their own to see what a missing image or a refused graphics object does. Read while the
// instance is constructed, under the creation lock.
struct EditorSource
{
    ICanvas* (*makeCanvas)(IEffectBase* plug, int32_t width, int32_t height, int32_t fps);
    IImageCache* images;
    void* module;

    // The build's graphics object and the process's image cache, with the images read from
    // `module` (the module's handle as its entry recorded it; unused natively).
    static EditorSource Default(void* module = nullptr);
};
