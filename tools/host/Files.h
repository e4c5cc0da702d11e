#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host
{

// Whole files in and out of memory, for the command-line host. Each answers false with a message
// that names the file on any failure. Called on the host's one thread.

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace host
