/*
 * Looks up this process's memory figures by name in /proc/self/status, opened afresh at each call,
 * and throws when the name is not there.
 */
#include "measure/process_status.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

long statusKiB(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    // The colon must follow the name directly, so a longer name with the same start does not
    // match. stol skips the blanks and stops before the unit.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stol(line.substr(field.size() + 1));
    throw std::runtime_error("/proc/self/status has no " + std::string(field));
}

} // namespace

long measure::residentKiB()
{
    return statusKiB("VmRSS");
}

long measure::peakResidentKiB()
{
    return statusKiB("VmHWM");
}

long measure::mappedKiB()
{
    return statusKiB("VmSize");
}
