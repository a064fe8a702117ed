#pragma once
// Raised by an operation that an implementation of an interface does not
// support (a weapon set asked for a reward value, a gold reward asked for its
// weight). No caller of the game uses those operations; reaching one is a
// programming fault, so it is an exception rather than a result.

#include <stdexcept>
#include <string>

class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(const std::string& what) : std::logic_error(what + ": not implemented") {}
};
