#include "toolpath/OgreTextDisplay.h"

#include <OgreMovableObject.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgreRenderTarget.h>
#include <OgreRenderTargetListener.h>
#include <OgreRoot.h>

int OgreTextDisplay::instanceCounter = 0;

namespace {
constexpr float kMarginPixels = 10.0f;
}  // namespace

// Shows the overlay for the one viewport it belongs to and hides it again afterwards.
struct OgreTextDisplay::ViewportGate : Ogre::RenderTargetListener {
    OgreTextDisplay& label;
    Ogre::RenderTarget* target = nullptr;
    Ogre::Viewport* viewport = nullptr;

    explicit ViewportGate(OgreTextDisplay& owner) : label(owner) {}

    bool ours(const Ogre::RenderTargetViewportEvent& event) const
    {
        return viewport == nullptr || event.source == viewport;
    }
    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override
    {
        if (label.enabled && ours(event))
            label.overlay->show();
    }
    void postViewportUpdate(const Ogre::RenderTargetViewportEvent&) override { label.overlay->hide(); }
};

OgreTextDisplay::OgreTextDisplay(const Ogre::MovableObject* object)
{
    // 1.
    ++instanceCounter;
    enabled = false;
    text.clear();
    const std::string suffix = "_" + std::to_string(instanceCounter);
    const std::string objectName = object != nullptr ? object->getName() : std::string();
    Ogre::OverlayManager& manager = Ogre::OverlayManager::getSingleton();

    // 2.
    overlay = manager.create("floatingTextOverlay" + suffix);
    overlay->show();

    // 3.
    panelName = "c_" + objectName + suffix;
    panel = static_cast<Ogre::OverlayContainer*>(manager.createOverlayElement("Panel", panelName));
    overlay->add2D(panel);

    // 4. at the view's top left corner with a margin: aligned on the view's middle the
    // text ran past its right edge
    const auto makeArea = [&](const std::string& name, float offset, const Ogre::ColourValue& colour) {
        Ogre::OverlayElement* area = manager.createOverlayElement("TextArea", name);
        area->setDimensions(1.0f, 1.0f);
        area->setMetricsMode(Ogre::GMM_PIXELS);
        area->setPosition(kMarginPixels + offset, kMarginPixels + offset);
        area->setParameter("font_name", "BlueHighway");
        area->setParameter("char_height", "32");
        area->setParameter("horz_align", "left");
        area->setColour(colour);
        return area;
    };
    textAreaName = "ct_" + objectName + suffix;
    textArea = makeArea(textAreaName, 0.0f, Ogre::ColourValue::White);
    shadowAreaName = "cs_" + objectName + suffix;
    shadowArea = makeArea(shadowAreaName, 2.0f, Ogre::ColourValue::Black);

    // 5.
    panel->addChild(shadowArea);
    panel->addChild(textArea);
    // children added to a shown panel share one depth: number them again, in name order
    panel->_notifyZOrder(panel->getZOrder());
}

OgreTextDisplay::~OgreTextDisplay()
{
    showOnlyIn(nullptr, nullptr);
    // the overlay system may already be gone, and its elements with it
    Ogre::OverlayManager* manager = Ogre::OverlayManager::getSingletonPtr();
    if (manager == nullptr)
        return;
    panel->removeChild(textAreaName);
    panel->removeChild(shadowAreaName);
    overlay->remove2D(panel);
    manager->destroyOverlayElement(textArea);
    manager->destroyOverlayElement(shadowArea);
    manager->destroyOverlayElement(panel);
    // one overlay per label ever made would pile up otherwise
    manager->destroy(overlay);
}

void OgreTextDisplay::enable(bool shown)
{
    enabled = shown;
    if (shown)
        panel->show();
    else
        panel->hide();
}

void OgreTextDisplay::setText(const std::string& caption)
{
    text = caption;
    textArea->setCaption(text);
    shadowArea->setCaption(text);
}

void OgreTextDisplay::showOnlyIn(Ogre::RenderTarget* target, Ogre::Viewport* viewport)
{
    // without a root its render targets are gone already
    if (gate != nullptr && gate->target != nullptr && Ogre::Root::getSingletonPtr() != nullptr)
        gate->target->removeListener(gate.get());
    if (target == nullptr) {
        gate.reset();
        return;
    }
    if (gate == nullptr)
        gate = std::make_unique<ViewportGate>(*this);
    gate->target = target;
    gate->viewport = viewport;
    target->addListener(gate.get());
    overlay->hide();
}
