#pragma once
// `gameshell compare A.png B.png`: how many pixels of two pictures of one
// size differ by more than a tolerance, and a picture that shows where.
#include <stdexcept>
#include <string>

namespace gs {

class CompareError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CompareResult {
    int width = 0, height = 0;
    long long differing = 0;  // pixels with some channel (RGBA) off by more than the tolerance
};

// Compares the pictures and writes the difference picture to `diffPath`
// (unless empty): the differing pixels red, the others a pale grey ghost of
// A, so the place of a change is easy to find. Throws CompareError when a
// file is not a readable PNG, the sizes differ, the tolerance is outside
// 0..255, or the difference picture cannot be written.
CompareResult ComparePictures(const std::string& a, const std::string& b, int tolerance, const std::string& diffPath);

// Where the difference picture goes without --diff: beside A (the capture,
// in the build's output, rather than the golden picture kept in the sources).
std::string DefaultDiffPath(const std::string& a);

}  // namespace gs
