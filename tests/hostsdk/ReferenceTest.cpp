// References, change messages and cloning between host objects. The sanitizer build checks that
// nothing is freed twice, used after it is gone or left over.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tests/hostsdk/FakeMap.h"

namespace {

// A target that counts its clones.
class Target final : public ReferenceTarget {
public:
    RefTargetHandle Clone(RemapDir&) override {
        ++clones;
        return new Target;
    }
    int clones = 0;

private:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
};

// A maker that remembers what it references and what it was told; it may delete another maker
// when it is told of a change.
class Watcher final : public ReferenceMaker {
public:
    std::vector<RefTargetHandle> held;
    int messages = 0;
    Watcher* deleteOnMessage = nullptr;

protected:
    void SetReference(int i, RefTargetHandle target) override {
        held.resize(std::max(held.size(), static_cast<std::size_t>(i) + 1));
        held[i] = target;
    }

private:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) override {
        EXPECT_EQ(part, PART_ALL);
        EXPECT_EQ(message, REFMSG_CHANGE);
        part = 0;  // each dependent gets its own copy
        ++messages;
        delete std::exchange(deleteOnMessage, nullptr);
        return REF_SUCCEED;
    }
};

TEST(References, BlockLivesWhileReferencedAndGoesWithTheLast) {
    Fake::Map* map = Fake::NewMap();
    IParamBlock2* block = map->GetParamBlock(0);
    Watcher watcher;
    watcher.ReplaceReference(0, block);
    EXPECT_EQ(block->DependentCount(), 2);
    map->DeleteThis();
    EXPECT_EQ(block->GetOwner(), nullptr);
    EXPECT_EQ(block->GetInt(Fake::kCount), 7);
    // The last reference gone, the block goes too (LeakSanitizer holds the test to that).
    watcher.DeleteAllRefsFromMe();
    EXPECT_EQ(watcher.held[0], nullptr);

    // Unless the one replacing it says to keep it.
    Fake::Map* other = Fake::NewMap();
    IParamBlock2* kept = other->GetParamBlock(0);
    other->ReplaceReference(0, nullptr, FALSE);
    EXPECT_EQ(kept->GetInt(Fake::kCount), 7);
    kept->DeleteThis();
    other->DeleteThis();
}

TEST(References, TargetDeletedWhileReferencedLeavesNoDanglingReference) {
    auto* target = new Target;
    Watcher watcher;
    watcher.ReplaceReference(0, target);
    watcher.ReplaceReference(2, target);
    delete target;
    EXPECT_EQ(watcher.held, (std::vector<RefTargetHandle>{nullptr, nullptr, nullptr}));
    // The maker's own list forgot it too: replacing does not touch the deleted target.
    Target other;
    EXPECT_EQ(watcher.ReplaceReference(0, &other), REF_SUCCEED);
    EXPECT_EQ(watcher.ReplaceReference(-1, &other), REF_FAIL);
    watcher.DeleteAllRefsFromMe();
    EXPECT_EQ(other.DependentCount(), 0);
}

TEST(References, ChangesReachEveryDependentStillThere) {
    Target target;
    Watcher first, last;
    auto* middle = new Watcher;
    first.ReplaceReference(0, &target);
    middle->ReplaceReference(0, &target);
    last.ReplaceReference(0, &target);
    first.deleteOnMessage = middle;  // gone before its turn
    EXPECT_EQ(target.NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_EQ(first.messages, 1);
    EXPECT_EQ(last.messages, 1);
    EXPECT_EQ(target.DependentCount(), 2);
    first.DeleteAllRefsFromMe();
    last.DeleteAllRefsFromMe();
}

TEST(References, RemapDirClonesEachTargetOnce) {
    Target a;
    RemapDir* remap = NewRemapDir();
    RefTargetHandle once = remap->CloneRef(&a);
    EXPECT_EQ(remap->CloneRef(&a), once);
    EXPECT_EQ(remap->CloneRef(nullptr), nullptr);
    EXPECT_EQ(a.clones, 1);
    remap->DeleteThis();
    delete once;
}

}  // namespace
