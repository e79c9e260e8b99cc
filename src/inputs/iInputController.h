#pragma once
// What every input widget of the parameter panel is to the map's input manager: a controller bound to one
// input value of one graph instance and to the map that owns it. The widgets (Qt, in the UI library) derive
// from a widget class and from this one; the input manager keeps the live ones and hands a value set by
// identifier to the controller bound to that input. Main thread only.
//
// A widget may outlive its input: a package that goes (unloaded, reloaded, a load that fails) takes its
// graph instances with it before the rollups are rebuilt, and a Qt signal may still arrive meanwhile.
// BoundInput answers null then, as for a widget bound to no input, and the widgets do nothing. The map is
// found again by its handle before it is used, so a widget that outlives its map touches nothing.
#include <hostsdk/MaxTypes.h>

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

    // Binds and fills the widget. The base reports that it must not be called.
    virtual void IntializeWithInput(Quendra::InputInstanceBase* input) = 0;
    // Takes a value a script sets: stores it, shows it and asks for the render.
    virtual void SetInputValue(FPValue* value) = 0;

    // Binds the controller to the input and to the map that owns the input's graph instance; a controller
    // bound already stays as it is and the answer is false (the widget then changes nothing either). Each
    // failure is reported.
    bool SetInput(Quendra::InputInstanceBase* input);
    Quendra::InputInstanceBase* GetInput() const { return mInput; }
    VorlaneTexMap* GetParentTexMap() const { return mParentTexMap; }
    // Asks the map to render its selected graph (queued); nothing without a map.
    void RequestRender();
    // The input back to its default when it differs, then the render request; the controls stay.
    void ResetInputToDefault();

protected:
    // The bound input while its map still holds it, else null.
    Quendra::InputInstanceBase* BoundInput() const;
    // The map while it lives (found again by its handle, which is never reused), else null.
    VorlaneTexMap* LiveMap() const;

    VorlaneTexMap* mParentTexMap = nullptr;
    Quendra::InputInstanceBase* mInput = nullptr;

private:
    AnimHandle mMapHandle = 0;
};
