#pragma once

#include <iosfwd>
#include <string>

namespace host
{

// Writes demo-input.wav (6 s at 44100 Hz, 32-bit float, a 220 Hz sine at half scale on the left,
// a 330 Hz sine at quarter scale on the right) and demo-notes.mid (format 0, four notes of
// falling velocity, the last with rising channel pressure) into folder, which it creates when
// needed, and prints their paths. Both builds write the same bytes. False, with the message in
// error, when the folder or a file cannot be written. Called on the host's one thread.
bool MakeDemoFiles(const std::string& folder, std::ostream& out, std::string& error);

}  // namespace host
