#pragma once

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <atomic>
#include <string>

namespace host
{

// The context that the host hands to initialize. It answers IHostApplication with a name that the
// test sets, or, when told so, answers FUnknown alone, like a host without IHostApplication.
//
// The name is kept whole, in UTF-16, so it may be longer than a String128 holds and may carry
// units above 0xFF; getName hands out its first 127 units and a terminating zero, as the
// interface allows no more. createInstance makes nothing and answers kNotImplemented.
//
// The plug-in calls it on the UI thread, inside initialize. Reference counted: the plug-in keeps
// a reference while initialized. Make it with Steinberg::owned(new HostContext(...)), or keep it on
// the stack when it outlives the plug-in's terminate.
class HostContext : public Steinberg::Vst::IHostApplication
{
public:
    explicit HostContext(std::u16string name = u"Quorvitan Test Host");
    virtual ~HostContext();

    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

    // Set these before handing the context to initialize.
    void SetName(std::u16string newName) { name = std::move(newName); }
    const std::u16string& Name() const { return name; }
    // False: queryInterface answers kNoInterface for IHostApplication.
    void SetAnswersHostApplication(bool answers) { answersHostApplication = answers; }

    // How often getName was called, and the reference count, for checks of what the plug-in
    // asked and whether it released what it took.
    Steinberg::int32 NameQueries() const { return nameQueries; }
    Steinberg::int32 RefCount() const { return __funknownRefCount; }

    // IHostApplication
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID _iid, void** obj) override;

    DECLARE_FUNKNOWN_METHODS

private:
    std::u16string name;
    std::atomic<bool> answersHostApplication{true};
    std::atomic<Steinberg::int32> nameQueries{0};
};

}  // namespace host
