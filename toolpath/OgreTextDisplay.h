#pragma once

#include <memory>
#include <string>

namespace Ogre {
class MovableObject;
class Overlay;
class OverlayContainer;
class OverlayElement;
class RenderTarget;
class Viewport;
}  // namespace Ogre

// A caption over a 3D view: one overlay holding one panel with one text area, named after
// a 3D object and a process-wide counter so that labels of objects of one name never
// clash. The overlay system draws every shown overlay in every viewport; `showOnlyIn`
// keeps this one to a single viewport. Needs the process's overlay system while it lives.
// GUI thread only.
class OgreTextDisplay {
public:
    explicit OgreTextDisplay(const Ogre::MovableObject* object);
    virtual ~OgreTextDisplay();
    OgreTextDisplay(const OgreTextDisplay&) = delete;
    OgreTextDisplay& operator=(const OgreTextDisplay&) = delete;

    void enable(bool shown);
    bool isEnabled() const { return enabled; }
    // The caption, read as UTF-8.
    void setText(const std::string& caption);
    const std::string& getText() const { return text; }

    // From now on the overlay is shown only while `viewport` of `target` is drawn (any
    // viewport of it when null), and only while the label is enabled. `target` must outlive
    // the label or be released first with `showOnlyIn(nullptr, nullptr)`.
    void showOnlyIn(Ogre::RenderTarget* target, Ogre::Viewport* viewport);

    Ogre::Overlay* getOverlay() const { return overlay; }
    Ogre::OverlayContainer* getPanel() const { return panel; }
    Ogre::OverlayElement* getTextArea() const { return textArea; }
    // The same caption in black, 2 pixels right of and below the white one and drawn
    // before it: the text stays readable over a light view too.
    Ogre::OverlayElement* getShadowArea() const { return shadowArea; }

    // Grows by one with every label made in the process.
    static int instanceCounter;

private:
    Ogre::Overlay* overlay = nullptr;
    bool enabled = false;
    Ogre::OverlayElement* textArea = nullptr;
    std::string text;
    std::string panelName;
    std::string textAreaName;
    Ogre::OverlayElement* shadowArea = nullptr;
    std::string shadowAreaName;  // sorts before textAreaName: the panel draws its children by name
    Ogre::OverlayContainer* panel = nullptr;

    struct ViewportGate;
    std::unique_ptr<ViewportGate> gate;
};
