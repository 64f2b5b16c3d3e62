#pragma once
// Errors raised by the file readers when a file cannot be opened or read.
#include <stdexcept>
#include <string>

/// Base of the file reading errors.
class EzxFileReadException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A file could not be opened for reading.
class EzxFileOpenFailedException : public EzxFileReadException {
 public:
  using EzxFileReadException::EzxFileReadException;
};

/// Reading from an open file failed ("File read failed").
class EzxFileReadFailedException : public EzxFileReadException {
 public:
  using EzxFileReadException::EzxFileReadException;
};
