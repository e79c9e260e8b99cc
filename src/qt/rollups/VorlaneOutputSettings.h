#pragma once
// The output-size rollup of a graph's "$outputsize" input: the width and the height as lists of powers of
// two (up to 8192 with the GPU engine, 2048 otherwise), the "Lock Ratio" box that keeps both sides equal
// while the user chooses from the lists (the flag lives in the map), and the "Bake Outputs" button that
// writes every output of the map to image files in a folder and format the user chooses. The lists always
// show the size the input holds, one outside them as an item of its own; only the user's choices and the
// user's tick of the lock change that size. Building, showing or dropping the rollup changes no value and
// starts no render. Main (Qt GUI) thread only.
#include "inputs/OutputSizeControl.h"

#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <memory>

class QComboBox;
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

    // The lists show the size the input holds.
    void ShowOutputSize() override;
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
    // Shows a size (log2) in a list: its item, or one of its own, which goes when the list shows another.
    void ShowSize(QComboBox& list, int log2) const;

    std::unique_ptr<Ui::OutputSettings> mForm;
    Quendra::InputInstanceBase* mInput;
    VorlaneTexMap* mParentVorlane;
    // The lists' own items: 32 up to the engine's limit, as log2.
    int mFirstLog2 = 5;
    int mLastLog2 = 5;
};
