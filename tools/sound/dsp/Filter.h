#pragma once
// Filters: one-pole smoothing, RBJ biquads for fixed EQ and a state-variable filter whose
// cutoff may move every sample (sweeps, wah, filter envelopes).
namespace snd {

class OnePole {
  public:
    void setCutoff(double hz);
    float lowpass(float x) {
        y_ += a_ * (x - y_);
        return static_cast<float>(y_);
    }
    float highpass(float x) { return x - lowpass(x); }

  private:
    double a_ = 1.0;
    double y_ = 0.0;
};

class Biquad {
  public:
    enum class Type { Lowpass, Highpass, Bandpass, Peak, LowShelf, HighShelf };
    void set(Type type, double hz, double q, double gainDb = 0.0);
    float process(float x);

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Topology-preserving state-variable filter (trapezoidal integration): stable under fast
// modulation of its cutoff.
class Svf {
  public:
    struct Out {
        float low, band, high;
    };
    Out process(float x, double hz, double q);

  private:
    double ic1_ = 0.0, ic2_ = 0.0;
    // Coefficients of the last cutoff and Q, reused while they stay the same.
    double hz_ = -1.0, q_ = -1.0, k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};

}  // namespace snd
