/*
 * Builds the validators that CLI11 runs on the text of an option. Each returns an empty string to
 * accept the value, or a message to refuse it. Refusals quote the typed text through Shown, so
 * control bytes and long values cannot garble the terminal. The number checks look at the
 * characters themselves, which keeps out forms that the standard conversions would let through.
 */
#include "OptionChecks.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/desktop/DesktopConfig.h"
#include "platform/core/Clock.h"

namespace Nuvra::Games::Rolvex {
namespace {

// The value as typed, on one line of plain ASCII.
std::string Shown(const std::string& value) {
    std::string shown;
    for (const char c : value) {
        // Without this step a char such as 0xE9 could be negative and print as ffffffe9 instead of
        // e9.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            shown += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", u);
            shown += escape;
        }
        // Tested after a whole character or escape is added, so an escape is never cut in half. At
        // most 44 characters come before the dots: 40 plus one escape of four.
        if (shown.size() > 40) return shown + "...";
    }
    return shown;
}

// %g keeps six significant digits and drops trailing zeros: 0.5 stays 0.5, and 1000000 becomes
// 1e+06.
std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Refused(const std::string& expected, const std::string& value) {
    return "expected " + expected + ", got \"" + Shown(value) + "\"";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, an optional fraction and exponent: what a person types, not nan, inf or hex.
bool IsDecimal(const std::string& text) {
    std::size_t i = 0;
    // Moves the shared position past a run of digits and returns its length, so a result of 0
    // means none were there.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i - start;
    };
    std::size_t count = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        count += digits();
    }
    // Digits on both sides of the point are counted together: "5." and ".5" pass, "." does not. A
    // leading sign also ends here, with a count of 0.
    if (count == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent needs digits of its own, so "1e" and "1e+" are refused.
        if (digits() == 0) return false;
    }
    return i == text.size();
}

}  // namespace

// The lambda copies max and the message because the validator outlives this call.
CLI::Validator WholeNumber(std::uint64_t max) {
    const std::string expected = "a whole number from 0 to " + std::to_string(max);
    return CLI::Validator(
        [max, expected](std::string& value) {
            std::uint64_t n = 0;
            bool fits = !value.empty();
            for (const char c : value) {
                const auto digit = static_cast<std::uint64_t>(c - '0');
                // Tests whether n * 10 + digit would pass max before computing it, so n cannot
                // overflow. With max 25, "26" has n = 2 and (25 - 6) / 10 = 1, so it is refused;
                // "25" gives 2 and is accepted. Testing digit > max first keeps the subtraction
                // from wrapping.
                if (!IsDigit(c) || digit > max || n > (max - digit) / 10) {
                    fits = false;
                    break;
                }
                n = n * 10 + digit;
            }
            return fits ? std::string() : Refused(expected, value);
        },
        "0.." + std::to_string(max));
}

CLI::Validator DecimalNumber(double min, double max) {
    const std::string expected = "a number from " + Text(min) + " to " + Text(max);
    return CLI::Validator(
        [min, max, expected](std::string& value) {
            // strtod reports a range error such as 1e999 through errno but does not clear it on
            // success, so an old value would refuse a good number.
            errno = 0;
            // NAN stands for text of the wrong form and fails the isfinite test below.
            const double n = IsDecimal(value) ? std::strtod(value.c_str(), nullptr) : NAN;
            const bool fits = errno == 0 && std::isfinite(n) && n >= min && n <= max;
            return fits ? std::string() : Refused(expected, value);
        },
        Text(min) + ".." + Text(max));
}

CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& value) {
            int width = 0, height = 0;
            // The sides are parsed only for the verdict and then dropped.
            if (Nuvra::Platform::Desktop::ParseWindowSize(value, width, height)) return std::string();
            return Refused("WIDTHxHEIGHT with sides from 1 to 16384, e.g. 540x960", value);
        },
        "WxH");
}

CLI::Validator ClockValue() {
    return CLI::Validator(
        [](std::string& value) {
            std::string error;
            // The parser puts its reason into error, and the typed value is added to it here.
            if (Nuvra::Platform::ParseClockSetting(value, error)) return std::string();
            return error + ", got \"" + Shown(value) + "\"";
        },
        "TIME");
}

}  // namespace Nuvra::Games::Rolvex
