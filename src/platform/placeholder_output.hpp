#pragma once
// Stand-ins for the printer and the results files until the real ones are
// in: no printer at all, and files appended with plain streams.
#include <string>
#include <string_view>

#include "console/devices.hpp"

namespace zeltran {

// Every hard copy fails as a device that is not there (68).
class PlaceholderPrinter : public Printer {
public:
    void begin() override;
    void writeLine(std::string_view text) override;
    void end() override;
};

class PlaceholderResultsFiles : public ResultsFiles {
public:
    // 75 when the file cannot be opened, 57 when the write fails (the file
    // is cut back to its old length).
    void append(const std::string& name, std::string_view bytes) override;
};

}  // namespace zeltran
