/*
 * Compares two graph descriptions field by field with gtest expectations. expectSameGraph checks
 * the graph fields and then walks the outputs and inputs pairwise. expectSameInput compares the
 * shared input fields and dispatches on the type to a numerical, image or string comparison. Each
 * level adds a SCOPED_TRACE, so a failure names the graph, output or input it happened in.
 */
#pragma once
// Field-by-field comparison of graph descriptions, for tests that read one package
// in two ways.

#include <vorlane/framework/graphdesc.h>

#include <gtest/gtest.h>

namespace QuendraTest {

template <typename T>
void expectSameNumerical(const Quendra::InputDescBase& left, const Quendra::InputDescBase& right)
{
    // Both casts throw std::bad_cast if either input is not numerical of type T; expectSameInput
    // calls this only after the types match.
    const auto& a = dynamic_cast<const Quendra::InputDescNumerical<T>&>(left);
    const auto& b = dynamic_cast<const Quendra::InputDescNumerical<T>&>(right);
    EXPECT_EQ(a.mComponentLabels, b.mComponentLabels);
    EXPECT_EQ(a.mDefaultValue, b.mDefaultValue);
    EXPECT_EQ(a.mMinValue, b.mMinValue);
    EXPECT_EQ(a.mMaxValue, b.mMaxValue);
    EXPECT_EQ(a.mStep, b.mStep);
    EXPECT_EQ(a.mClamp, b.mClamp);
    // The ASSERT returns only from this helper, so the item loop never indexes past the shorter
    // list and the caller goes on with its checks.
    ASSERT_EQ(a.mComboBoxItems.size(), b.mComboBoxItems.size());
    for (std::size_t i = 0; i < a.mComboBoxItems.size(); ++i) {
        EXPECT_EQ(a.mComboBoxItems[i].mValue, b.mComboBoxItems[i].mValue);
        EXPECT_EQ(a.mComboBoxItems[i].mText, b.mComboBoxItems[i].mText);
    }
}

inline void expectSameInput(const Quendra::InputDescBase& a, const Quendra::InputDescBase& b)
{
    using namespace Quendra;
    SCOPED_TRACE(a.mIdentifier.c_str());
    EXPECT_EQ(a.mIdentifier, b.mIdentifier);
    EXPECT_EQ(a.mUid, b.mUid);
    // Asserted, not expected, because the switch below casts both inputs by a's type; with
    // different types it would stop at this check rather than reach those casts.
    ASSERT_EQ(a.mType, b.mType);
    EXPECT_EQ(a.mLabel, b.mLabel);
    EXPECT_EQ(a.mAlteredOutputs, b.mAlteredOutputs);
    EXPECT_EQ(a.mIsSystem, b.mIsSystem);
    EXPECT_EQ(a.mGroup, b.mGroup);
    EXPECT_EQ(a.mDescription, b.mDescription);
    EXPECT_EQ(a.mWidget, b.mWidget);
    EXPECT_EQ(a.mVisibleIf, b.mVisibleIf);
    EXPECT_EQ(a.mUserTag, b.mUserTag);
    EXPECT_EQ(a.mGuiElementText, b.mGuiElementText);
    // Types without a case here are compared on the shared fields above only.
    switch (a.mType) {
    case InputType_Float: expectSameNumerical<float>(a, b); break;
    case InputType_Float2: expectSameNumerical<Math::Vector2<float>>(a, b); break;
    case InputType_Float3: expectSameNumerical<Math::Vector3<float>>(a, b); break;
    case InputType_Float4: expectSameNumerical<Math::Vector4<float>>(a, b); break;
    case InputType_Integer: expectSameNumerical<int>(a, b); break;
    case InputType_Integer2: expectSameNumerical<Math::Vector2<int>>(a, b); break;
    case InputType_Integer3: expectSameNumerical<Math::Vector3<int>>(a, b); break;
    case InputType_Integer4: expectSameNumerical<Math::Vector4<int>>(a, b); break;
    case InputType_Image: {
        const auto& x = dynamic_cast<const InputDescImage&>(a);
        const auto& y = dynamic_cast<const InputDescImage&>(b);
        EXPECT_EQ(x.mFlags, y.mFlags);
        EXPECT_EQ(x.mChannelUsages, y.mChannelUsages);
        EXPECT_EQ(x.mChannelNames, y.mChannelNames);
        break;
    }
    case InputType_String:
        EXPECT_EQ(dynamic_cast<const InputDescString&>(a).mDefaultValue,
                  dynamic_cast<const InputDescString&>(b).mDefaultValue);
        break;
    }
}

inline void expectSameOutput(const Quendra::OutputDesc& a, const Quendra::OutputDesc& b)
{
    SCOPED_TRACE(a.mIdentifier.c_str());
    EXPECT_EQ(a.mIdentifier, b.mIdentifier);
    EXPECT_EQ(a.mUid, b.mUid);
    EXPECT_EQ(a.mFormat, b.mFormat);
    EXPECT_EQ(a.mChannelUsages, b.mChannelUsages);
    EXPECT_EQ(a.mChannelNames, b.mChannelNames);
    EXPECT_EQ(a.mMipmaps, b.mMipmaps);
    EXPECT_EQ(a.mLabel, b.mLabel);
    EXPECT_EQ(a.mGroup, b.mGroup);
    EXPECT_EQ(a.mVisibleIf, b.mVisibleIf);
    EXPECT_EQ(a.mUserTag, b.mUserTag);
    EXPECT_EQ(a.mAlteringInputs, b.mAlteringInputs);
    EXPECT_EQ(a.mFormatOverridden, b.mFormatOverridden);
}

inline void expectSameGraph(const Quendra::GraphDesc& a, const Quendra::GraphDesc& b)
{
    SCOPED_TRACE(a.mLabel.c_str());
    EXPECT_EQ(a.mPackageUrl, b.mPackageUrl);
    EXPECT_EQ(a.mLabel, b.mLabel);
    EXPECT_EQ(a.mDescription, b.mDescription);
    EXPECT_EQ(a.mCategory, b.mCategory);
    EXPECT_EQ(a.mKeywords, b.mKeywords);
    EXPECT_EQ(a.mAuthor, b.mAuthor);
    EXPECT_EQ(a.mAuthorUrl, b.mAuthorUrl);
    EXPECT_EQ(a.mUserTag, b.mUserTag);
    // The sizes are asserted so that the pairwise loop never runs past the shorter list; a
    // mismatch returns from expectSameGraph.
    ASSERT_EQ(a.mOutputs.size(), b.mOutputs.size());
    for (std::size_t i = 0; i < a.mOutputs.size(); ++i)
        expectSameOutput(a.mOutputs[i], b.mOutputs[i]);
    ASSERT_EQ(a.mInputs.size(), b.mInputs.size());
    for (std::size_t i = 0; i < a.mInputs.size(); ++i)
        expectSameInput(*a.mInputs[i], *b.mInputs[i]);
    // Presets are compared by count only, not by content.
    EXPECT_EQ(a.mPresets.size(), b.mPresets.size());
}

} // namespace QuendraTest
