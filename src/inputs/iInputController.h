#pragma once
// What every input widget of the parameter panel is to the map's input manager: a controller bound to one
// input value of one graph instance and to the map that owns it. The widgets (Qt, in the UI library) derive
// from a widget class and from this one; the input manager keeps the live ones and hands a value set by
// identifier to the controller bound to that input. Main thread only.
class FPValue;
class VorlaneTexMap;
namespace Quendra {
class InputInstanceBase;
}

class iInputController
{
public:
    explicit iInputController(Quendra::InputInstanceBase* input = nullptr) : mInput(input) {}
    iInputController(const iInputController&) = delete;
    iInputController& operator=(const iInputController&) = delete;
    // Leaves the list of the map's input manager (nothing without a map).
    virtual ~iInputController() = 0;

    // Binds and fills the widget.
    virtual void IntializeWithInput(Quendra::InputInstanceBase* input) = 0;
    // Takes a value a script sets: stores it, shows it and asks for the render.
    virtual void SetInputValue(FPValue* value) = 0;

    Quendra::InputInstanceBase* GetInput() const { return mInput; }
    VorlaneTexMap* GetParentTexMap() const { return mParentTexMap; }

protected:
    VorlaneTexMap* mParentTexMap = nullptr;
    Quendra::InputInstanceBase* mInput = nullptr;
};
