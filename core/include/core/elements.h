#pragma once

#include "core/geometry.h"
#include "core/picture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirutena::core {

enum class ElementName { Image1, Image2, Image3, Image4, Image5, Label1, Label2 };

// An element by name and array index (0 for the labels, which stand alone).
struct ElementId
{
    ElementName name;
    int index = 0;
    friend bool operator==(const ElementId &, const ElementId &) = default;
};

// The element's name as the design writes it, e.g. "Image2(5)", for messages.
std::string elementName(ElementId id);

enum class ElementKind { Image, Label };
enum class Alignment { Left, Right };

// How a label draws its text. The family is the design's name of the face,
// for the record: the front ends draw in the face the gadget chose from
// the installed ones (common::Gadget::face()).
struct LabelStyle
{
    std::string_view family;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    std::uint32_t rgb = 0; // 0xRRGGBB
    Alignment alignment = Alignment::Left;
};

struct Element
{
    ElementId id;
    ElementKind kind = ElementKind::Image;
    // Place and size in twips.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const Picture *picture = nullptr; // images only; shared, not owned
    std::string text; // labels only
    const LabelStyle *style = nullptr; // labels only

    // The pixel rectangle the element covers and answers presses in.
    Rect pixelRect() const;
};

// Measures one line of text in a label's style, in pixels: the front end's
// fonts do, through the gadget.
using TextMeasure = std::function<Size(const LabelStyle &, std::string_view)>;

// Gives an element its design-time picture, or none.
using DesignPictures = std::function<const Picture *(ElementId)>;

// The elements of one window in stacking order, topmost first, and the
// pixel areas that changed since the window last took them.
class ElementTable
{
public:
    ElementTable(std::vector<Element> stack, TextMeasure measure);

    const std::vector<Element> &stack() const { return stack_; }
    // Throws std::out_of_range for an id that the table does not hold.
    const Element &at(ElementId id) const;

    // The element takes the picture and its size. Reports the old and new
    // area as changed unless the element already showed that picture.
    void setPicture(ElementId id, const Picture *picture);
    // The label takes the text and is auto-sized. An unchanged text is
    // neither measured nor reported.
    void setText(ElementId id, std::string_view text);
    // Every label with a text is measured anew and auto-sized, as after a
    // change of the measure's scale; a size that changes is reported.
    void remeasure();

    // The topmost element whose rectangle holds the point, if any.
    const Element *topmostAt(int x, int y) const;

    // Changed areas, clipped to the client area, each listed once; the window clears them
    // once it has scheduled their repaint.
    const std::vector<Rect> &damage() const { return damage_; }
    // Those of the changed areas where a picture changed, as listed in damage().
    const std::vector<Rect> &pictureDamage() const { return pictureDamage_; }
    void clearDamage()
    {
        damage_.clear();
        pictureDamage_.clear();
    }

    // Counts the changes of where elements draw: a label's new text, a
    // picture of another size, a picture taken or dropped. A picture that
    // replaces one of its size in place does not count.
    unsigned layoutChanges() const { return layoutChanges_; }

private:
    Element &find(ElementId id);
    // Auto-sizes the label to its text; reports it when the text is new or the size changed.
    void fitText(Element &label, bool newText);
    void addDamage(const Rect &area, bool ofPicture = false);

    std::vector<Element> stack_;
    TextMeasure measure_;
    std::vector<Rect> damage_;
    std::vector<Rect> pictureDamage_;
    unsigned layoutChanges_ = 0;
};

// Only the portrait elements handle a mouse press.
bool handlesPress(const Element &element);

} // namespace mirutena::core
