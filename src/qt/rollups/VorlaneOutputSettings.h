#pragma once
// The output-size rollup of a graph's "$outputsize" input: the width and the height as lists of powers of
// two (up to 8192 with the GPU engine, 2048 otherwise), the "Lock Ratio" box that keeps both sides equal
// (the flag lives in the map), and the "Bake Outputs" button that writes every output of the map to image
// files in a folder and format the user chooses. While it exists the input manager sets the size through
// it, so that its lists stay in step. The lists show the size the input holds (one outside them at their
// nearest end), and a choice or the lock changes that size, never the one a list happens to show. Main (Qt
// GUI) thread only.
#include "inputs/OutputSizeControl.h"

#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <memory>

class VorlaneTexMap;
namespace Quendra {
class InputInstanceBase;
}
namespace Ui {
struct OutputSettings;
}

class VorlaneOutputSettings : public MaxSDK::QMaxParamBlockWidget, public OutputSizeControl
{
    Q_OBJECT

public:
    // Built without a parent (the argument is not used) for the "$outputsize" input of a map's graph.
    VorlaneOutputSettings(QWidget* parent, Quendra::InputInstanceBase* input);
    // Leaves the input manager without a pointer to it.
    ~VorlaneOutputSettings() override;

    void SetParamBlock(ReferenceMaker*, IParamBlock2* const) override {}
    void UpdateUI(const TimeValue) override {}
    void UpdateParameterUI(const TimeValue, const ParamID, const int) override {}

    // Sizes in pixels; MAXException, with nothing changed, for a size the engines do not render. A size
    // outside the lists is stored all the same and shown at the nearest end of each list.
    void SetOutputSize(int width, int height) override;
    void RequestRender();

protected slots:
    void HeightComboSelectionChanged(int index);
    void WidthComboSelectionChanged(int index);
    void LockRatioChanged(bool on);
    void OnBakeOutputs();

private:
    // The user chose the item at index in the width list (width) or the height list.
    void SideChosen(int index, bool width);
    // Stores {log2 width, log2 height} when it differs, marking the outputs it alters dirty, and shows it.
    void StoreSize(int widthLog2, int heightLog2);
    // The lists show the size the input holds.
    void ShowHeldSize();

    std::unique_ptr<Ui::OutputSettings> mForm;
    Quendra::InputInstanceBase* mInput;
    VorlaneTexMap* mParentVorlane;
};
