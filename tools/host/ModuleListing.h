#pragma once

#include <iosfwd>
#include <string>

namespace host
{

// Lists a module (a bundle folder or its binary) as text: the factory, its classes and, for every
// audio module class, its buses, latency, sample sizes and parameters (ids, titles, units,
// defaults, step counts, flags). Each audio module class is instantiated and initialised for
// it. False, with the message in error, when the module does not load or a class cannot be
// instantiated. Called on the host's one thread.
bool ListModule(const std::string& module, std::ostream& out, std::string& error);

}  // namespace host
