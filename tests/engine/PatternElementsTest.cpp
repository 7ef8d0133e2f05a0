/*
 * Pins down the counted element handles and the elements a compiled pattern is made of. The handle
 * tests read the shared count map directly, while the fixture tests load a fake random source with
 * draws so that the generated text is known beforehand. Exclusions go through the generator and
 * change the global active character sets the elements draw from, so an exclusion has to be set
 * before the draw that depends on it. The last tests provoke the internal checks and compare the
 * numbers in their messages.
 */
#include <gtest/gtest.h>

#include "ExpectError.h"
#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/PasswordGenerator.h"
#include "engine/PatternElements.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

using test::Describe;

// Uses find, since indexing the map would insert a zero entry and alter what is being tested.
int CountOf(const TEBase* element) {
    const auto it = ReferenceCounts().find(element);
    return it == ReferenceCounts().end() ? 0 : it->second;
}

TEST(TEBasePtr, CountsLiveInTheSharedMap) {
    auto* element = new TEEscapedChar(u'x');
    {
        TEBasePtr first(element);
        EXPECT_EQ(CountOf(element), 1);
        {
            TEBasePtr second(first);
            TEBasePtr third;
            third = second;
            EXPECT_EQ(CountOf(element), 3);
            third = third;  // assigning a handle to itself changes nothing
            EXPECT_EQ(CountOf(element), 3);
            TEBasePtr other(new TEEscapedChar(u'y'));
            // Afterwards other holds x and second holds y, so x still has three handles: first,
            // third and other.
            other.swap(second);  // a swap moves no count
            EXPECT_EQ(CountOf(element), 3);
        }
        EXPECT_EQ(CountOf(element), 1);
    }
    EXPECT_EQ(CountOf(element), 0);  // deleted with its last handle
}

TEST(TEBasePtr, NullHandlesAreCountedToo) {
    // Null handles share one entry, so the count is compared with its earlier value rather than
    // with zero.
    const int before = CountOf(nullptr);
    {
        TEBasePtr a;
        TEBasePtr b(a);
        EXPECT_EQ(CountOf(nullptr), before + 2);
    }
    EXPECT_EQ(CountOf(nullptr), before);
}

TEST(TEBasePtr, ReleasingAnUnknownAddressIsAnError) {
    auto* element = new TEEscapedChar(u'x');
    TEBasePtr handle(element);
    ReferenceCounts().erase(element);
    EXPECT_TRUE(test::RaisesError([&] { handle = TEBasePtr(); }, u"ERROR: Missing pointer entry in map!"));
    ReferenceCounts()[element] = 1;  // so that the handle can let it go
}

class Elements : public ::testing::Test {
protected:
    test::FakeRandom fake;
    test::FakeHost host;
    // Has to stay below host, whose hooks it takes: members are built in this order and destroyed
    // in reverse.
    PasswordGenerator generator{host.Hooks()};

    // The exclusion goes in first so that the pattern is compiled under it. The cast is unchecked,
    // so the pattern has to begin with a set.
    const TECustomSet& CompileSet(const std::u16string& pattern, const std::u16string& exclusion = u"") {
        generator.SetExclusion(exclusion);
        generator.CompilePattern(pattern);
        return static_cast<const TECustomSet&>(*generator.Elements().at(0));
    }
};

TEST_F(Elements, NormalisedSetsOrderNestedSetsThenClassesThenLiterals) {
    const auto& set = CompileSet(uR"({\!\z$db{a}HhpAa\#})");
    EXPECT_EQ(Describe(set), "{{a},a,A,d,h,H,p,b,$,'!','#','z'}");
}

TEST_F(Elements, ASetDrawSelectsItsMemberInNormalisedOrder) {
    // {$\zda\!}: a, d, $, '!', 'z'. Draw 0 picks the class a, draw 4 the literal z.
    CompileSet(uR"({$\zda\!})");
    // Set draws count from 0 and class draws from 1: 4 gives z, 3 gives '!', 0 takes the third
    // lowercase letter c, 1 the eighth digit 7, and 2 the fourth special character $.
    fake.streams.Draws(PoolCustomSet, 0, 4, {4, 3, 0, 1, 2});
    fake.streams.Draws(PoolLetterLow, 1, 26, {3});
    fake.streams.Draws(2, 1, 10, {8});
    fake.streams.Draws(7, 1, 32, {4});
    std::u16string out;
    for (int i = 0; i < 5; ++i) out += generator.Elements()[0]->Generate();
    EXPECT_EQ(out, u"z!c7$");
}

TEST_F(Elements, ClassElementsDrawFromTheirActiveSet) {
    generator.SetExclusion(u"aeiou");
    generator.CompilePattern(u"a");
    // The 21 consonants, first and last.
    fake.streams.Draws(PoolLetterLow, 1, 21, {1, 21});
    EXPECT_EQ(generator.Elements()[0]->Generate(), u"b");
    EXPECT_EQ(generator.Elements()[0]->Generate(), u"z");

    // Excluding the digits empties the digit class and also cuts them out of the two hexadecimal
    // sets at 3 and 4.
    generator.SetExclusion(u"0123456789");
    EXPECT_TRUE(TEDigit().IsEmpty());
    EXPECT_EQ(ActiveCharSets[3], u"abcdef");
    EXPECT_EQ(ActiveCharSets[4], u"ABCDEF");
}

TEST_F(Elements, EmptyAndMemberlessSets) {
    generator.SetExclusion(u"0123456789");
    TECustomSet set;
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.Generate(), u"");
    // A member with no characters left does not count, so the set stays empty until a usable class
    // joins it.
    set.members.emplace_back(new TEDigit);
    EXPECT_TRUE(set.IsEmpty());
    set.members.emplace_back(new TELetterUp);
    EXPECT_FALSE(set.IsEmpty());
}

TEST_F(Elements, AClonedSetSharesItsMembersAndOutlivesItsSource) {
    TEBasePtr clone;
    {
        TEBasePtr source(new TECustomSet);
        auto& members = static_cast<TECustomSet&>(*source).members;
        members.emplace_back(new TEEscapedChar(u'q'));
        members.emplace_back(new TECustomSet);
        clone = TEBasePtr(source->Clone());
        EXPECT_TRUE(clone->Equals(*source));
        // A copy costs no copy of the members (a repeated set of thousands stays small) ...
        EXPECT_EQ(&static_cast<const TECustomSet&>(*clone).Members(), &members.items());
        // ... and changing one copy afterwards leaves the other as it was.
        members.emplace_back(new TEEscapedChar(u'r'));
        EXPECT_EQ(Describe(*source), "{'q',{},'r'}");
        EXPECT_EQ(Describe(*clone), "{'q',{}}");
    }
    // The source is gone here, so the clone has to keep the shared members alive by itself.
    EXPECT_EQ(Describe(*clone), "{'q',{}}");
}

TEST_F(Elements, InternalChecksNameTheirLines) {
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    // Each PickClassChar case breaks one argument and keeps the other at 0, so the number shows
    // which check fired.
    const Case cases[] = {
        {[] { PickClassChar(8, 0); }, "ERROR: assert failed at file: PatternElements (29)"},
        {[] { PickClassChar(0, RandomPoolCount); }, "ERROR: assert failed at file: PatternElements (30)"},
        {[] {
             TECustomSet set;
             set.members.emplace_back(nullptr);
             (void)set.IsEmpty();
         },
         "ERROR: assert failed at file: PatternElements (83)"},
        {[] {
             TECustomSet set;
             set.members.emplace_back(nullptr);
             set.Normalize();
         },
         "ERROR: assert failed at file: PatternElements (131)"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(test::RaisesError(c.action, FromUtf8(c.message))) << c.message;
    }
}

TEST(ElementsWithoutPools, DrawingNeedsTheBank) {
    // No generator exists here to fill the active sets, so the set is filled by hand; a set with
    // nothing to draw would generate an empty string.
    ActiveCharSets[0] = u"abc";
    TECustomSet set;
    set.members.emplace_back(new TELetterLow);
    for (const auto& [action, line] : std::vector<std::pair<std::function<void()>, int>>{
             {[] { PickClassChar(0, 0); }, 38}, {[&] { (void)set.Generate(); }, 98}}) {
        EXPECT_TRUE(test::RaisesError(action, test::AssertMessage("PatternElements", line))) << line;
    }
}

}  // namespace
}  // namespace kw
