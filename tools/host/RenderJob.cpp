#include "tools/host/RenderJob.h"

#include "tools/host/DemoFiles.h"
#include "tools/host/ModuleListing.h"
#include "tools/host/Renderer.h"

namespace host
{

bool RenderJob::ListModule(const std::string& module, std::ostream& out)
{
    error.clear();
    return host::ListModule(module, out, error);
}

bool RenderJob::Render(const RenderSettings& settings, std::ostream& out)
{
    error.clear();
    Renderer renderer(settings, out, error);
    return renderer.Run();
}

bool RenderJob::MakeDemo(const std::string& folder, std::ostream& out)
{
    error.clear();
    return MakeDemoFiles(folder, out, error);
}

}  // namespace host
