/*
 * Checks the camera's mapping between screen and world, and ray casts against box colliders, in a
 * scene seen from above. The fixture puts the camera at height 20 over z = 3; the tests turn
 * pixels into world points or a downward ray and compare them with positions worked out from the
 * view size and the boxes.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/space/Physics.h"

namespace engine {
namespace {

struct Space : ::testing::Test {
  Space() : engine(EngineConfig{540, 960, 1, std::nullopt}) {
    engine.scenes().Register("Boot", 0, nullptr);
    engine.scenes().LoadScene("Boot");
    LayerMask::Define(8, "Pickable");
    LayerMask::Define(9, "Gold");
    GameObject* camObj = GameObject::Create("Main Camera", nullptr);
    camObj->tag = "MainCamera";
    camObj->transform.localPosition = {0, 20, 3};
    camera = camObj->AddComponent<Camera>();
    camera->orthographicSize = 8;  // 16 world units tall, 9 wide
  }
  BoxCollider* Box(const char* name, int layer, Vector3 at, Vector3 size) {
    GameObject* o = GameObject::Create(name, nullptr);
    o->layer = layer;
    o->transform.localPosition = at;
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    return c;
  }
  Engine engine;
  Camera* camera;
};

TEST_F(Space, ScreenWorldRoundTripAndAxes) {
  EXPECT_EQ(Camera::main(), camera);
  Vector3 centre = camera->ScreenToWorldPoint({270, 480, 0});
  EXPECT_FLOAT_EQ(centre.x, 0);
  EXPECT_FLOAT_EQ(centre.z, 3);
  // 960 pixels cover 16 units, so 60 pixels are one unit: 270 right of the centre is 4.5, and 480
  // up adds 8 to the camera's z of 3.
  Vector3 topRight = camera->ScreenToWorldPoint({540, 960, 0});
  EXPECT_FLOAT_EQ(topRight.x, 4.5f);  // world x to the right
  EXPECT_FLOAT_EQ(topRight.z, 11);    // world z up the screen
  for (Vector3 p : {Vector3{1.25f, 0, -2}, Vector3{-4, 5, 10}, Vector3{0, 0, 3}}) {
    // The z of the screen point has to carry the depth, or the y of the world point could not come
    // back.
    Vector3 s = camera->WorldToScreenPoint(p);
    Vector3 back = camera->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_NEAR(back.z, p.z, 1e-4);
  }
}

TEST_F(Space, RaycastAllChoosesByLayerAndReportsPoints) {
  BoxCollider* note = Box("note", 8, {0, 1, 3}, {1, 1, 1});
  BoxCollider* under = Box("under", 8, {0, -2, 3}, {2, 2, 2});
  // The coin spans y 0 to 1 on the same ray, so only the mask keeps it out. The next box starts at
  // x = 2.5 and is missed.
  Box("coin", 9, {0, 0.5f, 3}, {1, 1, 1});
  Box("elsewhere", 8, {3, 0, 3}, {1, 1, 1});
  Ray ray = camera->ScreenPointToRay({270, 480});
  auto hits = Physics::RaycastAll(ray, 100, LayerMask::GetMask({"Pickable"}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, note);
  EXPECT_EQ(hits[1].collider, under);
  EXPECT_NEAR(hits[0].point.y, 1.5f, 1e-5);  // top face of the note
  EXPECT_NEAR(hits[0].distance, 18.5f, 1e-4);
  EXPECT_NEAR(hits[1].point.y, -1.0f, 1e-5);

  EXPECT_EQ(Physics::RaycastAll(ray, 100, LayerMask::GetMask({"Gold"})).size(), 1u);
  // Ten units down from height 20 end at y = 10, well above the note's top at 1.5.
  EXPECT_TRUE(Physics::RaycastAll(ray, 10, LayerMask::GetMask({"Pickable"})).empty()) << "too short";
  note->gameObject()->SetActive(false);
  EXPECT_EQ(Physics::RaycastAll(ray, 100, LayerMask::GetMask({"Pickable"})).size(), 1u);
  GameObject::Destroy(under->gameObject());
  // A frame runs between Destroy and the cast, so the test does not require the collider to vanish
  // at once.
  engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(Physics::RaycastAll(ray, 100, LayerMask::GetMask({"Pickable"})).empty());
}

}  // namespace
}  // namespace engine
