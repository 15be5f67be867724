/*
 * Redirects std::cout into a string buffer on construction and puts the old buffer back on
 * destruction.
 */
#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Standard output while it lives.
class CoutCapture {
public:
    CoutCapture() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(previous_); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    std::string text() const { return buffer_.str(); }

private:
    // Must stay declared before previous_, whose initialiser already uses it.
    std::ostringstream buffer_;
    std::streambuf* previous_;
};
