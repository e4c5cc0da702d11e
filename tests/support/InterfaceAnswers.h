#pragma once

#include "pluginterfaces/base/funknown.h"

#include <gtest/gtest.h>

#include <initializer_list>

// What an object of several VST 3 interface parts answers when asked for one of them.
struct InterfaceAnswer
{
    const char* name;
    const Steinberg::TUID& iid;
    Steinberg::tresult result;
};

// Checks each answer of the object's queryInterface: a part it hands out comes with one more
// reference on the object's one count, which the part's release gives back; a part it refuses
// leaves the out pointer null and the count as it was. The object is an SDK object (FObject).
template <typename Object>
void ExpectInterfaceAnswers(Object& object, std::initializer_list<InterfaceAnswer> answers)
{
    for (const InterfaceAnswer& answer : answers)
    {
        SCOPED_TRACE(answer.name);
        const Steinberg::int32 before = object.getRefCount();
        int notAPart = 0;
        void* part = &notAPart;
        EXPECT_EQ(object.queryInterface(answer.iid, &part), answer.result);
        if (answer.result != Steinberg::kResultOk)
        {
            EXPECT_EQ(part, nullptr);
            EXPECT_EQ(object.getRefCount(), before);
            continue;
        }
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(object.getRefCount(), before + 1);
        EXPECT_EQ(static_cast<Steinberg::FUnknown*>(part)->release(), static_cast<Steinberg::uint32>(before))
            << "the parts share one count";
    }
}
