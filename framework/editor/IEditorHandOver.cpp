#include "framework/editor/IEditorHandOver.h"

#include <cmath>

void IEditorHandOver::PostParamValue(int index, double normalised)
{
    if (!InParams(index) || !std::isfinite(normalised)) return;
    paramValue[index] = normalised;
    paramSet[index] = true;
    anything = true;
}

void IEditorHandOver::PostActivity(bool active)
{
    activity = active ? Activity::kActive : Activity::kIdle;
    anything = true;
}

void IEditorHandOver::PostLabel(int slot, int choice)
{
    if (!InLabels(slot)) return;
    label[slot] = choice;
    labelSet[slot] = true;
    anything = true;
}

void IEditorHandOver::PostCurvePoint(int slot, int point, float x, float y)
{
    if (!InCurves(slot) || point < 0 || point >= kCurvePoints || !std::isfinite(x) || !std::isfinite(y)) return;
    curve[slot][point] = Point{x, y};
    curveSet[slot] = static_cast<uint8_t>(curveSet[slot] | (1u << point));
    anything = true;
}

void IEditorHandOver::PostRepaint(int slot)
{
    if (!InRepaints(slot)) return;
    repaint[slot] = true;
    anything = true;
}

void IEditorHandOver::DropParamValue(int index)
{
    if (InParams(index)) paramSet[index] = false;
}

void IEditorHandOver::DropActivity()
{
    activity = Activity::kNone;
}

void IEditorHandOver::Take(IEditorHandOver& into)
{
    if (!anything)
    {
        into = IEditorHandOver();
        return;
    }
    into = *this;
    *this = IEditorHandOver();
}
