#pragma once
// The numbers with which printer and file output report a failure, the
// classic error numbers of the system's language, named once.
#include <cstdint>

namespace zeltran {

using FaultCode = std::int16_t;

// No printer to print on at all (none set up, or no print service): not a
// fault of a printer, so it is not retried.
constexpr FaultCode noPrinterFault = -1;
// A print service that takes requests and answers none in time: nor is this
// retried, and the time it took is wait enough.
constexpr FaultCode noPrintServiceFault = -2;

// The printer.
constexpr FaultCode deviceFault = 25;
constexpr FaultCode outOfPaper = 27;

// A results file whose name or place will not do: the user is asked for
// another name.
constexpr FaultCode badFileNameOrNumber = 52;
constexpr FaultCode badFileMode = 54;
constexpr FaultCode badRecordNumber = 63;
constexpr FaultCode badFileName = 64;
constexpr FaultCode permissionDenied = 70;
constexpr FaultCode pathFileAccessError = 75;
constexpr FaultCode pathNotFound = 76;

// A results file on a disk in trouble: the save may be tried again.
constexpr FaultCode deviceIoError = 57;
constexpr FaultCode diskFull = 61;
constexpr FaultCode deviceUnavailable = 68;
constexpr FaultCode diskNotReady = 71;
constexpr FaultCode diskMediaError = 72;

}  // namespace zeltran
