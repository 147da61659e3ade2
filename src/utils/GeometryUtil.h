#pragma once

namespace qm {

// Angle conversions. The factors are truncated decimals on purpose: the prize wheel converts
// back and forth with exactly these, so a round trip lands a hair below the start.
class GeometryUtil {
  public:
    static double radianToDegree(double radian) { return radian * 57.2957795; }
    static double degreeToRadian(double degree) { return degree * 0.0174532925; }
};

}  // namespace qm
