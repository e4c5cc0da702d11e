#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

namespace host
{

class TestContextMenu;

// The host's component handler, given to the edit controller with setComponentHandler. It records
// every call the controller makes, in order, and answers kResultOk. Besides IComponentHandler it
// answers IComponentHandler2 and IComponentHandler3 unless the test switches them off, so that a
// test can also play a host without them.
//
// The plug-in calls it from the UI thread. The record is guarded by a mutex, so the test may read
// it from another thread (for example while the audio thread runs); the switches are atomic.
// Reference counted: make it with Steinberg::owned(new TestComponentHandler), or keep it on the
// stack when it outlives every reference that the plug-in takes.
class TestComponentHandler : public Steinberg::Vst::IComponentHandler,
                             public Steinberg::Vst::IComponentHandler2,
                             public Steinberg::Vst::IComponentHandler3
{
public:
    // One recorded call. The named constructors build the calls a test expects.
    struct Call
    {
        enum class Kind
        {
            kBeginEdit,
            kPerformEdit,
            kEndEdit,
            kRestartComponent,
            kSetDirty,
            kRequestOpenEditor,
            kStartGroupEdit,
            kFinishGroupEdit,
            kCreateContextMenu,
        };

        Kind kind = Kind::kBeginEdit;
        // The parameter of an edit or of a context menu (kNoParamId for a menu without one).
        Steinberg::Vst::ParamID id = 0;
        // The normalised value of performEdit.
        Steinberg::Vst::ParamValue value = 0.0;
        // The flags of restartComponent; the state of setDirty as 1 or 0.
        Steinberg::int32 flags = 0;
        // The view name of requestOpenEditor.
        std::string text;

        static Call BeginEdit(Steinberg::Vst::ParamID id);
        static Call PerformEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
        static Call EndEdit(Steinberg::Vst::ParamID id);
        static Call RestartComponent(Steinberg::int32 flags);
        static Call SetDirty(bool state);
        static Call RequestOpenEditor(const std::string& name);
        static Call StartGroupEdit();
        static Call FinishGroupEdit();
        static Call CreateContextMenu(Steinberg::Vst::ParamID id);

        bool operator==(const Call& other) const;
        bool operator!=(const Call& other) const { return !(*this == other); }
    };

    // What the handler offers for context menus.
    enum class ContextMenus
    {
        kMade,         // answers IComponentHandler3; createContextMenu makes a TestContextMenu
        kRefused,      // answers IComponentHandler3; createContextMenu answers null
        kNoInterface,  // does not answer IComponentHandler3
    };

    TestComponentHandler();
    virtual ~TestComponentHandler();

    TestComponentHandler(const TestComponentHandler&) = delete;
    TestComponentHandler& operator=(const TestComponentHandler&) = delete;

    void SetContextMenus(ContextMenus mode) { contextMenus = mode; }
    // False: queryInterface answers kNoInterface for IComponentHandler2.
    void SetAnswersHandler2(bool answers) { answersHandler2 = answers; }

    // A copy of the calls so far, in the order they came.
    std::vector<Call> Calls() const;
    void ClearCalls();
    // Every menu that createContextMenu made, in order; the handler keeps a reference to each, so
    // a test can inspect a menu after the plug-in has released it.
    std::vector<Steinberg::IPtr<TestContextMenu>> Menus() const;

    // The reference count, for tests that check that the plug-in releases what it takes.
    Steinberg::int32 RefCount() const { return __funknownRefCount; }

    // IComponentHandler
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    // IComponentHandler2
    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString name) override;
    Steinberg::tresult PLUGIN_API startGroupEdit() override;
    Steinberg::tresult PLUGIN_API finishGroupEdit() override;

    // IComponentHandler3
    Steinberg::Vst::IContextMenu* PLUGIN_API createContextMenu(Steinberg::IPlugView* plugView,
                                                               const Steinberg::Vst::ParamID* paramID) override;

    DECLARE_FUNKNOWN_METHODS

private:
    void Record(const Call& call);

    std::atomic<ContextMenus> contextMenus{ContextMenus::kMade};
    std::atomic<bool> answersHandler2{true};

    mutable std::mutex mutex;
    std::vector<Call> calls;
    std::vector<Steinberg::IPtr<TestContextMenu>> menus;
};

// Prints a call as gtest shows it in a failed comparison, e.g. "performEdit(3, 0.5)".
std::ostream& operator<<(std::ostream& out, const TestComponentHandler::Call& call);

}  // namespace host
