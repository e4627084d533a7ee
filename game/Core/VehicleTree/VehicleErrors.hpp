#pragma once
// Failures of reading a vehicle text and of assembling a vehicle from its
// description. Each kind has its own type so that callers and tests can
// tell them apart; all derive from the standard exception they stand for.

#include <stdexcept>
#include <string>

namespace Tavelic::Haulstead::Core::VehicleTree {

/// A field of a vehicle text is not a decimal integer.
class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// A number of a vehicle text lies outside the 32-bit signed range.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

/// An item has fewer fields than its section needs, or a connection point
/// index lies beyond a block's point list.
class IndexOutOfRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// A block or wheel type that has no template.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// A joint record names an id that no block or wheel of the vehicle has.
class NoMatchingElementError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tavelic::Haulstead::Core::VehicleTree
