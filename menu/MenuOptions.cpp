// The settings page (five switches and the language row) and the language page, with the list-row
// layout they share with the ship page. Edits are held until confirmed.

#include "battle/BattleText.h"
#include "common/LogColor.h"
#include "common/SoundManager.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Sprite.h"
#include "engine/storage/Settings.h"
#include "menu/MenuScene.h"
#include "menu/MenuStyle.h"
#include "progress/StoredKeys.h"

using namespace engine;
using namespace menustyle;

namespace {

/// One settings row: its option, its text and the key its switch is stored under ("" for the
/// language row, which opens the language page instead).
struct OptionRow {
    // Used both to index kFlagIndex and, in touchOptions() and setOption(), to find the row's
    // nodes by tag.
    _menuoption option;
    _enumText text;
    const char* key;
};
// The order matters: addOptionRow() tags nodes with the position in this array, but touchOptions()
// and setOption() look them up by the option's value. Each option's value must therefore equal its
// position here, or a tap would change another row.
constexpr OptionRow kOptionRows[] = {
    {OPTION_SOUND_EFFECT, TEXT_SOUND_EFFECT, keys::DataSfxOn},
    {OPTION_BACKGROUND_MUSIC, TEXT_BACKGROUND_MUSIC, keys::DataBgmOn},
    {OPTION_HIGH_SENSITIVITY, TEXT_HIGH_SENSITIVITY, keys::DataHighSensitivity},
    {OPTION_SCREEN_SHAKE, TEXT_SCREEN_SHAKE, keys::DataScreenShake},
    {OPTION_LANGUAGE, TEXT_LANGUAGE, ""},
    {OPTION_AUTO_FIRE, TEXT_AUTO_FIRE, keys::DataAutoFireOn},
};
/// Where each switch sits in optionFlags (-1: the language row has none).
constexpr int kFlagIndex[] = {0, 1, 2, 3, -1, 4};

Settings& store() {
    return Settings::getInstance();
}

} // namespace

// --- list rows ------------------------------------------------------------------------------------

MenuScene::Row MenuScene::addListRow(NodeList& nodes, int index, int tag, int z) {
    // Rows are stacked downwards from y0. With a visible height of 1000, y0 is 924; if the scaled
    // background is 80 high, row.height is 81, so row 0 has its top at 924 and its bottom at 842,
    // and row 1 has its top at 843.
    const float W = visibleWidth;
    const float y0 = 0.925f * visibleHeight - 1.0f;
    Row row{y0, 1.0f, 1.0f, y0};
    Ptr<Sprite> background = Sprite::createWithSpriteFrameName("item_background.png");
    // The width is tested because it is the divisor for the scale; without a usable background the
    // row keeps its starting scale and height, and the caller can still place its content.
    if (background && background->getContentSize().width > 0.0f) {
        row.scale = W / background->getContentSize().width;
        row.height = background->getContentSize().height * row.scale + 1.0f;
    }
    row.top = y0 - row.height * float(index);
    row.bottom = y0 - row.height * float(index + 1) - 1.0f;
    if (background) {
        background->setScale(row.scale);
        // With the anchor in the top left corner, row.top is the picture's upper edge and x = 0
        // its left edge.
        background->setAnchorPoint({0.0f, 1.0f});
        background->setPosition(0.0f, row.top);
        addChild(background, z, tag);
        nodes.push_back(background);
    }
    if (Ptr<Sprite> line = Sprite::createWithSpriteFrameName("item_line.png")) {
        // Only the width is fitted to the screen; the thickness has its own fixed factor, so a
        // wide screen doesn't make the line thicker.
        line->setScale(W / line->getContentSize().width, 1.5f);
        line->setAnchorPoint({0.0f, 1.0f});
        line->setPosition(0.0f, row.bottom);
        addChild(line, z);
        nodes.push_back(line);
    }
    return row;
}

// The box joins `nodes`, so it goes away with the page that owns the list. The tag is how
// setChecked()'s callers find it again; null is returned when the picture can't be made.
Ptr<Node> MenuScene::addCheckBox(NodeList& nodes, bool checked, const Vec2& at, float scale, int tag, int z) {
    Ptr<Sprite> box = Sprite::createWithSpriteFrameName(checked ? "item_checked.png" : "item_unchecked.png");
    if (!box) return nullptr;
    box->setScale(scale);
    box->setPosition(at);
    addChild(box, z, tag);
    nodes.push_back(box);
    return box;
}

// Swaps the frame on the existing sprite. The cast gives null for a null or non-sprite node, so
// callers can pass the result of getChildByTag() directly.
void MenuScene::setChecked(Node* box, bool checked) {
    if (auto* sprite = dynamic_cast<Sprite*>(box))
        sprite->setSpriteFrame(checked ? "item_checked.png" : "item_unchecked.png");
}

void MenuScene::addConfirmButton(NodeList& nodes, float separatorY, int tag) {
    Ptr<Sprite> button = Sprite::create("menu_roundbutton_green.png");
    if (!button) return;
    const float height = button->getContentSize().height;
    button->setScale(uiScale);
    // Placed relative to the last row's line: with a button height of 60, a uiScale of 1 and a
    // separator at 400, y is 400 - 78 = 322.
    button->setPosition(0.75f * visibleWidth, separatorY - 1.3f * height * uiScale);
    // Makes the OK label, a child of the button, fade together with it.
    button->setCascadeOpacityEnabled(true);
    addChild(button, kButtonZ, tag);
    nodes.push_back(button);
    if (Ptr<Label> ok = textLabel(TEXT_OK, 25.0f, kButtonGreen)) {
        // A child is placed in the button's own unscaled coordinates, so neither this position nor
        // the font size of 25 is multiplied by uiScale; the button's scale already applies to
        // both.
        ok->setPosition(0.5f * button->getContentSize().width, 0.5f * height);
        button->addChild(ok, 51);
    }
}

// --- settings -------------------------------------------------------------------------------------

int MenuScene::flagIndex(_menuoption option) {
    // The range test keeps the table lookup in bounds. Callers must check for -1 before indexing
    // optionFlags, as the language row gives it too; auto fire, the row after it, maps to 4.
    if (option < OPTION_SOUND_EFFECT || option > OPTION_AUTO_FIRE) return -1;
    return kFlagIndex[option];
}

// Reloads the switches from the store on every entry, so edits that were not confirmed are
// dropped, including when the player goes to the language page and comes back. This has to come
// before the rows are built, because addOptionRow() draws its check boxes from optionFlags.
void MenuScene::switchToOption() {
    menuPage = MENU_PAGE_OPTIONS;
    for (const OptionRow& row : kOptionRows) {
        int index = flagIndex(row.option);
        if (index >= 0) optionFlags[size_t(index)] = store().getBool(row.key);
    }
    hideModeSelectPageTip();
    enableBasicButton(false);
    enableModeButtons(false);
    adjustTopLine(1.0f);
    enableBackButton(true);
    replaceTitle(MENU_TAG_OPTION_TITLE, TEXT_SETTINGS);
    float lastSeparator = 0.0f;
    // Each call overwrites the value, leaving the bottom of the last row, below which the confirm
    // button goes.
    for (int i = 0; i < int(std::size(kOptionRows)); ++i) lastSeparator = addOptionRow(i);
    addConfirmButton(settingsNodes, lastSeparator, TAG_OPTION_CONFIRM);
}

// Builds one row with its text on the left and, on the right, a check box for a switch or an arrow
// with the current language's name. Returns the row's bottom edge for placing what follows.
float MenuScene::addOptionRow(int i) {
    const OptionRow& entry = kOptionRows[i];
    const float u = uiScale;
    Row row = addListRow(settingsNodes, i, TAG_OPTION_ROW + i, kRowZ);
    const float y = row.top - 0.5f * row.height;
    if (Ptr<Label> text = textLabel(entry.text, 22.0f * u, kCyan)) {
        text->setAnchorPoint({0.0f, 0.5f});
        text->setPosition(35.0f * u, y);
        addChild(text, kTextZ);
        settingsNodes.push_back(text);
    }
    int index = flagIndex(entry.option);
    if (index >= 0) {
        addCheckBox(settingsNodes, optionFlags[size_t(index)], {visibleWidth - 70.0f * u, y}, row.scale,
                    TAG_OPTION_CHECK + i, kRowZ + 5);
        return row.bottom;
    }
    Ptr<Sprite> more = Sprite::createWithSpriteFrameName("option_more.png");
    // The language name is placed relative to the arrow, so without the arrow the row ends here.
    if (!more) return row.bottom;
    more->setScale(row.scale);
    more->setPosition(visibleWidth - 50.0f * u, y);
    addChild(more, kRowZ + 5);
    settingsNodes.push_back(more);
    int language = store().getInt(keys::DataLanguage);
    std::string name = language == LANG_ENGLISH  ? TextManager::getInstance().getText(TEXT_ENGLISH)
                       : language == LANG_KOREAN ? TextManager::getInstance().getText(TEXT_KOREAN)
                                                 : "";
    if (Ptr<Label> current = label(name, TextManager::getInstance().getFont(), 21.0f * u, kCyan)) {
        // Anchored at its right edge, so a longer name grows to the left, away from the arrow.
        current->setAnchorPoint({1.0f, 0.5f});
        current->setPosition(more->getPositionX() - 30.0f * u, y);
        addChild(current, kTextZ);
        settingsNodes.push_back(current);
    }
    return row.bottom;
}

// Changes only the picture and the held flag; the store and the sound stay as they are until
// touchOptions() handles the confirm button.
void MenuScene::setOption(_menuoption option, bool on) {
    int index = flagIndex(option);
    if (index < 0) {
        LogColor::red("[ERROR] what is this option? %d", int(option));
        return;
    }
    setChecked(getChildByTag(TAG_OPTION_CHECK + option), on);
    optionFlags[size_t(index)] = on;
}

void MenuScene::hideOption() {
    hideByTag(MENU_TAG_OPTION_TITLE);
    retireNodes(settingsNodes, 0.2f);
}

// One touch does one thing: back, a row or confirm, tested in that order, each branch returning.
// Back leaves without writing the flags to the store.
void MenuScene::touchOptions(const Vec2& point) {
    SoundManager& sound = SoundManager::getInstance();
    if (isButtonPressed(getChildByTag(TAG_BACK), point)) {
        sound.playMenuBack();
        hideOption();
        switchToModeSelect();
        return;
    }
    for (const OptionRow& row : kOptionRows) {
        if (!boxHit(getChildByTag(TAG_OPTION_ROW + row.option), point)) continue;
        sound.playMenuTap();
        // The language row must be picked out before optionFlags is indexed, because its flag
        // index is -1.
        if (row.option == OPTION_LANGUAGE)
            switchToOptionLang();
        else
            setOption(row.option, !optionFlags[size_t(flagIndex(row.option))]);
        return;
    }
    if (!boxHit(getChildByTag(TAG_OPTION_CONFIRM), point)) return;
    const bool effects = optionFlags[size_t(flagIndex(OPTION_SOUND_EFFECT))];
    const bool music = optionFlags[size_t(flagIndex(OPTION_BACKGROUND_MUSIC))];
    // The flags mean "on" while these setters take "off", hence the negation.
    sound.setEffectsOff(!effects);
    sound.setMusicOff(!music);
    if (music)
        sound.playMenuMusic();
    else
        sound.stopCurrentMusic();
    sound.playMenuTap();
    for (const OptionRow& row : kOptionRows) {
        int index = flagIndex(row.option);
        // All switches are written, changed or not, and flushed once after the loop; with
        // SqliteSettings they then reach the disk in one transaction instead of one for each
        // switch.
        if (index >= 0) store().setBool(row.key, optionFlags[size_t(index)]);
    }
    store().flush();
    hideOption();
    switchToModeSelect();
}

// --- language -------------------------------------------------------------------------------------

void MenuScene::switchToOptionLang() {
    menuPage = MENU_PAGE_LANGUAGE;
    const int stored = store().getInt(keys::DataLanguage);
    // Any stored value other than Korean becomes English here, so confirming without tapping a row
    // saves English.
    langChoice = stored == LANG_KOREAN ? LANG_KOREAN : LANG_ENGLISH;
    hideOption();
    adjustTopLine(1.0f);
    replaceTitle(MENU_TAG_LANG_TITLE, TEXT_LANGUAGE);
    TextManager& texts = TextManager::getInstance();
    // Each language's name is paired with its own font, so the Korean name gets the Korean font
    // whichever language is current.
    const std::string fonts[] = {texts.getFont(), texts.getKoreanFont()};
    const _enumText names[] = {TEXT_ENGLISH, TEXT_KOREAN};
    const float u = uiScale;
    float bottom = 0.0f;
    for (int i = 0; i < 2; ++i) {
        // The row index doubles as the language value: touchLanguage() finds rows by TAG_LANG_ROW
        // + language, so the order of `names` and `fonts` must follow the values of _langoption.
        Row row = addListRow(languageNodes, i, TAG_LANG_ROW + i, kRowZ);
        bottom = row.bottom;
        const float y = row.top - 0.5f * row.height;
        if (Ptr<Label> text = label(texts.getText(names[i]), fonts[i], 22.0f * u, kCyan)) {
            text->setAnchorPoint({0.0f, 0.5f});
            text->setPosition(35.0f * u, y);
            addChild(text, kTextZ);
            languageNodes.push_back(text);
        }
        addCheckBox(languageNodes, stored == i, {visibleWidth - 70.0f * u, y}, row.scale, TAG_LANG_CHECK + i,
                    kRowZ + 5);
    }
    addConfirmButton(languageNodes, bottom, TAG_LANG_CONFIRM);
}

// Sets both boxes on each call, so choosing one language unchecks the other. The choice stays in
// langChoice until it is confirmed.
void MenuScene::setOptionLang(_langoption language) {
    langChoice = language;
    setChecked(getChildByTag(TAG_LANG_CHECK + LANG_KOREAN), language == LANG_KOREAN);
    setChecked(getChildByTag(TAG_LANG_CHECK + LANG_ENGLISH), language != LANG_KOREAN);
}

void MenuScene::hideOptionLang() {
    hideByTag(MENU_TAG_LANG_TITLE);
    retireNodes(languageNodes, 0.2f);
}

void MenuScene::touchLanguage(const Vec2& point) {
    SoundManager& sound = SoundManager::getInstance();
    if (isButtonPressed(getChildByTag(TAG_BACK), point)) {
        sound.playMenuBack();
        // Leaves langChoice unsaved; the next visit sets it from the store again.
        hideOptionLang();
        switchToOption();
        return;
    }
    for (_langoption language : {LANG_ENGLISH, LANG_KOREAN}) {
        if (!boxHit(getChildByTag(TAG_LANG_ROW + language), point)) continue;
        sound.playMenuTap();
        setOptionLang(language);
        return;
    }
    if (!boxHit(getChildByTag(TAG_LANG_CONFIRM), point)) return;
    sound.playMenuTap();
    // Stored before switchToOption() runs, because addOptionRow() reads the language back from the
    // store to show its name. Reads see a value as soon as it is set, so the page need not wait
    // for the flush to reach the disk.
    store().setInt(keys::DataLanguage, langChoice);
    store().flush();
    BattleText::prepareGlyphs();
    hideOptionLang();
    switchToOption();
}
