#pragma once
// Colours, z-orders and small node makers shared by the menu's pages.

#include "engine/base/Types.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/render/Texture.h"
#include "progress/TextManager.h"

#include <string>

namespace menustyle {

/// Titles, labels and counters.
inline constexpr engine::Color3B kCyan{0, 255, 255};
/// Help labels and tips.
inline constexpr engine::Color3B kYellow{255, 255, 0};
/// Texts on green buttons and the infinity lock.
inline constexpr engine::Color3B kButtonGreen{27, 227, 139};
/// Tint of a locked badge.
inline constexpr engine::Color3B kLockedBlue{0, 0, 255};

/// z of texts over the pages.
inline constexpr int kTextZ = 55;
/// z of buttons.
inline constexpr int kButtonZ = 50;
/// z of list rows.
inline constexpr int kRowZ = 40;

/// A label in a font at a size (points), tinted; null when the font is missing.
inline engine::Ptr<engine::Label> label(const std::string& text, const std::string& font, float size,
                                        const engine::Color3B& color) {
    engine::Ptr<engine::Label> made = engine::Label::createWithTTF(text, font, size);
    if (made) made->setColor(color);
    return made;
}

/// A label with a catalogue text in the stored language's font.
inline engine::Ptr<engine::Label> textLabel(int textId, float size, const engine::Color3B& color) {
    TextManager& texts = TextManager::getInstance();
    return label(texts.getText(textId), texts.getFont(), size, color);
}

/// Pixel art keeps hard edges: nearest-neighbour filtering of the sprite's texture.
inline void pixelExact(engine::Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setFilter(engine::TextureFilter::Nearest);
}

} // namespace menustyle
