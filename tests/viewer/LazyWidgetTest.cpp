// The holder of a dialog made on first use: when it makes, what its set-up sees, what only
// looks, and what happens when the object goes.
#include <gtest/gtest.h>

#include <memory>

#include <QObject>
#include <QPointer>

#include "viewer/LazyWidget.h"

namespace {

// What an owner builds: a plain object, counted.
class Made : public QObject {
public:
    using QObject::QObject;
    bool setUp = false;
};

class LazyWidgetTest : public testing::Test {
protected:
    void SetUp() override
    {
        holder.setFactory(
            [this] {
                ++made;
                seenWhileMade = holder.get();  // re-entered while it is built
                return new Made(&parent);
            },
            [this](Made* object) {
                seenInSetUp = holder.get();
                object->setUp = true;
            });
    }

    QObject parent;  // the owner's window; outlives the holder, as a viewer's base does
    LazyWidget<Made> holder;
    int made = 0;
    Made* seenWhileMade = nullptr;
    Made* seenInSetUp = nullptr;
};

}  // namespace

TEST_F(LazyWidgetTest, OnlyTheMakingAccessorsMakeAndTheyMakeOnce)
{
    EXPECT_EQ(holder.existing(), nullptr);
    EXPECT_FALSE(holder.created());
    EXPECT_EQ(made, 0);

    Made* object = holder.get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(object->setUp);
    EXPECT_EQ(object->parent(), &parent);
    // the set-up finds it through the holder, the making itself does not
    EXPECT_EQ(seenInSetUp, object);
    EXPECT_EQ(seenWhileMade, nullptr);

    Made* converted = holder;
    EXPECT_EQ(converted, object);
    EXPECT_EQ(holder.operator->(), object);
    EXPECT_EQ(holder.existing(), object);
    EXPECT_TRUE(holder.created());
    EXPECT_EQ(made, 1);
}

TEST_F(LazyWidgetTest, WhatGoesAndWhatIsMadeAfterwards)
{
    struct Case {
        const char* name;
        bool makeFirst;     // the object exists before the step
        int step;           // 0: destroy(), 1: stopMaking(), 2: deleted by someone else
        bool stillThere;    // the object lives after the step
        bool madeAgain;     // get() afterwards makes a new one
    };
    const Case cases[] = {
        {"destroy frees the object and makes no other", true, 0, false, false},
        {"destroy of one never made makes none", false, 0, false, false},
        {"stopMaking keeps the object made", true, 1, true, false},
        {"stopMaking before any use makes none", false, 1, false, false},
        {"an object deleted elsewhere is forgotten and made anew", true, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made = 0;
        auto fresh = std::make_unique<LazyWidget<Made>>();
        LazyWidget<Made>& h = *fresh;
        h.setFactory([this] { ++made; return new Made(&parent); }, [](Made*) {});
        QPointer<Made> first(c.makeFirst ? h.get() : nullptr);
        if (c.step == 0)
            h.destroy();
        else if (c.step == 1)
            h.stopMaking();
        else
            delete first.data();
        EXPECT_EQ(!first.isNull(), c.stillThere);
        EXPECT_EQ(h.existing(), first.data());
        const int before = made;
        Made* after = h.get();
        EXPECT_EQ(made - before, c.madeAgain ? 1 : 0);
        if (c.madeAgain) {
            EXPECT_NE(after, nullptr);
        } else {
            EXPECT_EQ(after, first.data());
        }
        fresh.reset();
        // the holder frees nothing by itself: its parent still has what was made
        if (after != nullptr) {
            EXPECT_EQ(after->parent(), &parent);
        }
        delete after;
    }
}
