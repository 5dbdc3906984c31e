// The format engine: a value that fits fills exactly the field, one that
// does not is marked with "%" and shown whole, and what is shown is the
// value rounded to the field's decimals. Text fields are exactly their width.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "numbers/using_format.hpp"

using namespace zeltran;

namespace {

using zeltran::fuzz::check;

struct Field {
    bool plus = false;
    int wholePlaces = 0;
    int decimals = 0;
    std::string lead;
    std::string trail;

    std::string format() const {
        std::string f = lead + (plus ? "+" : "") + std::string(static_cast<std::size_t>(wholePlaces), '#');
        if (decimals > 0) f += "." + std::string(static_cast<std::size_t>(decimals), '#');
        return f + trail;
    }
    std::size_t width() const {
        return (plus ? 1u : 0u) + static_cast<std::size_t>(wholePlaces) +
               (decimals > 0 ? 1u + static_cast<std::size_t>(decimals) : 0u);
    }
};

// The shown number is the value rounded to the decimals (half a unit of the
// last place, and the double's own rounding when read back).
void checkShownNumber(std::string_view shown, const Field& field, double value) {
    std::string_view number = shown;
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    check(!number.empty());
    const bool signed_ = number.front() == '+' || number.front() == '-';
    if (field.plus) check(signed_);
    if (number.front() == '-') check(value < 0);
    if (number.front() == '+') check(value >= 0);
    const std::string_view digits = signed_ ? number.substr(1) : number;
    check(digits.find_first_not_of("0123456789.") == std::string_view::npos);
    const std::size_t point = digits.find('.');
    check((point == std::string_view::npos) == (field.decimals == 0));
    if (point != std::string_view::npos) check(digits.size() - point - 1 == static_cast<std::size_t>(field.decimals));
    const std::string_view whole = digits.substr(0, point);
    check(whole.size() <= 1 || whole.front() != '0');

    double read = 0;
    const std::string text(digits);
    std::from_chars(text.data(), text.data() + text.size(), read);
    const double halfUnit = 0.5 * std::pow(10.0, -field.decimals);
    check(std::fabs(read - std::fabs(value)) <= halfUnit * (1 + 1e-9) + std::fabs(value) * 0x1p-52);
}

void checkNumberField(const Field& field, double value) {
    const std::string out = formatUsing(field.format(), value);
    check(out.size() >= field.lead.size() + field.trail.size());
    check(out.compare(0, field.lead.size(), field.lead) == 0);
    check(out.compare(out.size() - field.trail.size(), field.trail.size(), field.trail) == 0);
    const std::string_view shown =
        std::string_view(out).substr(field.lead.size(), out.size() - field.lead.size() - field.trail.size());
    if (!std::isfinite(value)) {
        check(!shown.empty() && shown.front() == '%');
        return;
    }
    if (shown.front() == '%') {
        // Too wide: wider than the field by at least the one more place.
        check(shown.size() >= field.width() + 2);
        check(shown[1] != ' ');
        checkShownNumber(shown.substr(1), field, value);
    } else {
        check(shown.size() == field.width());
        checkShownNumber(shown, field, value);
    }
}

void checkTextField(std::size_t blanks, const std::string& lead, std::string_view text) {
    const std::string format = lead + "\\" + std::string(blanks, ' ') + "\\";
    const std::string out = formatUsing(format, text);
    const std::size_t width = blanks + 2;
    check(out.size() == lead.size() + width);
    std::string expected(text.substr(0, width));
    expected.resize(width, ' ');
    check(out.substr(lead.size()) == expected);
}

template <typename T>
T readValue(const std::uint8_t* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t shape = data[0];
    const std::uint8_t extras = data[1];
    data += 2;
    size -= 2;

    Field field;
    field.plus = shape & 1;
    field.wholePlaces = (shape >> 1) & 7;
    field.decimals = (shape >> 4) & 7;
    if (field.wholePlaces + field.decimals == 0) field.wholePlaces = 1;
    field.lead = std::string(extras & 3, ' ');
    field.trail = std::string((extras >> 2) & 3, ' ');

    switch ((extras >> 4) & 3) {
        case 0:
            if (size >= sizeof(double)) checkNumberField(field, readValue<double>(data));
            break;
        case 1:
            if (size >= sizeof(float)) checkNumberField(field, readValue<float>(data));
            break;
        case 2:
            checkTextField(shape % 24, field.lead, std::string_view(reinterpret_cast<const char*>(data), size));
            break;
        default: {
            // Any format text at all: no crash, and the text form too.
            if (size < sizeof(double)) break;
            const double value = readValue<double>(data);
            const std::string_view format(reinterpret_cast<const char*>(data + sizeof(double)), size - sizeof(double));
            (void)formatUsing(format, value);
            (void)formatUsing(format, format);
            break;
        }
    }
    return 0;
}
