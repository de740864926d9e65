#pragma once
// Checks of the command line's numeric options, run by the parser before it converts
// a value, so a value out of range is refused with a message naming the option
// instead of wrapping, being clamped or slipping through as NaN.

#include <CLI/CLI.hpp>

#include <cstdint>

namespace Nuvra::Games::Rolvex {

/// Decimal digits only (no sign, no exponent) for a value from 0 to `max`.
CLI::Validator WholeNumber(std::uint64_t max);
/// A finite decimal number from `min` to `max`.
CLI::Validator DecimalNumber(double min, double max);
/// WIDTHxHEIGHT with two sides the window accepts.
CLI::Validator WindowSize();
/// A UTC instant or an offset from now, as ParseClockSetting reads them.
CLI::Validator ClockValue();

}  // namespace Nuvra::Games::Rolvex
