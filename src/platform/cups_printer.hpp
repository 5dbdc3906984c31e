#pragma once
// The hard copy on the user's default CUPS destination, as plain text.
// libcups is loaded only when a hard copy is first asked for, so the
// program runs on machines without it.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/devices.hpp"
#include "platform/test_time.hpp"

namespace zeltran {

class CupsPrinter : public Printer {
public:
    // Each request to the print service runs in a child process and may
    // take `requestWait`; past it the service counts as not answering. A
    // job the service has taken is followed for `followWait`, long enough
    // for a printer that takes the bytes and then stops to show it.
    explicit CupsPrinter(std::string libraryName = "libcups.so.2",
                         std::chrono::milliseconds requestWait = printServiceWait(std::chrono::seconds(5)),
                         std::chrono::milliseconds followWait = printFollowWait(std::chrono::seconds(3)));
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // Loads libcups and checks the destination: noPrinterFault without
    // libcups or a default destination, noPrintServiceFault when the
    // service does not answer, 27 out of paper, 25 stopped or not accepting
    // jobs.
    void begin() override;
    // Kept until end(), which sends the report as one job and follows it
    // until it is printed, its queue stops or reports a new error, or
    // `followWait` has passed. A job that fails, or whose queue stops, is
    // cancelled and gives 25, or 27 out of paper. So is one not printed in
    // that time while a reason behind an earlier fault still stands: the
    // printer still out of paper at the retry.
    void writeLine(std::string_view text) override;
    void end() override;

    // While a request is out, a signal that ends the run gives up on it:
    // `wakeFd` turns readable when a signal comes, `ending` says whether it
    // is one that ends the run.
    void giveUpWhen(int wakeFd, std::function<bool()> ending);

    struct Library;
    // The child's word to the program: a request answered, the job taken.
    class Link;

private:
    const Library& library();
    // Runs `work` in a child process, which tells `link` after each
    // request and ends with its fault code (0 for none).
    void inChild(const std::function<FaultCode(const Link& link)>& work);

    std::string libraryName_;
    std::chrono::milliseconds requestWait_;
    std::chrono::milliseconds followWait_;
    int wakeFd_ = -1;
    std::function<bool()> ending_;
    std::unique_ptr<Library> library_;
    std::string job_;
    // The printer's reasons at the faults met since a hard copy last went
    // through without one; any other reason a later job finds standing was
    // there before the trouble, left over from another job.
    std::string faultReasons_;
};

// What a destination's printer-state, printer-state-reasons and
// printer-is-accepting-jobs options say of printing now: nothing when a
// job can go, else the fault code.
std::optional<FaultCode> cupsDestinationFault(std::string_view state, std::string_view reasons,
                                              std::string_view accepting);

// The printer's reasons before a job, as printer-state-reasons lists.
struct CupsReasonsBefore {
    std::string_view atSending;  // when the job was sent
    std::string_view ofFaults;   // at the faults since a hard copy last went through
};

// A job the service has taken, as its job-state (an IPP enum) and its
// printer's printer-state and printer-state-reasons tell it, beside the
// reasons before it; `followOver` once the job has had its time.
struct CupsJobCheck {
    bool settled = false;            // nothing more to wait for
    std::optional<FaultCode> fault;  // why the job will not print as it is
    bool operator==(const CupsJobCheck&) const = default;
};
CupsJobCheck cupsJobCheck(int jobState, std::string_view printerState, std::string_view reasons,
                          const CupsReasonsBefore& before, bool followOver);

}  // namespace zeltran
