/*
 * Checks how an FPValue stores a value by its type code. By-reference and by-value codes keep the
 * plain kind's field. A code of another kind leaves the value void and files one assertion report.
 * Owned content is deep-copied with the value and freed by it, while referred content is shared.
 * Tests that expect reports count them with TakeAssertionReports, which also empties the log.
 */
#include "test_objects.h"

#include <hostcore/AssertionLog.h>
#include <hostsdk/FPValue.h>
#include <hostsdk/MtlBase.h>

#include <gtest/gtest.h>

namespace {
TEST(FPValue, ByReferenceAndByValueCodesHoldTheirPlainKind)
{
    FPValue i(TYPE_INT_BR, 7), b(TYPE_BOOL_BR, true), f(TYPE_FLOAT_BR, 0.5f);
    EXPECT_EQ(i.i, 7);
    // A bool loaded through a by-reference code is read back through the integer field, with true
    // as 1.
    EXPECT_EQ(b.i, 1);
    EXPECT_EQ(f.f, 0.5f);
    // Colours, alpha colours and points are reached through pointer fields, so each check
    // dereferences; TYPE_FRGBA reads through aclr just as the other codes do.
    FPValue p(TYPE_POINT3_BR, Point3(1, 2, 3)), c(TYPE_RGBA_BV, Color(0.1f, 0.2f, 0.3f)),
        a(TYPE_FRGBA, AColor(1, 0, 0, 0.5f)), q(TYPE_POINT4_BR, Point4(1, 2, 3, 4)),
        r(TYPE_POINT2_BR, Point2(5, 6));
    EXPECT_EQ(*p.p, Point3(1, 2, 3));
    EXPECT_EQ(*c.clr, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(*a.aclr, AColor(1, 0, 0, 0.5f));
    EXPECT_EQ(*q.p4, Point4(1, 2, 3, 4));
    EXPECT_EQ(*r.p2, Point2(5, 6));
    // TYPE_STRING keeps a wide C string read through s, while TYPE_TSTR_BV keeps an MSTR read
    // through tstr.
    FPValue s(TYPE_STRING, L"text"), t(TYPE_TSTR_BV, MSTR(L"name"));
    EXPECT_STREQ(s.s, L"text");
    EXPECT_EQ(*t.tstr, MSTR(L"name"));
    // Every load above matched its code to its kind, so no assertion was filed.
    EXPECT_TRUE(HostCore::TakeAssertionReports().empty());
}

TEST(FPValue, ATypeCodeOfAnotherKindLeavesTheValueVoidAndIsReported)
{
    FPValue value(TYPE_POINT3, Point3(1, 2, 3));
    // An int under TYPE_STRING is of another kind: the point loaded before is dropped and the
    // value becomes void.
    value.Load(TYPE_STRING, 5);
    EXPECT_EQ(value.type, TYPE_VOID);
    // An empty string table matches its code and files no report, so only the first and third
    // loads make up the two reports below.
    value.Load(TYPE_TSTR_TAB_BV, Tab<MSTR*>());
    value.Load(TYPE_INT, Point2(1, 2));
    EXPECT_EQ(value.type, TYPE_VOID);
    EXPECT_EQ(HostCore::TakeAssertionReports().size(), 2u);
}

TEST(FPValue, OwnedContentIsCopiedWithTheValueAndReferredContentIsShared)
{
    // The caller's point is changed after both copies exist, which tells a shared pointer from an
    // owned copy.
    Point3 callers(1, 2, 3);
    FPValue referring;
    referring.LoadPtr(TYPE_POINT3_BR, &callers);
    FPValue owning(TYPE_POINT3, callers);
    FPValue referringCopy = referring, owningCopy = owning;
    callers.x = 9;
    // The referring copy still points at the caller's point, so it sees x = 9 through p.
    EXPECT_EQ(referringCopy.p, &callers);
    // The owning value made its own point when it was built, so its copy keeps x = 1 at an address
    // of its own.
    EXPECT_EQ(owningCopy.p->x, 1);
    EXPECT_NE(owningCopy.p, owning.p);

    FPValue moved = std::move(owningCopy);
    // Moving takes the owned point and leaves the source void, so the point is freed only once.
    EXPECT_EQ(owningCopy.type, TYPE_VOID);
    EXPECT_EQ(moved.p->y, 2);
    moved = referring; // frees the moved point, refers to the caller's
    EXPECT_EQ(moved.p, &callers);
    EXPECT_FALSE(moved.OwnsContent());
}

TEST(FPValue, AnAdoptedTableOfStringsIsFreedWithItsStrings)
{
    // The table and its strings are made with new because Adopt takes them over; the null entry
    // checks that an empty slot is copied as null.
    auto* names = new Tab<MSTR*>;
    MSTR* items[] = {new MSTR(L"baseColor"), nullptr, new MSTR(L"normal")};
    names->Append(3, items);
    FPValue result;
    result.Adopt(TYPE_TSTR_TAB_BV, names);
    FPValue copy = result; // a deep copy: both free their own (ASan checks)
    ASSERT_EQ(copy.tstr_tab->Count(), 3);
    // The copy allocated new strings rather than sharing the adopted ones.
    EXPECT_NE((*copy.tstr_tab)[0], items[0]);
    EXPECT_EQ(*(*copy.tstr_tab)[2], MSTR(L"normal"));
    EXPECT_EQ((*copy.tstr_tab)[1], nullptr);

    auto* mismatched = new Tab<MSTR*>;
    MSTR* one = new MSTR(L"x");
    mismatched->Append(1, &one);
    result.Adopt(TYPE_INT, mismatched); // refused, but handed over all the same: freed
    EXPECT_EQ(result.type, TYPE_VOID);
    EXPECT_EQ(HostCore::TakeAssertionReports().size(), 1u);
}

TEST(FPValue, AByValueCodeTakesOverWhatLoadPtrHandsIt)
{
    // As a by-value result reaches the host: made with new, freed by the value (ASan checks both ways).
    FPValue text, point, table, refused;
    text.LoadPtr(TYPE_TSTR_BV, new MSTR(L"name"));
    point.LoadPtr(TYPE_POINT3, new Point3(1, 2, 3));
    auto* names = new Tab<MSTR*>;
    MSTR* one = new MSTR(L"baseColor");
    names->Append(1, &one);
    table.LoadPtr(TYPE_TSTR_TAB_BV, names);
    // text and table went through by-value codes, so each value owns what new made; point used the
    // plain TYPE_POINT3 code.
    EXPECT_TRUE(text.OwnsContent());
    EXPECT_TRUE(table.OwnsContent());
    EXPECT_FALSE(point.OwnsContent()) << "a plain code refers";
    // The plain code left ownership with the test, so the test frees the point it made.
    delete point.p;

    refused.LoadPtr(TYPE_RGBA_BV, new Point3(1, 2, 3)); // another kind: reported, and freed all the same
    EXPECT_EQ(refused.type, TYPE_VOID);
    // Only the refused load filed a report; the three accepted loads filed none.
    EXPECT_EQ(HostCore::TakeAssertionReports().size(), 1u);
}

TEST(FPValue, TextureMapsAreReferredToNeverOwned)
{
    TestMap map;
    {
        FPValue value(TYPE_TEXMAP, static_cast<Texmap*>(&map));
        FPValue copy = value;
        EXPECT_EQ(copy.tex, &map);
    } // the map outlives its values
    // The map is still whole after the value and its copy are destroyed, so neither released it.
    EXPECT_EQ(map.SuperClassID(), TEXMAP_CLASS_ID);
}
} // namespace
