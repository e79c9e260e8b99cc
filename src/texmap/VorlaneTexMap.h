#pragma once
// The "Vorlane2" texture map. It owns one loaded package with one graph instance per graph, remembers the
// selected graph (by label, in its input manager's selection record) and carries the host-side state
// around them: the package file's path, name and time, its GUID (which names its cache folder), three
// parameter blocks (the package file, the dynamic inputs, the presets files), a UV generator, a texture
// output and the bitmap it shows.
//
// Main thread only. The render hand-off reaches a map on the main thread by its handle, the graph
// instance's id and the output's uid (FromHandle, FindOutputInstance), never by a pointer kept across
// threads. Graph instances are released only after the renderer wrapper forgot them, and always before the
// package they were made from. Internal errors are host assertion reports and execution goes on; a load
// that fails says so in its result.
#include "inputs/VorlaneInput.h"
#include "script/IVorlaneTexMap.h"

#include <vorlane/framework/memory.h>
#include <vorlane/framework/packagedesc.h>
#include <vorlane/framework/renderresult.h>

#include <hostsdk/Bitmap.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/MultipleOutputChannels.h>
#include <hostsdk/Path.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AutoQTParamDlg;
class PBAccessor;
class PresetListControl;
class TexHandle;
class VorlaneOutput;
namespace Quendra {
class GraphInstance;
class InputInstanceBase;
class OutputInstance;
struct Preset;
} // namespace Quendra

class VorlaneTexMap : public BitmapTex, public IMultipleOutputChannelsWithChannelValues, public IVorlaneTexMap
{
public:
    // Sent to dependents (part 0, not propagated) when the outputs were cleared, a package was loaded or
    // one output got new pixels.
    static constexpr RefMessage kOutputsChangedMessage = 0x13664851;
    // Received when the map must drop its dynamic parameters.
    static constexpr RefMessage kClearDynamicParamsMessage = 0x103;

    // References, and the sub-animatables of the same numbers.
    enum Reference {
        kUVGenRef = 0,
        kParamsBlockRef = 1,
        kDynamicBlockRef = 2,
        kPresetsBlockRef = 3,
        kTexOutRef = 4
    };
    static constexpr int kNumRefs = 5;
    // Block ids.
    static constexpr BlockID kParamsBlockId = 1, kDynamicBlockId = 2, kPresetsBlockId = 3;
    // Parameters: the package file of block 1; the two preset files of block 3.
    static constexpr ParamID kFilePathParam = 2, kExportPresetParam = 0, kImportPresetParam = 1;

    VorlaneTexMap();
    ~VorlaneTexMap() override;

    // The live map with that host handle, or null.
    static VorlaneTexMap* FromHandle(AnimHandle handle);
    // The map that owns the graph instance (its user value holds the map's handle), or null.
    static VorlaneTexMap* GetTexMapFromGraph(const Quendra::GraphInstance* graphInstance);
    // How a message names the map: by its name in the scene.
    std::string ReportName() const;

    // --- The package.

    // Loads the package file at path, or, for an empty path or one naming no file, makes the graph
    // instances of the package held again. keepPresets keeps the preset store; fromCache fills the outputs
    // from the cache; preset (may be null) is applied to the selected graph. False, after a report naming
    // the file and saying why, when no package could be loaded: the file cannot be read, the linker refuses
    // it or its engine data, its package has no graph, or there is neither a file nor a package held. The
    // file is read and checked before anything changes: a load that fails leaves the map as it was (and
    // clears the loading flag).
    bool LoadVorlanePackage(const MaxSDK::Util::Path& path, bool keepPresets, bool fromCache,
                            const Quendra::Preset* preset);
    // Loads the same file again with the first graph selected and given its earlier values and plugs.
    // False, after a report, with the map as it was, when the file cannot be loaded now.
    bool ReloadPackage();
    // Cancels the renders, releases the graph instances and the package, drops the dynamic block and the
    // preset store and clears the selected graph and preset.
    void UnloadPackage();
    // Every input of the selected graph back to its default ("$outputsize" to the settings' size), then the
    // dynamic block is rebuilt.
    void ResetInputs();
    // One graph instance per graph of the package, after the old ones went; each carries the map's handle,
    // and its "$outputsize" takes the settings' default size.
    void CreateGraphInstances();
    // Replaces the package held; the graph instances of the old one go first.
    void ReplacePackage(Quendra::unique_aligned_ptr<Quendra::PackageDesc> package);

    // The graph instance whose label is the selected graph's; an empty selection selects the first one and
    // stores its label. Null without graph instances, or (after a report) when no label matches.
    Quendra::GraphInstance* GetSelectedGraphInstance();
    // The same without storing the first graph's label.
    Quendra::GraphInstance* FindSelectedGraphInstance() const;
    // After the selected graph's label changed: rebuilds the dynamic block and the outputs.
    void SelectedGraphChanged();
    // The selected graph's input with exactly that identifier, or null.
    Quendra::InputInstanceBase* GetInputByIdentifier(std::string_view identifier) const;
    // The output with that uid of this map's graph instance with that id, or null when the map no longer
    // holds that instance.
    Quendra::OutputInstance* FindOutputInstance(std::uint32_t graphInstanceId, std::uint32_t outputUid) const;

    const Quendra::GraphInstances& GetGraphInstances() const { return mGraphInstances; }
    VorlaneInput& GetVorlaneInput() { return mInput; }
    bool HasPackage() const { return mVorlanePackage != nullptr; }
    const Quendra::PackageDesc* GetPackage() const { return mVorlanePackage.get(); }
    const MaxSDK::Util::Path& GetPackagePath() const { return mPackagePath; }
    const WStr& GetPackageName() const { return mPackageName; }
    // The package name becomes the path's last component.
    void SetPackageName(const WStr& path);
    bool GetLockResolutionRatio() const { return mLockResolutionRatio; }
    void SetLockResolutionRatio(bool lock) { mLockResolutionRatio = lock; }
    // The modification time of the file at the package path; 0 when its status cannot be read.
    std::int64_t GetPackageFileTime() const;
    bool IsPackageFileModified() const { return GetPackageFileTime() != mPackageFileTime; }
    void StorePackageFileTime() { mPackageFileTime = GetPackageFileTime(); }
    const GUID& GetGuid() const { return mGuid; }
    void SetGuid(const GUID& guid) { mGuid = guid; }
    void GenerateNewGuid();
    // Set while a package is being loaded (by the file parameter and ReloadPackage), cleared by a load that
    // succeeds; render results that arrive meanwhile are dropped.
    bool IsLoading() const { return mLoading; }
    void SetLoading(bool loading) { mLoading = loading; }

    // The map's own dynamic block description, made by the input manager; null until then.
    ParamBlockDesc2* GetDynamicBlockDesc() const { return mDynamicBlockDesc.get(); }
    void SetDynamicBlockDesc(std::unique_ptr<ParamBlockDesc2> desc);
    // The size of the bitmap a texture map plugged into an image input is rendered into: 2^x by 2^y for
    // the selected graph's "$outputsize" {x, y}, else the settings' size, each side within the engines'
    // largest.
    void GetImageInputSize(int& width, int& height) const;

    // --- Rendering and outputs (src/outputs/VorlaneTexMapOutputs.cpp).

    // Queues the selected graph on the renderer wrapper; nothing without one.
    void RenderSelectedGraph();
    // The main-thread step for one computed output of the selected graph: its newest result into its
    // output sub-map and the cache; then the map's dependents are told.
    void OnOutputRendered(Quendra::OutputInstance* outputInstance);
    // The main-thread step for a render of the map's graph instance with that id that the linker or the
    // engine refused: reported, naming the map, and its enabled outputs stay owed for the next render.
    // Nothing when the map no longer holds that instance.
    void OnRenderFailed(std::uint32_t graphInstanceId);
    // Renders the selected graph synchronously and makes one output sub-map per enabled output; one that got
    // no result (a failed render) stays owed, for the next render to fill. Chooses the preview output; with
    // addPackagePresets, adds the package's own presets.
    void CreateVorlaneOutputs(bool addPackagePresets);
    // Makes the sub-maps and fills them from the cache files; renders synchronously when any is missing.
    void RecreateOutputsFromCache();
    // A new output sub-map for the output instance, showing the result (which is cached) or, without one,
    // holding a bitmap of the graph's output size; null, with nothing left behind, when no bitmap is made.
    VorlaneOutput* CreateVorlaneOutput(const VorlaneTexture& result, Quendra::OutputInstance* outputInstance);
    VorlaneOutput* CreateVorlaneOutput(Quendra::OutputInstance* outputInstance);
    // Renders the selected graph synchronously into the existing sub-maps.
    void RenderSelectedGraphNow();
    // Whether every enabled output of the selected graph has a sub-map showing the pixels of the values the
    // map holds: none is dirty, no render of one has results on their way to it, and no image input waits
    // for its plugged map's pixels.
    bool ShowsItsValues() const;
    // Renders the selected graph now, as RenderSelectedGraphNow, when outputs do not yet show the values it
    // holds: dirty ones, those a run took and has not handed over (the wrapper forgets the graph), and those
    // of image inputs whose plugged map's pixels changed. The maps plugged into it, through any chain, first
    // render what they owe the same way. For a bake; other maps are left to their queued renders.
    void RenderOwedOutputsNow();
    // Detaches and deletes every sub-map, after the materials using one let it go.
    void ClearVorlaneOutputs();
    const std::vector<VorlaneOutput*>& GetVorlaneOutputs() const { return mVorlaneOutputs; }

    // Chooses the output the map shows: the stored choice (mSelectedOutput) when an output has that label,
    // else the first base colour output, the first diffuse output, the first output; nothing without
    // outputs.
    void ChoosePreviewOutput();
    // The output the map shows: the first whose label is name, else the first whose first channel usage is
    // usage; nothing changes when none is.
    void SetPreviewOutput(const std::wstring& name, int usage);
    const std::wstring& GetPreviewOutputName() const { return mPreviewOutputName; }
    // An output sub-map lets its bitmap go: the map stops showing it.
    void ForgetBitmap(const Bitmap* bitmap);
    bool HasOutputWithChannelUsage(int usage) const;
    std::wstring GetOutputLabelByChannelUsage(int usage) const;

    // The texture map plugged into an image input (weakly held: a map deleted meanwhile reads null); the
    // entries go with the package's graph instances.
    void SetImageInputMap(Quendra::InputInstanceBase* input, ReferenceTarget* map);
    ReferenceTarget* GetImageInputMap(Quendra::InputInstanceBase* input) const;

    // --- Image inputs follow the maps plugged into them (VorlaneTexMapImageInputs.cpp).

    // Whether this map's pixels reach target: target holds this map, directly or through other maps and
    // blocks, or is one of its output sub-maps (or holds one). Plugging target into an image input of this
    // map would make a loop.
    bool FeedsInto(ReferenceTarget* target);
    // The dynamic block's texture-map parameter id changed. Another map (or none) is rendered into the
    // input's image (or clears it) at once; the same map, whose pixels changed, once the main thread is free
    // again, since such changes come in bursts (one per output of a render).
    void ImageParamChanged(ParamID id);
    // Renders the map that parameter id holds into the image of the input behind it, or clears the image
    // when it holds none, and queues a render.
    void MakeImageInput(ParamID id);
    // After the dynamic block was made again: each image input's plugged map goes back into its parameter.
    void RestoreImagePlugs();
    // Plugs map into the parameter of input, an image input of the selected graph, which renders it into the
    // input's image; nothing for another input, no map, or a map whose pixels would make a loop.
    void PlugImageInput(Quendra::InputInstanceBase* input, Texmap* map);
    // On a copy just made from original: each image input of every graph takes the remap directory's copy
    // of the map plugged into the same input of original. With keepImages the selected graph's inputs keep
    // the images copied from original (its pixels are theirs); otherwise each is rendered from its copy.
    void PlugImageInputCopies(const VorlaneTexMap& original, RemapDir& remap, bool keepImages);

    // --- Copies (src/scene/VorlaneTexMapClone.cpp).

    // Rebuilds the dynamic block from the selected graph's inputs (undo recording suspended), then the
    // rollups of an open panel.
    void RebuildRollouts();
    // Empties the shown presets panel's list and fills it with the selected graph's presets in name order,
    // the selected preset selected.
    void RefreshPresetPanel();
    // The list of the presets panel while one is shown, else null.
    PresetListControl* ShownPresetPanel();
    void DiscardViewportTexture();
    // The image inputs that hold a texture map, with it, in the order of the entries.
    std::vector<std::pair<Quendra::InputInstanceBase*, ReferenceTarget*>> GetImageInputMaps() const;

    // --- The Qt panel.

    // The parameter dialogs of the input groups shown for this map, made by the input manager; a dialog
    // drops itself when the material editor discards it (a null one is reported).
    void AutoQTParameterDialogAdded(std::shared_ptr<AutoQTParamDlg> dialog);
    void AutoQTParameterDialogRemoved(AutoQTParamDlg* dialog);
    // Takes every kept dialog out of the input manager's master dialog, then lets them go.
    void ClearQtParameterDialogs();
    const std::vector<std::shared_ptr<AutoQTParamDlg>>& GetQtParameterDialogs() const { return mQtParamDlgs; }
    // Whether the input value belongs to one of the map's graph instances, compared by address only (a
    // widget may ask about an input that is gone).
    bool HoldsInput(const Quendra::InputInstanceBase* input) const;

    // --- Host overrides.

    void DeleteThis() override { delete this; }
    Class_ID ClassID() override;
    void GetClassName(MSTR& s) override;
    using BitmapTex::GetInterface;
    // Answers the ids of the map's script interface and of its multiple output channels.
    BaseInterface* GetInterface(Interface_ID id) override;

    int NumSubs() override { return kNumRefs; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    MSTR SubAnimName(int i) override;
    int SubNumToRefNum(int i) override { return i; }

    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message, BOOL propagate) override;

    int NumParamBlocks() override { return 3; }
    IParamBlock2* GetParamBlock(int i) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override;

    void Update(TimeValue t, Interval& valid) override;
    void Reset() override;
    Interval Validity(TimeValue) override { return mValidity; }
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;
    ULONG Requirements(int subMtlNum) override;

    // Colour and viewport.
    AColor EvalColor(ShadeContext& sc) override;
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(); }
    BOOL SupportTexDisplay() override { return TRUE; }
    DWORD_PTR GetActiveTexHandle(TimeValue t, TexHandleMaker& thmaker) override;

    // Sub-texture slots: the texture-map parameters of the dynamic block.
    int NumSubTexmaps() override;
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* map) override;
    MSTR GetSubTexmapSlotName(int i) override;

    // Multiple output channels: channel i is the i-th output sub-map. Both mixins answer with the map's
    // script interface's descriptor.
    FPInterfaceDesc* GetDesc() override { return IVorlaneTexMap::GetDesc(); }
    int GetNumOutputChannels() override;
    MSTR GetOutputChannelName(int index) override;
    MSTR GetOutputChannelLocalizedName(int index) override;
    ParamType2 GetOutputChannelType(int) override { return TYPE_TEXMAP; }
    bool SupportsOutputChannelValues() override { return true; }
    using IMultipleOutputChannelsWithChannelValues::GetOutputChannelValue;
    bool GetOutputChannelValue(int index, TimeValue t, Texmap*& value) override;
    bool GetOutputChannelValue(int index, TimeValue t, FPValue& value) override;

    UVGen* GetTheUVGen() override { return mUVGen; }
    int GetUVWSource() override;
    int GetMapChannel() override;
    int GetTextureTiling() override;
    void SetOutputLevel(TimeValue t, float level) override;

    // The package itself (assembly and description), the values and presets, the selection, the path,
    // the GUID and the image inputs' maps, as the map's own chunks; its references are the host's.
    IOResult Save(ISave* isave) override;
    // Rebuilds the map from those chunks, in any order, without the package file. A damaged chunk is
    // skipped, the rest loads and the answer is IO_ERROR. A package that cannot be made from its chunk is
    // taken from the package file the scene names, with the scene's values, selection, presets and image
    // plugs; without a usable file the map stays without a package and saves what the scene held. Either
    // way a report names the map and tells why, and the answer is IO_ERROR.
    IOResult Load(ILoad* iload) override;
    // The texture map the scene plugged into the image input of that uid of a map left without a package by
    // Load, kept (weakly) for its next save.
    void KeepUnrestoredPlug(std::uint32_t uid, ReferenceTarget* map);
    // A new map that holds what this one holds now, under a GUID of its own, showing the same pixels when
    // they are those of the values (taken from memory), else rendering its values. Each request makes a
    // new map; a remap directory shares one copy within one copy of a tree.
    RefTargetHandle Clone(RemapDir& remap) override;
    // The package file, recorded as an input asset or, when accessors are asked for, as an accessor that
    // points the map at another file.
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;

    void SetFilterType(int type) override { mFilterType = type; }
    void SetAlphaSource(int source) override { mAlphaSource = source; }
    void SetEndCondition(int condition) override { mEndCondition = condition; }
    void SetAlphaAsMono(BOOL onOff) override { mAlphaAsMono = onOff; }
    void SetAlphaAsRGB(BOOL onOff) override { mAlphaAsRGB = onOff; }
    void SetPremultAlpha(BOOL onOff) override { mPremultAlpha = onOff; }
    void SetMapName(const MCHAR* name, bool isUIAction = false) override;
    void SetStartTime(TimeValue t) override { mStartTime = t; }
    void SetPlaybackRate(float rate) override { mPlaybackRate = rate; }
    int GetFilterType() override { return mFilterType; }
    int GetAlphaSource() override { return mAlphaSource; }
    int GetEndCondition() override { return mEndCondition; }
    BOOL GetAlphaAsMono(BOOL) override { return mAlphaAsMono; }
    BOOL GetAlphaAsRGB(BOOL) override { return mAlphaAsRGB; }
    BOOL GetPremultAlpha(BOOL) override { return mPremultAlpha; }
    const MCHAR* GetMapName() override { return L""; }
    TimeValue GetStartTime() override { return mStartTime; }
    float GetPlaybackRate() override { return mPlaybackRate; }

    void SetMap(const MaxSDK::AssetManagement::AssetUser& asset) override { mBitmapInfo.SetAsset(asset); }
    const MaxSDK::AssetManagement::AssetUser& GetMap() override;
    void SetBitmapInfo(const BitmapInfo& info) override { mBitmapInfo = info; }
    Bitmap* GetBitmap(TimeValue) override { return mBitmap; }
    void SetBitmap(Bitmap* bitmap) override;
    UVGen* GetUVGen() override { return mUVGen; }
    TextureOutput* GetTexout() override { return mTexOut; }
    void ReloadBitmapAndUpdate() override {}
    void fnReload() override;
    void fnViewImage() override {}

    // The accessor of the dynamic block's parameters.
    static PBAccessor& GetDynamicParamAccessor();

    // --- IVorlaneTexMap (see script/IVorlaneTexMap.h).

    MSTR getCurrentPackageName() override;
    MSTR getCurrentGraphName() override;
    Tab<MSTR*>* getOutputsNamesFromCurrentGraph() override;
    bool setPackageAndGraphNames(const MSTR& packageName, const MSTR& graphName) override;
    Tab<MSTR*>* getInputIdentifiers() override;
    void setInputColor(const Color& value, const MSTR& inputIdentifier) override;
    void setInputInt(int value, const MSTR& inputIdentifier) override;
    void setInputFloat(float value, const MSTR& inputIdentifier) override;
    void setInputBool(bool value, const MSTR& inputIdentifier) override;
    void setInputComboSelection(int value, const MSTR& inputIdentifier) override;
    void setInputVec2(const Point2& value, const MSTR& inputIdentifier) override;
    void setInputVec3(const Point3& value, const MSTR& inputIdentifier) override;
    void setInputVec4(const Point4& value, const MSTR& inputIdentifier) override;
    Color iGetInputColor(const MSTR& inputIdentifier) override;
    int iGetInputInt(const MSTR& inputIdentifier) override;
    float iGetInputFloat(const MSTR& inputIdentifier) override;
    bool iGetInputBool(const MSTR& inputIdentifier) override;
    int iGetInputComboboxSelectedIndex(const MSTR& inputIdentifier) override;
    Point2 iGetInputVec2(const MSTR& inputIdentifier) override;
    Point3 iGetInputVec3(const MSTR& inputIdentifier) override;
    Point4 iGetInputVec4(const MSTR& inputIdentifier) override;
    void selectGraph() override;
    void RemoveAllPresets() override;
    void RemoveOnePreset(const MSTR& presetName) override;
    void CreatePreset(const MSTR& presetName) override;
    void ApplyValuesToSelectedPreset() override;
    void ImportPreset(const MSTR& presetFilePath) override;
    void ExprtPreset(const MSTR& presetFilePath) override;
    void iBakeSelectedGraphOutputs(const MSTR& imageOutputFilePath, const MSTR& imageTypeExtention) override;
    Tab<MSTR*>* getGraphNames() override;

protected:
    void SetReference(int i, RefTargetHandle target) override;

private:
    // The step of a load that cannot fail: package (read and checked; null makes the package held anew)
    // replaces the one held, the graph instances, outputs and rollouts are made, the loading flag clears.
    void UsePackage(Quendra::unique_aligned_ptr<Quendra::PackageDesc> package, const MaxSDK::Util::Path& path,
                    bool keepPresets, bool fromCache, const Quendra::Preset* preset);
    // The selected graph instance as the wrapper queues it.
    std::shared_ptr<Quendra::GraphInstance> SelectedGraphShared();
    // Stops what the renderer does for the map's graph instances, before a synchronous render of another
    // graph or package would wait for it: they leave the wrapper, and the renderer's jobs are cancelled (the
    // graphs of other maps in them are queued again, see VorlaneRenderer::RemovePendingRenders).
    void StopRenders();
    // Releases the graph instances through the renderer wrapper (see VorlaneRenderer::ReleaseGraphInstances),
    // after the output sub-maps and the image-input entries that point into them.
    void ReleaseGraphInstances();
    // Every map alive, in the order they were made: a map opened from a scene beside a live map of its GUID
    // takes a new one.
    static std::vector<VorlaneTexMap*>& LiveMaps();
    // The newest result of the output into its sub-map and cache file; false when there is none to show. A
    // result the host cannot read marks the output dirty again.
    bool ShowNewestResult(Quendra::OutputInstance& outputInstance);
    // Clone's steps: the package as held, the selection, presets and every graph's values; then the outputs,
    // copies of the map's when it shows its values, else empty ones that the copy's render fills.
    void CopyPackageAndValues(const VorlaneTexMap& map);
    void CopyOutputs(const VorlaneTexMap& map, bool showsItsValues);
    // Outputs: the sub-map made for an output instance, the preview choice after outputs were made, the
    // channel table with its message, and the selectors inserted into materials (VorlaneTexMapOutputs.cpp).
    VorlaneOutput* MakeOutput(Quendra::OutputInstance* outputInstance, const VorlaneTexture* result);
    // A new sub-map for the output instance holding a copy of shown's bitmap; null when none is made.
    VorlaneOutput* CopyOutput(VorlaneOutput& shown, Quendra::OutputInstance* outputInstance);
    // The output takes the bitmap; without one it is detached and deleted (false).
    static bool GiveBitmap(VorlaneOutput* output, Bitmap* bitmap);
    void RemapOutputChannels();
    void CreateMultiOutSelectors();
    bool InChannels(int index) const
    {
        return index >= 0 && index < static_cast<int>(mVorlaneOutputs.size());
    }
    // The id of the dynamic block's slot-th texture-map parameter, or -1.
    ParamID SlotParam(int slot) const;
    // RenderOwedOutputsNow over a chain of plugged maps; visited holds the maps already brought up to date.
    void RenderOwedOutputsNow(std::set<const Texmap*>& visited);
    // Image inputs whose plugged map changed are made again by one main-thread task.
    void ScheduleImageRefresh(const Quendra::InputInstanceBase* input);
    void RefreshStaleImageInputs();
    // The plugged maps are rendered at the graph's output size: once it changed, they are made again.
    void FollowImageInputSize();
    // "$outputsize" of the graph instance to the settings' default size, when that differs.
    static void ApplyDefaultOutputSize(Quendra::GraphInstance& graphInstance);

    VorlaneInput mInput;
    std::vector<std::shared_ptr<AutoQTParamDlg>> mQtParamDlgs;
    WStr mPackageName;
    MaxSDK::Util::Path mPackagePath;
    std::int64_t mPackageFileTime = 0;
    Quendra::unique_aligned_ptr<Quendra::PackageDesc> mVorlanePackage;
    Quendra::GraphInstances mGraphInstances;

    UVGen* mUVGen = nullptr;
    IParamBlock2* mParamsBlock = nullptr;
    IParamBlock2* mDynamicBlock = nullptr;
    IParamBlock2* mPresetsBlock = nullptr;
    TextureOutput* mTexOut = nullptr;
    std::unique_ptr<ParamBlockDesc2> mDynamicBlockDesc;

    Bitmap* mBitmap = nullptr;
    BitmapInfo mBitmapInfo;
    bool mOwnsBitmap = true;
    bool mLockResolutionRatio = true;
    bool mLoading = false;
    GUID mGuid{};
    Interval mValidity;

    // Storage behind the bitmap-texture setters and getters.
    float mPlaybackRate = 1.0f;
    TimeValue mStartTime = 0;
    int mFilterType = 0;
    int mEndCondition = 0;
    int mAlphaSource = 0; // the alpha mode of the map's sampler
    BOOL mAlphaAsMono = 0;
    BOOL mAlphaAsRGB = 0;
    BOOL mPremultAlpha = 1;

    // Outputs.
    std::vector<VorlaneOutput*> mVorlaneOutputs;
    std::wstring mPreviewOutputName;
    std::map<std::wstring, int> mChannelIndexTable; // output label to channel index at the last rebuild
    std::map<Quendra::InputInstanceBase*, std::unique_ptr<MaxSDK::SingleWeakRefMaker>> mImageInputMaps;
    std::set<const Quendra::InputInstanceBase*> mStaleImageInputs; // compared by address only
    bool mImageRefreshPosted = false;
    std::pair<int, int> mImageInputSize{0, 0}; // the size the plugged maps were last rendered at
    // What a scene held for the map when its package could be made neither from the scene nor from the
    // package file: saved again as it was read, so that the scene restores the map once the file is there.
    // Any package the map takes drops it.
    struct UnrestoredPackage
    {
        std::vector<char> chunk; // the package chunk's bytes
        Quendra::Preset values;
        std::vector<std::pair<std::uint32_t, std::unique_ptr<MaxSDK::SingleWeakRefMaker>>> plugs; // by uid
    };
    std::unique_ptr<UnrestoredPackage> mUnrestored;
    bool mKeepImages = false; // set while a copy's plugs go in: its inputs already hold their images
    TexHandle* mTexHandle = nullptr;
    Interval mViewportInterval;
};
