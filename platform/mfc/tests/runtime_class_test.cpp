/*
 * Checks run-time class records on a two-level hierarchy below CObject: the macros give each class
 * a record linked to its base's, `IsKindOf` follows those links upwards, and `CreateObject` builds
 * an instance from the record alone.
 */
#include "mfc/runtime_class.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
  public:
    int side = 4;
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

TEST(RuntimeClassTest, RecordsNameTheClassAndChainToTheBase) {
    const CSquare square;
    EXPECT_STREQ(square.GetRuntimeClass()->m_lpszClassName, "CSquare");
    EXPECT_EQ(RUNTIME_CLASS(CSquare)->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CObject)));
    const CShape shape;
    // The links lead only towards the base, so a base object is no kind of its derived class.
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CSquare)));
}

TEST(RuntimeClassTest, OnlyADynamicallyCreatableClassMakesObjects) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CSquare)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_EQ(static_cast<CSquare*>(made.get())->side, 4);
    // DECLARE_DYNAMIC supplies no factory, so creation answers null.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
}

}  // namespace
