#pragma once
// What an animation clip fades: UI graphics implement it, so a clip can fade
// a dialog without knowing the UI's classes.

namespace ww {

class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
};

}  // namespace ww
