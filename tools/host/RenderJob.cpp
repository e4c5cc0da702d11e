#include "tools/host/RenderJob.h"

#include "tools/host/DemoFiles.h"
#include "tools/host/ModuleListing.h"
#include "tools/host/Renderer.h"

#include <new>
#include <stdexcept>

namespace host
{
namespace
{
// Runs a job. Running out of memory (an input too large to hold as samples) ends it with a
// message instead of an exception: the job's objects are gone by then, the module unloaded.
template <typename Job>
bool Guarded(const std::string& what, std::string& error, Job job)
{
    error.clear();
    try
    {
        return job();
    }
    catch (const std::bad_alloc&)
    {
    }
    catch (const std::length_error&)
    {
    }
    error = "not enough memory to " + what;
    return false;
}
}  // namespace

bool RenderJob::ListModule(const std::string& module, std::ostream& out)
{
    return Guarded("list " + module, error, [&] { return host::ListModule(module, out, error); });
}

bool RenderJob::Render(const RenderSettings& settings, std::ostream& out)
{
    return Guarded("render " + settings.input, error,
                   [&]
                   {
                       Renderer renderer(settings, out, error);
                       return renderer.Run();
                   });
}

bool RenderJob::MakeDemo(const std::string& folder, std::ostream& out)
{
    return Guarded("make the demo in " + folder, error, [&] { return MakeDemoFiles(folder, out, error); });
}

}  // namespace host
