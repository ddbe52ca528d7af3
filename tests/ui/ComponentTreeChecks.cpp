/*
 * Finds text that a component cuts off and answers questions about visibility, input and stacking
 * by walking the component tree. The text check paints one component into a recording graphics
 * context, which keeps a stack of transform and font and turns each outlined glyph into a
 * rectangle. Those rectangles are then compared with the component's bounds and their number with
 * the characters of its caption. The tree walks go through parent and child pointers and keep no
 * state between calls.
 */
#include "tests/ui/ComponentTreeChecks.h"

#include "ui/LookProperties.h"

#include <typeinfo>

namespace treeChecks
{
namespace
{
// A graphics context that draws nothing and records the ink bounds of every glyph, in the
// coordinates the painting started in. Its clip is unbounded, so nothing is skipped as hidden.
class GlyphRecorder : public juce::LowLevelGraphicsContext
{
public:
    // Grows in drawing order and is untouched by saveState and restoreState, so glyphs drawn
    // inside a nested state stay recorded after it is popped.
    std::vector<juce::Rectangle<float>> glyphs;

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override
    {
        // The new offset applies before the transform already in force, because it is given in the
        // current local coordinates. With a scale of 2 active, an origin of (10, 0) sends the
        // local point (1, 0) to 11 and then to 22; the other order would give 12.
        top().transform = juce::AffineTransform::translation (o).followedBy (top().transform);
    }
    void addTransform (const juce::AffineTransform& t) override
    {
        top().transform = t.followedBy (top().transform);
    }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override { return { -100000, -100000, 200000, 200000 }; }
    bool isClipEmpty() const override { return false; }
    void saveState() override { states.push_back (states.back()); }
    void restoreState() override
    {
        // The bottom state is never popped, so top() has an element to refer to even after one
        // restore too many.
        if (states.size() > 1)
            states.pop_back();
    }
    // A layer pushes a state like a save does, so its end pops the matching one. The opacity is
    // ignored: faded text is recorded as well.
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}
    void setFont (const juce::Font& f) override { top().font = f; }
    const juce::Font& getFont() override { return top().font; }
    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto& font = top().font;
        auto typeface = font.getTypefacePtr();
        if (typeface == nullptr)
            return;
        juce::Path outline;
        typeface->getOutlineForGlyph (glyphNumber, outline);
        // Glyphs without ink, such as spaces, are left out; visibleCharacters skips whitespace to
        // match, so the two counts can be compared.
        if (outline.isEmpty())
            return;
        // The outline comes at a font height of 1, so it is scaled up first, then placed by the
        // glyph's own transform, then by the state's. A font 20 high with a horizontal scale of
        // 0.9 stretches x by 18 and y by 20.
        glyphs.push_back (outline.getBoundsTransformed (
            juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                .followedBy (t)
                .followedBy (top().transform)));
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Font font;
    };
    State& top() { return states.back(); }
    std::vector<State> states{ State{} };
};

// Whether a component is a part of a slider, combo box or text field (its text box, its label).
bool partOfAControl (const juce::Component& c)
{
    // Starts at the parent, so a slider or combo box is not taken for a part of itself.
    for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (dynamic_cast<const juce::Slider*> (p) != nullptr
            || dynamic_cast<const juce::ComboBox*> (p) != nullptr
            || dynamic_cast<const juce::TextEditor*> (p) != nullptr)
            return true;
    return false;
}

int visibleCharacters (const juce::String& text)
{
    int n = 0;
    // Steps by whole characters, not bytes: "Learn my guitar" gives 5 + 2 + 6 = 13.
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (!juce::CharacterFunctions::isWhitespace (*p))
            ++n;
    return n;
}

// The text a button or label shows, when it is one.
bool shownText (const juce::Component& c, juce::String& text)
{
    if (const auto* button = dynamic_cast<const juce::Button*> (&c))
    {
        // A caption stored as a property takes precedence over the button text, so the count is
        // made against that caption when there is one.
        const auto caption = button->getProperties()[lookProperty::studioCaption].toString();
        text = caption.isNotEmpty() ? caption : button->getButtonText();
        return true;
    }
    if (const auto* label = dynamic_cast<const juce::Label*> (&c))
    {
        // During editing the text sits in a child editor, which the label's own painting does not
        // include, so there is nothing to compare.
        if (label->isBeingEdited())
            return false;
        text = label->getText();
        return true;
    }
    return false;
}
} // namespace

std::string nameOf (const juce::Component& c)
{
    juce::String name = c.getComponentID();
    if (name.isEmpty())
        name = c.getTitle();
    if (name.isEmpty())
        if (const auto* button = dynamic_cast<const juce::Button*> (&c))
            name = "\"" + button->getButtonText() + "\"";
    if (name.isEmpty())
        name = c.getName();
    if (name.isEmpty())
        name = typeid (c).name();
    // Only the direct parent's id is added, to tell apart children that carry the same name.
    if (const auto* parent = c.getParentComponent();
        parent != nullptr && parent->getComponentID().isNotEmpty())
        name += " in " + parent->getComponentID();
    return name.toStdString();
}

bool shownWithin (const juce::Component& c, const juce::Component& root)
{
    for (const auto* p = &c; p != nullptr; p = p->getParentComponent())
    {
        // The root is tested before visibility, so a hidden root still counts. A component that is
        // not below the root runs out of parents and gives false.
        if (p == &root)
            return true;
        if (!p->isVisible())
            return false;
    }
    return false;
}

bool takesInput (const juce::Component& c)
{
    const bool control = dynamic_cast<const juce::Button*> (&c) != nullptr
                         || dynamic_cast<const juce::Slider*> (&c) != nullptr
                         || dynamic_cast<const juce::ComboBox*> (&c) != nullptr
                         || dynamic_cast<const juce::TextEditor*> (&c) != nullptr;
    bool editableLabel = false;
    if (const auto* label = dynamic_cast<const juce::Label*> (&c))
        editableLabel = label->isEditableOnSingleClick() || label->isEditableOnDoubleClick();
    return (control || editableLabel) && !partOfAControl (c);
}

bool inFrontOf (const juce::Component& a, const juce::Component& b)
{
    // The children of the closest common ancestor that hold a and b decide.
    for (const auto* pa = &a; pa != nullptr; pa = pa->getParentComponent())
        for (const auto* pb = &b; pb != nullptr; pb = pb->getParentComponent())
            if (pa->getParentComponent() != nullptr && pa->getParentComponent() == pb->getParentComponent())
            {
                // Meeting the same component on both paths means that one holds the other, or that
                // a and b are the same.
                if (pa == pb)
                    return false;
                const auto* parent = pa->getParentComponent();
                // Later children are drawn over earlier ones: if a lies under child 1 and b under
                // child 0, a is in front.
                return parent->getIndexOfChildComponent (pa) > parent->getIndexOfChildComponent (pb);
            }
    return false;
}

std::vector<juce::Rectangle<float>> paintedGlyphs (juce::Component& c)
{
    GlyphRecorder recorder;
    juce::Graphics g (recorder);
    // Calling the two paint methods directly, rather than painting the entire component, keeps the
    // children's glyphs out.
    c.paint (g);
    c.paintOverChildren (g);
    return recorder.glyphs;
}

std::string textFault (juce::Component& c)
{
    if (c.getWidth() <= 0 || c.getHeight() <= 0)
        return {};
    const auto glyphs = paintedGlyphs (c);
    // The one pixel of tolerance lets an 80 x 24 component have ink from -1 to 81 across and from
    // -1 to 25 down.
    const auto area = c.getLocalBounds().toFloat().expanded (1.0f);
    for (const auto& glyph : glyphs)
        if (!area.contains (glyph))
            return "a glyph at " + glyph.toString().toStdString() + " lies outside "
                   + c.getLocalBounds().toString().toStdString();
    juce::String text;
    // A component that painted no glyphs passes, since its look may leave the text out on purpose.
    // Otherwise "Learn my guitar" needs at least 13 glyphs; extra ones are accepted.
    if (!glyphs.empty() && shownText (c, text) && static_cast<int> (glyphs.size()) < visibleCharacters (text))
        return "\"" + text.toStdString() + "\" shows only " + std::to_string (glyphs.size()) + " of "
               + std::to_string (visibleCharacters (text)) + " characters";
    return {};
}

std::vector<juce::Component*> descendants (juce::Component& root)
{
    std::vector<juce::Component*> result;
    for (auto* child : root.getChildren())
    {
        // Each child goes in ahead of its own descendants, and hidden ones are included. The
        // pointers are not owned and hold only as long as those components exist.
        result.push_back (child);
        const auto below = descendants (*child);
        result.insert (result.end(), below.begin(), below.end());
    }
    return result;
}
} // namespace treeChecks
