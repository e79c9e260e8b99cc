#pragma once
// The current value of one input of one graph instance.
//
// Contract: owned by its GraphInstance (made by the description's instantiate),
// non-copyable. Belongs to the main thread: the renderer reads values into its
// states when a render is pushed, never while they are written, and isVisible keeps
// its parsed expression in the value. Every change marks the outputs the input alters
// dirty, once per real change.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/mathvector.h>
#include <vorlane/framework/memory.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;
class InputImage;
namespace Details {
struct ParsedVisibility;
}

class InputInstanceBase
{
public:
    InputInstanceBase(const InputInstanceBase&) = delete;
    InputInstanceBase& operator=(const InputInstanceBase&) = delete;

    virtual void restoreDefault() = 0;
    virtual bool differsFromDefault() const = 0;
    virtual ~InputInstanceBase();
    // Whether the value changed since the render state it was last captured into:
    // numerical values compare their raw bytes with previous; images and texts
    // report and clear their modified mark and ignore previous.
    virtual bool pollModified(const void* previous) = 0;
    // Takes other's value exactly (numbers bit for bit, an image shared, not copied) when other is an
    // input of the same kind and type, and marks the altered outputs dirty when that changes the value.
    // False, nothing changed, for an input of another kind or type.
    virtual bool copyValueFrom(const InputInstanceBase& other) = 0;

    const InputDescBase& getDesc() const { return *mDesc; }
    GraphInstance& getGraphInstance() const { return *mGraphInstance; }
    bool isSystem() const { return mIsSystem; }
    // While set, render states record the input at every capture, changed or not.
    bool isAlwaysCaptured() const { return mAlwaysCaptured; }
    void setAlwaysCaptured(bool always) { mAlwaysCaptured = always; }

    // Marks dirty every output of the graph instance that this input alters. Call it
    // after writing a numerical value in place.
    void markAlteredOutputsDirty();

    // Whether the description's visibility expression holds for the current values
    // of the graph instance's inputs; true without an expression or for a malformed
    // one. The expression is parsed at the first call and kept, its names resolved to
    // the graph instance's values: neither the description nor the instance's inputs
    // change afterwards.
    bool isVisible() const;

protected:
    InputInstanceBase(const InputDescBase& desc, GraphInstance& graph);

private:
    const InputDescBase* mDesc;
    GraphInstance* mGraphInstance;
    bool mAlwaysCaptured = false;
    bool mIsSystem;
    // Made by the first isVisible on a value whose description has an expression.
    mutable unique_aligned_ptr<Details::ParsedVisibility> mVisibility;
};

class InputInstanceNumericalBase : public InputInstanceBase
{
public:
    // "%g"-style text, components joined by ",".
    virtual string formatValue() const = 0;
    // Sets the value from text as formatValue writes it; false, value unchanged, when
    // the text does not begin with a number (scalars) or holds too few pieces
    // (vectors). A vector piece that is not a number keeps that component.
    virtual bool parseValue(const string& text) = 0;
    virtual const void* rawValue() const = 0;
    virtual std::size_t rawValueSize() const = 0;
    vector<std::uint8_t> rawValueBytes() const;

protected:
    using InputInstanceBase::InputInstanceBase;
};

// T: int, float, or Math::Vector2/3/4 of int or float.
template <typename T> class InputInstanceNumerical : public InputInstanceNumericalBase
{
public:
    // The current value; write it in place and call markAlteredOutputsDirty, or
    // use setValue.
    T mValue;

    InputInstanceNumerical(const InputDescNumerical<T>& desc, GraphInstance& graph);

    const InputDescNumerical<T>& getTypedDesc() const
    {
        return static_cast<const InputDescNumerical<T>&>(getDesc());
    }
    const T& getValue() const { return mValue; }
    // Stores a value that differs and marks the altered outputs dirty.
    void setValue(const T& value);

    void restoreDefault() override;
    bool differsFromDefault() const override;
    bool pollModified(const void* previous) override;
    bool copyValueFrom(const InputInstanceBase& other) override;
    string formatValue() const override;
    bool parseValue(const string& text) override;
    const void* rawValue() const override { return &mValue; }
    std::size_t rawValueSize() const override { return sizeof(T); }
};

class InputInstanceImage : public InputInstanceBase
{
public:
    InputInstanceImage(const InputDescImage& desc, GraphInstance& graph);
    ~InputInstanceImage() override;

    const std::shared_ptr<InputImage>& getImage() const { return mImage; }
    // Nothing for the image already set; otherwise stores it, marks the altered
    // outputs dirty and the value modified. Null clears the image.
    void setImage(std::shared_ptr<InputImage> image);

    void restoreDefault() override;
    bool differsFromDefault() const override { return mImage != nullptr; }
    bool pollModified(const void* previous) override;
    bool copyValueFrom(const InputInstanceBase& other) override;

private:
    std::shared_ptr<InputImage> mImage;
    bool mModified = false;
};

class InputInstanceString : public InputInstanceBase
{
public:
    InputInstanceString(const InputDescString& desc, GraphInstance& graph);

    const string& getString() const { return mValue; }
    // Nothing for an equal text; otherwise stores it, marks the value modified and
    // the altered outputs dirty.
    void setString(const string& value);

    void restoreDefault() override;
    bool differsFromDefault() const override;
    bool pollModified(const void* previous) override;
    bool copyValueFrom(const InputInstanceBase& other) override;

private:
    const InputDescString& getStringDesc() const { return static_cast<const InputDescString&>(getDesc()); }

    string mValue;
    bool mModified = true; // a new text input is always sent once
};

using InputInstanceFloat = InputInstanceNumerical<float>;
using InputInstanceFloat2 = InputInstanceNumerical<Math::Vector2<float>>;
using InputInstanceFloat3 = InputInstanceNumerical<Math::Vector3<float>>;
using InputInstanceFloat4 = InputInstanceNumerical<Math::Vector4<float>>;
using InputInstanceInt = InputInstanceNumerical<int>;
using InputInstanceInt2 = InputInstanceNumerical<Math::Vector2<int>>;
using InputInstanceInt3 = InputInstanceNumerical<Math::Vector3<int>>;
using InputInstanceInt4 = InputInstanceNumerical<Math::Vector4<int>>;

#define QUENDRA_DECLARE_INSTANCE(T) extern template class InputInstanceNumerical<T>;
QUENDRA_FOR_EACH_NUMERICAL_TYPE(QUENDRA_DECLARE_INSTANCE)
#undef QUENDRA_DECLARE_INSTANCE

} // namespace Quendra
