#pragma once
// Phase-accumulating oscillators; saw and square are band-limited with polyBLEP so that
// bright notes high up do not alias.
#include "dsp/Signal.h"

namespace snd {

enum class Wave { Sine, Triangle, Saw, Square };

class Oscillator {
  public:
    explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0) : wave_(wave), phase_(phase) {}

    // One sample at the given frequency (Hz); frequency may change every sample.
    float tick(double freq);
    void setPulseWidth(double width) { width_ = width; }
    double phase() const { return phase_; }

  private:
    Wave wave_;
    double phase_;  // 0..1
    double width_ = 0.5;
    double triState_ = 0.0;
};

// MIDI note number to frequency (A4 = 69 = 440 Hz).
double midiToHz(double note);

}  // namespace snd
