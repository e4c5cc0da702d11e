# Debian's copy of the VST 3 SDK, built as a static library. It is included as a system directory
# and compiled without our warning flags.
set(QUORVITAN_VST3_SDK "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
    CACHE PATH "Folder of the VST 3 SDK sources")
if(NOT EXISTS "${QUORVITAN_VST3_SDK}/pluginterfaces/base/funknown.h")
  message(FATAL_ERROR "VST 3 SDK not found at ${QUORVITAN_VST3_SDK} (scripts/setup.sh installs it)")
endif()

set(_sdk "${QUORVITAN_VST3_SDK}")
add_library(vst3sdk STATIC
  ${_sdk}/base/source/baseiids.cpp
  ${_sdk}/base/source/fbuffer.cpp
  ${_sdk}/base/source/fdebug.cpp
  ${_sdk}/base/source/fobject.cpp
  ${_sdk}/base/source/fstreamer.cpp
  ${_sdk}/base/source/fstring.cpp
  ${_sdk}/base/source/updatehandler.cpp
  ${_sdk}/base/thread/source/flock.cpp
  ${_sdk}/pluginterfaces/base/conststringtable.cpp
  ${_sdk}/pluginterfaces/base/coreiids.cpp
  ${_sdk}/pluginterfaces/base/funknown.cpp
  ${_sdk}/pluginterfaces/base/ustring.cpp
  ${_sdk}/public.sdk/source/common/memorystream.cpp
  ${_sdk}/public.sdk/source/common/pluginview.cpp
  ${_sdk}/public.sdk/source/vst/hosting/hostclasses.cpp
  ${_sdk}/public.sdk/source/vst/hosting/pluginterfacesupport.cpp
  ${_sdk}/public.sdk/source/vst/vstbus.cpp
  ${_sdk}/public.sdk/source/vst/vstcomponent.cpp
  ${_sdk}/public.sdk/source/vst/vstcomponentbase.cpp
  ${_sdk}/public.sdk/source/vst/vsteditcontroller.cpp
  ${_sdk}/public.sdk/source/vst/vstinitiids.cpp
  ${_sdk}/public.sdk/source/vst/vstparameters.cpp
  ${_sdk}/public.sdk/source/vst/vstpresetfile.cpp
  # The interface IDs that the copy declares and uses but does not define (sdk/README.md).
  ${CMAKE_SOURCE_DIR}/sdk/public.sdk/source/main/plugviewiids.cpp
)
target_include_directories(vst3sdk SYSTEM PUBLIC "${_sdk}")
target_compile_definitions(vst3sdk PUBLIC RELEASE=1)
target_compile_options(vst3sdk PRIVATE -w)
if(WIN32)
  target_link_libraries(vst3sdk PUBLIC ole32)
endif()

# Our stand-ins for the SDK pieces that Debian's copy lacks (sdk/README.md). The module entry
# sources are compiled into the module itself, so that the linker always keeps them.
add_library(vst3sdk_standins STATIC
  ${CMAKE_SOURCE_DIR}/sdk/public.sdk/source/vst/vstsinglecomponenteffect.cpp
  ${CMAKE_SOURCE_DIR}/sdk/public.sdk/source/main/pluginfactory.cpp
)
target_include_directories(vst3sdk_standins SYSTEM PUBLIC ${CMAKE_SOURCE_DIR}/sdk)
target_link_libraries(vst3sdk_standins PUBLIC vst3sdk)
quorvitan_warnings(vst3sdk_standins)
if(WIN32)
  set(QUORVITAN_MODULE_ENTRY_SOURCE ${CMAKE_SOURCE_DIR}/sdk/public.sdk/source/main/dllmain.cpp)
else()
  set(QUORVITAN_MODULE_ENTRY_SOURCE ${CMAKE_SOURCE_DIR}/sdk/public.sdk/source/main/linuxmain.cpp)
endif()
