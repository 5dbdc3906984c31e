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
    // take `requestWait`; past it the service counts as not there.
    explicit CupsPrinter(std::string libraryName = "libcups.so.2",
                         std::chrono::milliseconds requestWait = printServiceWait(std::chrono::seconds(5)));
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // Loads libcups and checks the destination: noPrinterFault without
    // libcups or a default destination, 27 out of paper, 25 stopped or not
    // accepting jobs.
    void begin() override;
    // Kept until end(), which sends the report as one job. A job that
    // fails is cancelled and gives 25.
    void writeLine(std::string_view text) override;
    void end() override;

    // While a request is out, a signal that ends the run gives up on it:
    // `wakeFd` turns readable when a signal comes, `ending` says whether it
    // is one that ends the run.
    void giveUpWhen(int wakeFd, std::function<bool()> ending);

    struct Library;

private:
    const Library& library();
    // Runs `work` in a child process, which calls `progress` after each
    // request and ends with its fault code (0 for none).
    void inChild(const std::function<FaultCode(const std::function<void()>& progress)>& work);

    std::string libraryName_;
    std::chrono::milliseconds requestWait_;
    int wakeFd_ = -1;
    std::function<bool()> ending_;
    std::unique_ptr<Library> library_;
    std::string job_;
};

// What a destination's printer-state, printer-state-reasons and
// printer-is-accepting-jobs options say of printing now: nothing when a
// job can go, else the fault code.
std::optional<FaultCode> cupsDestinationFault(std::string_view state, std::string_view reasons,
                                              std::string_view accepting);

}  // namespace zeltran
