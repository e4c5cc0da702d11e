// quorvitan-host: the command line of the test host. It parses the arguments into a job of
// RenderJob and runs it; kUsage below says how. Exit codes: 0 done, 1 the job failed (the message is on
// standard error), 2 the command line is wrong.

#include "tools/host/EditorShow.h"
#include "tools/host/RenderJob.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace
{
// Nothing ties this text to the code: the commands are matched again in Run and the options in
// ParseRender and ParseEditor, so a new or renamed option has to be changed in both places.
const char* const kUsage =
    "usage:\n"
    "  quorvitan-host info MODULE\n"
    "      lists the factory, its classes and, for each audio module class, its buses and parameters\n"
    "  quorvitan-host render MODULE --in IN.wav --out OUT.wav [options]\n"
    "      renders IN.wav through the first audio module class of MODULE into OUT.wav and prints\n"
    "      the peak gain that each note reached\n"
    "      --midi NOTES.mid          notes, channel pressure and controllers (format 0 or 1)\n"
    "      --format 16|24|float      the sample format of OUT.wav (default float)\n"
    "      --set ID=VALUE            sets a parameter in the first block (repeatable)\n"
    "      --set-at SECONDS:ID=VALUE sets a parameter in the block at that time (repeatable)\n"
    "      --block FRAMES            the largest block (default 512)\n"
    "      --double                  64-bit samples instead of 32-bit ones\n"
    "      --state-in FILE           restores this state before processing\n"
    "      --state-out FILE          saves the state after processing\n"
    "      ID is a parameter id (decimal or 0x hexadecimal) or its title; VALUE is normalised, 0 .. 1;\n"
    "      SECONDS is a time within IN.wav\n"
    "      IN.wav, NOTES.mid and the state file are read whole, up to 1 GiB each; OUT.wav and the\n"
    "      saved state replace their files only once both are written whole; on a terminal the\n"
    "      render shows its progress on standard error\n"
    "  quorvitan-host editor MODULE [options]\n"
    "      opens the editor of the first audio module class of MODULE in a window of its own (Windows,\n"
    "      or under Wine) and, while it is open, plays blocks into the plug-in at real-time pace as a\n"
    "      DAW does\n"
    "      --screenshot FILE.png     writes the window's pixels as a PNG file after the first paints\n"
    "                                and ends; the notes and changes are then played ahead, before\n"
    "                                the window opens, with no audio running\n"
    "      --seconds N               closes the window after that time (default: when the user\n"
    "                                closes it)\n"
    "      --set ID=VALUE            hands a parameter value to the plug-in before the editor opens\n"
    "      --set-at SECONDS:ID=VALUE changes a parameter at that time (automation; repeatable)\n"
    "      --midi NOTES.mid          plays the file's notes at their times\n"
    "      --loop SECONDS            plays the notes and the --set-at changes again every SECONDS\n"
    "                                (longer than the time of the last of them)\n"
    "      --in IN.wav               the blocks carry its samples, over and over (default silence)\n"
    "  quorvitan-host make-demo FOLDER\n"
    "      writes demo-input.wav and demo-notes.mid into FOLDER\n"
    "MODULE is a bundle folder NAME.vst3 or the module binary itself.\n";

// Run answers kWrongUsage before any job starts and kFailed once a job was tried and failed, so a
// script can tell a mistyped call from a bad input.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

// Answers the exit code itself, so that a caller reports and leaves in one return statement.
// Standard output is flushed first to keep what was already printed ahead of the message when both
// streams end up in one place.
int WrongUsage(const std::string& message)
{
    std::cout.flush();
    std::cerr << "quorvitan-host: " << message << "\n" << kUsage << std::flush;
    return kWrongUsage;
}

// A terminal shows the render's progress; a file or a pipe would only collect the carriage returns.
bool ErrorsGoToATerminal()
{
#ifdef _WIN32
    // Either call promises only a non-zero answer for a terminal, so the result is compared with 0
    // and not with 1.
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

// Answers false whatever it is given, so that a parser can set its message and fail in a single
// return.
bool Problem(std::string& problem, const std::string& message)
{
    problem = message;
    return false;
}

// Takes the text only when all of it is one finite number. As strtod reads it, leading blanks,
// exponents and hexadecimal pass too. The value is written even when the answer is false, so
// callers must not use it then.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // For "0.5x" strtod stops at the x, short of the end of the text, and the text is refused. The
    // finite check catches "inf" and "nan", and also "1e999", which overflows to infinity.
    return end == text.c_str() + text.size() && std::isfinite(value);
}

// ID=VALUE, split at the last '=' (a title may hold one).
bool ParseSetting(const std::string& text, host::ParamSetting& setting)
{
    // "Low=High=0.5" gives the parameter "Low=High" and the value 0.5. The parameter stays text
    // here; whether it names anything is not looked up.
    const size_t equals = text.rfind('=');
    // An '=' in first place would leave an empty parameter name.
    if (equals == std::string::npos || equals == 0) return false;
    setting.param = text.substr(0, equals);
    return ParseNumber(text.substr(equals + 1), setting.normalised);
}

// SECONDS:ID=VALUE, the time up to the first ':'.
bool ParseTimedSetting(const std::string& text, host::ParamSetting& setting)
{
    // A number holds no ':', so the first one must end the time even when the title has its own:
    // "1.5:Mix: Wet=0.25" gives 1.5 seconds, "Mix: Wet" and 0.25. Only the form is checked here;
    // ParseEditor adds its own range checks.
    const size_t colon = text.find(':');
    return colon != std::string::npos && ParseNumber(text.substr(0, colon), setting.seconds) &&
           ParseSetting(text.substr(colon + 1), setting);
}

// "32" is a second spelling of float, not a 32-bit integer format. Any other text leaves the
// encoding as it was.
bool ParseEncoding(const std::string& text, host::WavFile::Encoding& encoding)
{
    if (text == "16")
        encoding = host::WavFile::Encoding::kPcm16;
    else if (text == "24")
        encoding = host::WavFile::Encoding::kPcm24;
    else if (text == "float" || text == "32")
        encoding = host::WavFile::Encoding::kFloat32;
    else
        return false;
    return true;
}

// The settings of `render MODULE OPTIONS...`; false, with the problem, for a wrong command line.
bool ParseRender(const std::vector<std::string>& args, host::RenderSettings& settings, std::string& problem)
{
    // args[0] is the command and args[1] the module. Run has checked that both are there, so the
    // options start at index 2.
    settings.module = args[1];
    for (size_t i = 2; i < args.size(); ++i)
    {
        const std::string& option = args[i];
        // Tested before a value is asked for, as this option has none: further down it would
        // swallow the next argument, or be refused when it comes last.
        if (option == "--double")
        {
            settings.doublePrecision = true;
            continue;
        }
        // The name has not been compared with the known options yet, so a last argument may be
        // either a known option without its value or an unknown one; the message covers both.
        if (i + 1 >= args.size()) return Problem(problem, option + " needs a value, or is unknown");
        // Steps onto the value, and the loop's own step then moves past it. The value is taken as
        // it stands, even if it looks like an option: "--in --out" names an input file "--out".
        const std::string& value = args[++i];
        host::ParamSetting setting;
        double number = 0.0;
        if (option == "--in")
            settings.input = value;
        else if (option == "--out")
            settings.output = value;
        else if (option == "--midi")
            settings.midi = value;
        else if (option == "--state-in")
            settings.stateIn = value;
        else if (option == "--state-out")
            settings.stateOut = value;
        else if (option == "--format")
        {
            if (!ParseEncoding(value, settings.outputEncoding))
                return Problem(problem, "--format takes 16, 24 or float, not " + value);
        }
        else if (option == "--block")
        {
            // The parse comes first because the other tests need its number. 512.5 fails the floor
            // test, while "512.0" passes. The range test also keeps the cast below within int32.
            if (!ParseNumber(value, number) || number != std::floor(number) || number < 1 || number > 1048576)
                return Problem(problem, "--block takes a frame count from 1 to 1048576, not " + value);
            settings.blockSize = static_cast<int32_t>(number);
        }
        else if (option == "--set")
        {
            if (!ParseSetting(value, setting)) return Problem(problem, "--set takes ID=VALUE, not " + value);
            settings.changes.push_back(setting);
        }
        else if (option == "--set-at")
        {
            if (!ParseTimedSetting(value, setting))
                return Problem(problem, "--set-at takes SECONDS:ID=VALUE, not " + value);
            // Timed and untimed settings share one list here, in command-line order, whereas
            // ParseEditor keeps them in two.
            settings.changes.push_back(setting);
        }
        else
            return Problem(problem, "unknown option " + option);
    }
    // Checked only after the loop, since options may come in any order. An empty path given on the
    // command line counts as missing too.
    if (settings.input.empty() || settings.output.empty()) return Problem(problem, "render needs --in and --out");
    return true;
}

// The settings of `editor MODULE OPTIONS...`; false, with the problem, for a wrong command line.
bool ParseEditor(const std::vector<std::string>& args, host::EditorSettings& settings, std::string& problem)
{
    settings.module = args[1];
    for (size_t i = 2; i < args.size(); ++i)
    {
        const std::string& option = args[i];
        // Every editor option takes a value, so no option has to be picked out before this check
        // as in ParseRender.
        if (i + 1 >= args.size()) return Problem(problem, option + " needs a value, or is unknown");
        const std::string& value = args[++i];
        host::ParamSetting setting;
        if (option == "--screenshot")
            settings.screenshot = value;
        else if (option == "--seconds")
        {
            // The number is parsed straight into the settings and may stay there when refused; Run
            // drops the settings on a false answer.
            if (!ParseNumber(value, settings.seconds) || settings.seconds <= 0.0 || settings.seconds > 86400.0)
                return Problem(problem, "--seconds takes a time above 0, at most 86400, not " + value);
        }
        else if (option == "--set")
        {
            // The bounds themselves are allowed: 1 passes, and 1.01 ends as a usage error before
            // any window opens.
            if (!ParseSetting(value, setting) || setting.normalised < 0.0 || setting.normalised > 1.0)
                return Problem(problem, "--set takes ID=VALUE with VALUE 0 .. 1, not " + value);
            settings.changes.push_back(setting);
        }
        else if (option == "--set-at")
        {
            if (!ParseTimedSetting(value, setting) || setting.normalised < 0.0 || setting.normalised > 1.0 ||
                setting.seconds < 0.0)
                return Problem(problem, "--set-at takes SECONDS:ID=VALUE with VALUE 0 .. 1, not " + value);
            // Kept apart from the --set values, which have no time and go to the plug-in before
            // the editor opens.
            settings.automation.push_back(setting);
        }
        else if (option == "--loop")
        {
            // Whether the period outlasts the last note or change cannot be told yet: later
            // options may add changes, and the notes file has not been read.
            if (!ParseNumber(value, settings.loop) || settings.loop <= 0.0 || settings.loop > 3600.0)
                return Problem(problem, "--loop takes a time above 0, at most 3600, not " + value);
        }
        else if (option == "--midi")
            settings.midi = value;
        else if (option == "--in")
            settings.input = value;
        else
            return Problem(problem, "unknown option " + option);
    }
    return true;
}

// Runs the command and answers the exit code.
int Run(const std::vector<std::string>& args)
{
    host::RenderJob job;
    std::string problem;
    bool done = false;
    const std::string command = args.empty() ? "" : args[0];
    // The argument count is part of each condition, so a known command with a wrong count falls
    // through to the later branch that names it again and reports the count, not an unknown
    // command.
    if (command == "info" && args.size() == 2)
        done = job.ListModule(args[1], std::cout);
    else if (command == "make-demo" && args.size() == 2)
        done = job.MakeDemo(args[1], std::cout);
    else if (command == "render" && args.size() >= 2)
    {
        host::RenderSettings settings;
        if (!ParseRender(args, settings, problem)) return WrongUsage(problem);
        // Otherwise progress keeps the default of RenderSettings. The pointer is to a global
        // stream, which outlives the job.
        if (ErrorsGoToATerminal()) settings.progress = &std::cerr;
        done = job.Render(settings, std::cout);
    }
    else if (command == "editor" && args.size() >= 2)
    {
        host::EditorSettings settings;
        if (!ParseEditor(args, settings, problem)) return WrongUsage(problem);
        std::string error;
        // This is a free function with its own error text, so its failure is reported here; the
        // shared report below reads the job's error, which would know nothing of it.
        if (!host::ShowEditor(settings, std::cout, error))
        {
            std::cout.flush();
            std::cerr << "quorvitan-host: " << error << std::endl;
            return kFailed;
        }
        done = true;
    }
    else if (command == "info" || command == "make-demo" || command == "render" || command == "editor")
        return WrongUsage(command + ": wrong number of arguments");
    else
        return WrongUsage(command.empty() ? "no command" : "unknown command " + command);

    // Flushed before any message: Wine hands piped output on late otherwise.
    std::cout.flush();
    if (!done)
    {
        std::cerr << "quorvitan-host: " << job.Error() << std::endl;
        return kFailed;
    }
    return kDone;
}
}  // namespace

int main(int argc, char** argv)
{
    // Leaves out argv[0], the program's name, so that args[0] is the command.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help counts only as the sole argument, and the size test also guards args[0]. Asked for, the
    // usage goes to standard output with code 0; after a mistake it goes to standard error with
    // code 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help"))
    {
        std::cout << kUsage << std::flush;
        return kDone;
    }
    return Run(args);
}
