#include "libs/runtimetool/tool_effect/DefaultEffects.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "libs/runtimetool/tool_core/Tool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"

using engine::Vec2;
using namespace effect_actions;

RUNTIME_IMPLEMENT(Default_1)
RUNTIME_IMPLEMENT(Default_2)
RUNTIME_IMPLEMENT(Default_3)
RUNTIME_IMPLEMENT(Default_4)
RUNTIME_IMPLEMENT(DefaultShadow_1)
RUNTIME_IMPLEMENT(DefaultShadow_3)
RUNTIME_IMPLEMENT(DefaultShadow_4)
RUNTIME_IMPLEMENT(DefaultShadow_6)
RUNTIME_IMPLEMENT(DefaultShadow_7)
RUNTIME_IMPLEMENT(DefaultShadow_20)
RUNTIME_IMPLEMENT(DefaultNext)

namespace {

// Normal and use shown, select hidden: the look of Default_2, 3 and 4.
void showNormalAndUse(Tool* tool) {
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(false);
    tool->m_pUseSprite->setVisible(true);
}

}  // namespace

void Default_1::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->saveOriginPos();
}

// The use sprite's anchor on the tool's right edge, its bottom on the tool's bottom.
void Default_2::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    showNormalAndUse(tool);
    engine::Sprite* use = tool->m_pUseSprite;
    const engine::Size& size = use->getContentSize();
    use->setPosition(tool->getContentSize().width, size.height * use->getAnchorPoint().y);
    tool->saveOriginPos();
}

// The use sprite's left edge 5 points right of the tool, its bottom on the tool's bottom.
void Default_3::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    showNormalAndUse(tool);
    engine::Sprite* use = tool->m_pUseSprite;
    const engine::Size& size = use->getContentSize();
    const Vec2& anchor = use->getAnchorPoint();
    use->setPosition(tool->getContentSize().width + size.width * anchor.x + 5.f, size.height * anchor.y);
    tool->saveOriginPos();
}

// The use sprite's centre on the tool's centre.
void Default_4::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    showNormalAndUse(tool);
    alignOnTool(tool, tool->m_pUseSprite, Vec2(0.5f, 0.5f));
    tool->saveOriginPos();
}

void DefaultShadow_1::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_3::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    alignOnTool(tool, tool->m_pSelectSprite, Vec2(0.5f, 0.5f));
    alignOnTool(tool, tool->m_pUseSprite, Vec2(0.5f, 0.5f));
    tool->saveOriginPos();
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pUseSprite->setVisible(true);
}

// The use sprite's anchor goes where the select sprite's anchor is; its own anchor stays.
void DefaultShadow_4::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    engine::Sprite* use = tool->m_pUseSprite;
    const Vec2 keptAnchor = use->getAnchorPoint();
    use->setAnchorPoint(tool->m_pSelectSprite->getAnchorPoint());
    use->setPosition(tool->m_pSelectSprite->getPosition());
    use->setAnchorPoint(keptAnchor);
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(true);
    tool->saveOriginPos();
}

// Use sprite top-centre on the tool's top-centre; the select sprite takes the use sprite's
// anchor and position, so both share one origin.
void DefaultShadow_6::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pUseSprite->setVisible(true);
    alignOnTool(tool, tool->m_pUseSprite, Vec2(0.5f, 1.f));
    tool->m_pSelectSprite->setAnchorPoint(tool->m_pUseSprite->getAnchorPoint());
    tool->m_pSelectSprite->setPosition(tool->m_pUseSprite->getPosition());
    tool->saveOriginPos();
}

// Select sprite on the tool's top edge, use sprite on its bottom edge.
void DefaultShadow_7::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pUseSprite->setVisible(true);
    alignOnTool(tool, tool->m_pSelectSprite, Vec2(0.5f, 1.f));
    alignOnTool(tool, tool->m_pUseSprite, Vec2(0.5f, 0.f));
    tool->saveOriginPos();
}

// The shadow sits 10 points left of the normal sprite's anchor and 10 points below its bottom.
// A tool laid out a second time gets its shadow replaced, not doubled.
void DefaultShadow_20::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    const ToolBean* bean = tool->m_pToolBean;
    if (bean && !bean->m_shadowImg.empty()) {
        engine::Sprite* shadow = engine::Sprite::createWithSpriteFrameName(bean->m_shadowImg);
        if (!shadow) {
            engine::log("tool %s: shadow frame \"%s\" not found, no shadow", tool->getName().c_str(),
                        bean->m_shadowImg.c_str());
        } else {
            if (engine::Node* old = shadowOf(tool)) old->removeFromParent();
            const engine::Sprite* normal = tool->m_pNormalSprite;
            shadow->setAnchorPoint(Vec2(0.5f, 0.f));
            shadow->setPosition(normal->getPosition() + Vec2(-10.f, -10.f - normal->getContentSize().height *
                                                                                normal->getAnchorPoint().y));
            tool->addChild(shadow, 0, kShadowTag);
        }
    }
    tool->saveOriginPos();
}

void DefaultNext::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(false);
    tool->m_pNormalSprite->runAction(createBlink());
    tool->saveOriginPos();
}
