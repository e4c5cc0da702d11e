#include "tools/host/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace host
{

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
    {
        error = path + " is a folder, not a file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
    {
        error = "cannot read " + path;
        return false;
    }
    bytes = std::move(read);
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file) file.close();
    if (!file)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace host
