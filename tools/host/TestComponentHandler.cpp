/*
 * Records what a plug-in's controller asks of its host as a list of comparable Call values. The
 * interface methods build each value with the same named constructors that a test uses for its
 * expectations, and append it under the mutex. Calls and Menus return copies made under that lock,
 * so a reader never walks a vector that is growing. Two switches decide which interfaces
 * queryInterface admits to.
 */
#include "tools/host/TestComponentHandler.h"

#include "tools/host/TestContextMenu.h"

#include <ostream>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{

// Fields that a kind has no use for keep their defaults, here and in the other named constructors,
// so operator== can compare all five fields whatever the kind.
TestComponentHandler::Call TestComponentHandler::Call::BeginEdit(ParamID id)
{
    Call call;
    call.kind = Kind::kBeginEdit;
    call.id = id;
    return call;
}

TestComponentHandler::Call TestComponentHandler::Call::PerformEdit(ParamID id, ParamValue value)
{
    Call call;
    call.kind = Kind::kPerformEdit;
    call.id = id;
    call.value = value;
    return call;
}

TestComponentHandler::Call TestComponentHandler::Call::EndEdit(ParamID id)
{
    Call call;
    call.kind = Kind::kEndEdit;
    call.id = id;
    return call;
}

TestComponentHandler::Call TestComponentHandler::Call::RestartComponent(int32 flags)
{
    Call call;
    call.kind = Kind::kRestartComponent;
    call.flags = flags;
    return call;
}

TestComponentHandler::Call TestComponentHandler::Call::SetDirty(bool state)
{
    Call call;
    call.kind = Kind::kSetDirty;
    call.flags = state ? 1 : 0;
    return call;
}

TestComponentHandler::Call TestComponentHandler::Call::RequestOpenEditor(const std::string& name)
{
    Call call;
    call.kind = Kind::kRequestOpenEditor;
    call.text = name;
    return call;
}

TestComponentHandler::Call TestComponentHandler::Call::StartGroupEdit()
{
    Call call;
    call.kind = Kind::kStartGroupEdit;
    return call;
}

TestComponentHandler::Call TestComponentHandler::Call::FinishGroupEdit()
{
    Call call;
    call.kind = Kind::kFinishGroupEdit;
    return call;
}

TestComponentHandler::Call TestComponentHandler::Call::CreateContextMenu(ParamID id)
{
    Call call;
    call.kind = Kind::kCreateContextMenu;
    call.id = id;
    return call;
}

bool TestComponentHandler::Call::operator==(const Call& other) const
{
    // The value is compared exactly, without tolerance: a recorded 0.1 + 0.2 does not equal an
    // expected 0.3.
    return kind == other.kind && id == other.id && value == other.value && flags == other.flags && text == other.text;
}

std::ostream& operator<<(std::ostream& out, const TestComponentHandler::Call& call)
{
    using Kind = TestComponentHandler::Call::Kind;
    switch (call.kind)
    {
    case Kind::kBeginEdit: return out << "beginEdit(" << call.id << ")";
    case Kind::kPerformEdit: return out << "performEdit(" << call.id << ", " << call.value << ")";
    case Kind::kEndEdit: return out << "endEdit(" << call.id << ")";
    // Flags of 10 print as 0xa. std::hex stays set on the stream, so without std::dec the ids of
    // later calls would print in hexadecimal too.
    case Kind::kRestartComponent: return out << "restartComponent(0x" << std::hex << call.flags << std::dec << ")";
    case Kind::kSetDirty: return out << "setDirty(" << call.flags << ")";
    case Kind::kRequestOpenEditor: return out << "requestOpenEditor(\"" << call.text << "\")";
    case Kind::kStartGroupEdit: return out << "startGroupEdit()";
    case Kind::kFinishGroupEdit: return out << "finishGroupEdit()";
    case Kind::kCreateContextMenu: return out << "createContextMenu(" << call.id << ")";
    }
    return out << "unknown call";
}

// FUNKNOWN_CTOR sets the count to 1, the creator's own reference. On the stack that reference
// keeps balanced addRef and release calls from reaching zero, where release would delete the
// object.
TestComponentHandler::TestComponentHandler(){FUNKNOWN_CTOR}

TestComponentHandler::~TestComponentHandler(){FUNKNOWN_DTOR}

std::vector<TestComponentHandler::Call> TestComponentHandler::Calls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
}

void TestComponentHandler::ClearCalls()
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.clear();
}

// Each copied IPtr adds a reference for as long as the returned vector lives. A menu that the
// plug-in has released therefore shows a RefCount of 2 through it: the handler's and the copy's.
std::vector<IPtr<TestContextMenu>> TestComponentHandler::Menus() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return menus;
}

void TestComponentHandler::Record(const Call& call)
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(call);
}

tresult PLUGIN_API TestComponentHandler::beginEdit(ParamID id)
{
    Record(Call::BeginEdit(id));
    return kResultOk;
}

tresult PLUGIN_API TestComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    Record(Call::PerformEdit(id, valueNormalized));
    return kResultOk;
}

tresult PLUGIN_API TestComponentHandler::endEdit(ParamID id)
{
    Record(Call::EndEdit(id));
    return kResultOk;
}

tresult PLUGIN_API TestComponentHandler::restartComponent(int32 flags)
{
    Record(Call::RestartComponent(flags));
    return kResultOk;
}

tresult PLUGIN_API TestComponentHandler::setDirty(TBool state)
{
    // Any non-zero TBool counts as true: setDirty(2) is recorded with flags 1 and equals
    // Call::SetDirty(true).
    Record(Call::SetDirty(state != 0));
    return kResultOk;
}

tresult PLUGIN_API TestComponentHandler::requestOpenEditor(FIDString name)
{
    // A std::string must not be built from a null pointer, so a null name is replaced first.
    Record(Call::RequestOpenEditor(name != nullptr ? name : ""));
    return kResultOk;
}

tresult PLUGIN_API TestComponentHandler::startGroupEdit()
{
    Record(Call::StartGroupEdit());
    return kResultOk;
}

tresult PLUGIN_API TestComponentHandler::finishGroupEdit()
{
    Record(Call::FinishGroupEdit());
    return kResultOk;
}

IContextMenu* PLUGIN_API TestComponentHandler::createContextMenu(IPlugView* plugView, const ParamID* paramID)
{
    const ParamID id = paramID != nullptr ? *paramID : kNoParamId;
    std::lock_guard<std::mutex> lock(mutex);
    // Appended directly, because Record would lock the same non-recursive mutex again and
    // deadlock.
    calls.push_back(Call::CreateContextMenu(id));
    // The call is recorded even when no menu is made. This also covers a plug-in that obtained
    // IComponentHandler3 before the switch went to kNoInterface: its pointer still works, but it
    // gets null.
    if (contextMenus != ContextMenus::kMade) return nullptr;
    // The new menu's one reference goes to the caller; the handler adds its own.
    auto* menu = new TestContextMenu(plugView, id);
    menus.push_back(IPtr<TestContextMenu>(menu));
    return menu;
}

tresult PLUGIN_API TestComponentHandler::queryInterface(const TUID _iid, void** obj)
{
    if (obj == nullptr) return kInvalidArgument;
    // QUERY_INTERFACE adds a reference and returns on a match. Each of the three bases brings its
    // own FUnknown, so one of them is named here; FUnknown must give the same pointer on every
    // query, as COM-style identity depends on it.
    QUERY_INTERFACE(_iid, obj, FUnknown::iid, IComponentHandler)
    QUERY_INTERFACE(_iid, obj, IComponentHandler::iid, IComponentHandler)
    if (answersHandler2)
    {
        QUERY_INTERFACE(_iid, obj, IComponentHandler2::iid, IComponentHandler2)
    }
    if (contextMenus != ContextMenus::kNoInterface)
    {
        QUERY_INTERFACE(_iid, obj, IComponentHandler3::iid, IComponentHandler3)
    }
    *obj = nullptr;
    return kNoInterface;
}

IMPLEMENT_REFCOUNT(TestComponentHandler)

}  // namespace host
