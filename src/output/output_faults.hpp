#pragma once
// What the system does when the printer or a results file fails: a message
// under the question row, then a retry or giving up on that output.
#include "console/devices.hpp"

namespace zeltran {

class Console;
struct OutputFaultCounts;

enum class FaultOutcome {
    retry,   // printer: the report again from its first line; file: the name question again
    giveUp,  // printer: on to the save question; file: on to the another-race question
};

// Names the file system refused; any other file fault is the disk's.
bool isBadNameFault(FaultCode code);

// 25 (hardware) and 27 (out of paper) are retried three times a run; any
// other printer code is taken as a hardware fault. noPrinterFault and
// noPrintServiceFault give up at once and count no retry.
FaultOutcome onPrinterFault(Console& console, FaultCode code, OutputFaultCounts& counts);

// Both file groups share three retries a run; a code in neither group is
// taken as a disk fault.
FaultOutcome onFileFault(Console& console, FaultCode code, OutputFaultCounts& counts);

}  // namespace zeltran
