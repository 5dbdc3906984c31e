#pragma once
// The disk faults as console/fault_codes.hpp groups them. The program asks
// no such question (a file fault that is no bad name is taken as a disk
// fault); the tests check that the groups stay apart and that a device
// tells its disk's troubles with one of these.
#include <algorithm>
#include <array>

#include "console/fault_codes.hpp"

namespace zeltran::test {

inline bool isDiskFault(FaultCode code) {
    constexpr std::array<FaultCode, 5> diskCodes{deviceIoError, diskFull, deviceUnavailable, diskNotReady,
                                                 diskMediaError};
    return std::find(diskCodes.begin(), diskCodes.end(), code) != diskCodes.end();
}

}  // namespace zeltran::test
