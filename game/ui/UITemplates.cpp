#include "game/ui/UITemplates.h"

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UIFactory.h"
#include "game/ui/common/LoadUI.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/TokensUIPanel.h"
#include "game/ui/level/DeathUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

using engine::GameObject;

namespace {
constexpr const char* kRootTemplate = "UI/Internal_UIRoot";
constexpr const char* kHudTemplate = "UI/InternalUIController";
constexpr const char* kHomeTemplate = "UI/InternalStartPlayUIPanel";
constexpr const char* kSettlementTemplate = "UI/SettlementUIPanel";
constexpr const char* kDeathTemplate = "UI/DeathUIPanel";
constexpr const char* kStopTemplate = "UI/StopUIPanel";
constexpr const char* kLoadTemplate = "UI/LoadUI";
constexpr const char* kTokensTemplate = "UI/TokensUIPanel";

template <typename Panel>
void RegisterPanel(engine::Engine& engine, const char* templateName, const char* objectName) {
  engine.templates().Register(templateName, [objectName](GameObject* parent) {
    GameObject* object = UIFactory::Fill(objectName, parent, 0);
    object->AddComponent<Panel>()->Build();
    return object;
  });
}
}  // namespace

void RegisterUITemplates(engine::Engine& engine) {
  engine.templates().Register(kRootTemplate, [](GameObject* parent) {
    GameObject* object = UIFactory::Fill("InternalUIRootUIPanel", parent, 0);
    auto* root = object->AddComponent<InternalUIRootUIPanel>();
    // Drawn in this order: normal panels, the currency bar over them, small pop-ups on top.
    root->normalUIPanelParent = UIFactory::Fill("normalUIPanelParent", object, 0);
    root->permanentUIPanelParent = UIFactory::Fill("permanentUIPanelParent", object, 0);
    root->notificationUIPanelParent = UIFactory::Fill("notificationUIPanelParent", object, 0);
    root->panelTemplates[0] = kHudTemplate;
    root->panelTemplates[1] = kHomeTemplate;
    root->panelTemplates[2] = kLoadTemplate;
    root->panelTemplates[5] = kDeathTemplate;
    root->panelTemplates[6] = kSettlementTemplate;
    root->panelTemplates[8] = kStopTemplate;
    root->panelTemplates[22] = kTokensTemplate;
    return object;
  });
  RegisterPanel<InternalUIController>(engine, kHudTemplate, "InternalUIController");
  RegisterPanel<InternalStartPlayUIPanel>(engine, kHomeTemplate, "InternalStartPlayUIPanel");
  RegisterPanel<SettlementUIPanel>(engine, kSettlementTemplate, "SettlementUIPanel");
  RegisterPanel<DeathUIPanel>(engine, kDeathTemplate, "DeathUIPanel");
  RegisterPanel<StopUIPanel>(engine, kStopTemplate, "StopUIPanel");
  RegisterPanel<LoadUI>(engine, kLoadTemplate, "LoadUI");
  RegisterPanel<TokensUIPanel>(engine, kTokensTemplate, "TokensUIPanel");
}

}  // namespace trilane
