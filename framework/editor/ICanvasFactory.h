#pragma once

#include <cstdint>

class ICanvas;
class IEffectBase;

// The graphics object that a plug-in's editor is built on: the window layer's where the build has
// one, else the portable one that paints into its back buffer without a window. Null when memory
// runs out. Called while the plug-in instance is constructed.
ICanvas* NewEditorCanvas(IEffectBase* plug, int32_t width, int32_t height, int32_t fps);
