#include "platform/placeholder_output.hpp"

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <system_error>

namespace zeltran {

void PlaceholderPrinter::begin() { throw OutputFault{68}; }
void PlaceholderPrinter::writeLine(std::string_view) { throw OutputFault{68}; }
void PlaceholderPrinter::end() {}

void PlaceholderResultsFiles::append(const std::string& name, std::string_view bytes) {
    std::error_code missing;
    const std::uintmax_t oldSize = std::filesystem::file_size(name, missing);
    std::ofstream file(name, std::ios::binary | std::ios::app);
    if (!file) throw OutputFault{75};
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::error_code ignored;
        if (missing) {
            std::filesystem::remove(name, ignored);
        } else {
            std::filesystem::resize_file(name, oldSize, ignored);
        }
        throw OutputFault{57};
    }
}

}  // namespace zeltran
