#pragma once

#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Juggler.h"

namespace plat {

// An image that steps through frame textures at a rate. It moves only while added to a juggler
// (the animation clock), and not while a tween drives its "currentFrame". After the last frame
// has had its time it raises "complete": a looping clip then starts again, a one-shot clip stops
// on its last frame. The size is that of the first frame.
class MovieClip : public Image, public Animatable {
  public:
    static inline const std::string COMPLETE = "complete";

    explicit MovieClip(std::vector<TexturePtr> frames, double fps = 12);
    ~MovieClip() override;

    int numFrames() const { return static_cast<int>(_frames.size()); }
    const std::vector<TexturePtr>& frames() const { return _frames; }
    double fps() const { return _fps; }
    // Keeps the frame shown.
    void setFps(double fps);
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Seconds for one run through every frame.
    double totalTime() const { return _fps > 0 ? numFrames() / _fps : 0; }

    // Plays from where it stands; a one-shot clip that has run out starts again at frame 0.
    void play();
    // Holds the current frame.
    void pause();
    // Holds and goes back to frame 0.
    void stop();
    bool isPlaying() const { return _playing; }
    // A one-shot clip that reached its end.
    bool isComplete() const { return !_loop && _time >= totalTime() && numFrames() > 0; }

    int currentFrame() const { return _current; }
    // Clamped to the frames there are; the clip goes on from the start of that frame.
    void setCurrentFrame(int frame);

    void advanceTime(double seconds) override;
    bool isAnimating() const override { return _playing && _fps > 0 && !_frames.empty(); }

    // Adds "currentFrame" (whole frames, cut towards zero) to the tweenable properties.
    bool getTweenValue(std::string_view property, double& out) const override;
    bool setTweenValue(std::string_view property, double value) override;

  private:
    void showFrame(int frame);

    std::vector<TexturePtr> _frames;
    double _fps;
    bool _loop = true;
    bool _playing = true;
    double _time = 0;
    int _current = 0;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace plat
