#pragma once
// Results files in the file system: each report appended in one piece.
#include "console/devices.hpp"

namespace zeltran {

class ResultsFileSystem : public ResultsFiles {
public:
    // The name goes to the file system as it is, relative to the working
    // directory. A failed append cuts the file back to its old length.
    void append(const std::string& name, std::string_view bytes) override;
};

// The fault code for an errno value of opening, writing or syncing a file.
FaultCode resultsFileFaultCode(int error);

}  // namespace zeltran
