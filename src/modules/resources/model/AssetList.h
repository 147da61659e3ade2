#pragma once

#include <map>
#include <string>
#include <vector>

namespace qm {

// Every texture and frame-sequence prefix the game asks for, by role. A constant whose name ends
// in _ANIM_PREFIX or _ANIM names a frame sequence: all textures whose names begin with it, in
// name order.
#define QM_ASSET_NAMES(X)                                             \
    /* T-cross */                                                     \
    X(T_CROSS_BASE, "tbase")                                          \
    X(T_CROSS_BASE_RED, "tbasered")                                   \
    X(T_CROSS_BASE_CYAN, "tbasecyan")                                 \
    X(T_CROSS_LEFT_ANIM_PREFIX, "t-l")                                \
    X(T_CROSS_RIGHT_ANIM_PREFIX, "t-r")                               \
    X(T_CROSS_DOWN_ANIM_PREFIX, "t-d")                                \
    /* four-way */                                                    \
    X(FOUR_WAY_BASE, "4watbase")                                      \
    X(FOUR_WAY_BASE_RED, "4watbasered")                               \
    X(FOUR_WAY_BASE_CYAN, "4watbasecyan")                             \
    X(FOUR_WAY_LEFT_ANIM_PREFIX, "4w-l")                              \
    X(FOUR_WAY_RIGHT_ANIM_PREFIX, "4w-r")                             \
    X(FOUR_WAY_DOWN_ANIM_PREFIX, "4w-d")                              \
    X(FOUR_WAY_UP_ANIM_PREFIX, "4w-u")                                \
    /* L */                                                           \
    X(L_BASE, "lbase")                                                \
    X(L_BASE_RED, "lbasered")                                         \
    X(L_BASE_CYAN, "lbasecyan")                                       \
    X(L_LEFT_ANIM_PREFIX, "l-l")                                      \
    X(L_DOWN_ANIM_PREFIX, "l-d")                                      \
    /* double L */                                                    \
    X(DOUBLE_L_BASE, "doublelbase")                                   \
    X(DOUBLE_L_BASE_RED_1, "doublelbasered1")                         \
    X(DOUBLE_L_BASE_RED_2, "doublelbasered2")                         \
    X(DOUBLE_L_BASE_RED_3, "doublelbasered3")                         \
    X(DOUBLE_L_BASE_CYAN_1, "doublelbasecyan1")                       \
    X(DOUBLE_L_BASE_CYAN_2, "doublelbasecyan2")                       \
    X(DOUBLE_L_BASE_CYAN_3, "doublelbasecyan3")                       \
    X(DOUBLE_L_LEFT_ANIM_PREFIX, "dl-l")                              \
    X(DOUBLE_L_DOWN_ANIM_PREFIX, "dl-d")                              \
    X(DOUBLE_L_RIGHT_ANIM_PREFIX, "dl-r")                             \
    X(DOUBLE_L_UP_ANIM_PREFIX, "dl-u")                                \
    /* straight; its clips also serve the double straight */          \
    X(STRAIGHT_BASE, "straightbase")                                  \
    X(STRAIGHT_BASE_RED, "straightbasered")                           \
    X(STRAIGHT_BASE_CYAN, "straightbasecyan")                         \
    X(STRAIGHT_UP_ANIM_PREFIX, "s-u")                                 \
    X(STRAIGHT_DOWN_ANIM_PREFIX, "s-d")                               \
    /* double straight */                                             \
    X(DOUBLE_STRAIGHT_BASE, "straightbackbase")                       \
    X(DOUBLE_STRAIGHT_BASE_RED_1, "straightbackbasered1")             \
    X(DOUBLE_STRAIGHT_BASE_RED_2, "straightbackbasered2")             \
    X(DOUBLE_STRAIGHT_BASE_RED_3, "straightbackbasered3")             \
    X(DOUBLE_STRAIGHT_BASE_CYAN_1, "straightbackbasecyan1")           \
    X(DOUBLE_STRAIGHT_BASE_CYAN_2, "straightbackbasecyan2")           \
    X(DOUBLE_STRAIGHT_BASE_CYAN_3, "straightbackbasecyan3")           \
    X(DOUBLE_STRAIGHT_LEFT_ANIM_PREFIX, "sb-l")                       \
    X(DOUBLE_STRAIGHT_RIGHT_ANIM_PREFIX, "sb-r")                      \
    /* dead end */                                                    \
    X(DEAD_END_BASE, "deadendbase")                                   \
    X(DEAD_END_BASE_RED, "deadendbasered")                            \
    X(DEAD_END_BASE_CYAN, "deadendbasecyan")                          \
    X(DEAD_END_RIGHT_ANIM_PREFIX, "de-r")                             \
    /* start */                                                       \
    X(START_BASE, "startbase")                                        \
    X(START_BASE_RED, "startbasered")                                 \
    X(START_BASE_CYAN, "startbasecyan")                               \
    X(START_ANIM_PREFIX, "st-g")                                      \
    X(START_VALVE_BG, "pipe_start_valve_bg")                          \
    /* finish */                                                      \
    X(FINISH_BASE, "finishbase")                                      \
    X(FINISH_BASE_RED, "finishbasered")                               \
    X(FINISH_BASE_CYAN, "finishbasecyan")                             \
    X(FINISH_ANIM_PREFIX, "f-g")                                      \
    /* world board tiles, backgrounds and overlays */                 \
    X(WORLD_1_TILE, "world1tile")                                     \
    X(WORLD_2_TILE, "world2tile")                                     \
    X(WORLD_3_TILE, "world3tile")                                     \
    X(WORLD_1_BG, "world1bg")                                         \
    X(WORLD_2_BG, "world2bg")                                         \
    X(WORLD_3_BG, "world3bg")                                         \
    X(VIGNETTE, "Vignette")                                           \
    X(ICE, "Ice")                                                     \
    /* level design editor */                                         \
    X(LEVEL_EDITOR_SAVE, "save")                                      \
    X(LEVEL_EDITOR_DELETE, "delete")                                  \
    X(LEVEL_EDITOR_LOAD, "load")                                      \
    X(LEVEL_EDITOR_BUTTON_CONTAINER, "buttonContainer")               \
    X(LEVEL_EDITOR_LEFT_SWITCH, "left_switch")                        \
    X(LEVEL_EDITOR_RIGHT_SWITCH, "right_switch")                      \
    X(LEVEL_EDITOR_CLOSE, "levelEditorClose")                         \
    /* buttons */                                                     \
    X(BUTTON_BG, "Button_bg")                                         \
    X(BUTTON_BG_1, "button_bg_1")                                     \
    X(SMALL_BUTTON_BG, "button_bg_1")                                 \
    X(BUTTON_BG_2, "button_bg_2")                                     \
    X(SMALL_BUTTON_BG_PRESSED, "button_bg_2")                         \
    X(BLUE_BUTTON, "blueButton")                                      \
    /* play screen menus */                                           \
    X(HUD_BOTTOM_BG, "hud_bottom_bg")                                 \
    X(HUD_BOTTOM_FAN_BG, "hud_bottom_fan_bg")                         \
    X(HUD_BOTTOM_FAN_ROTOR, "hud_bottom_fan_rotor")                   \
    X(HUD_BOTTOM_FISH_TANK, "pipe_node")                              \
    X(HUD_TOP_BG, "hud_top_bg")                                       \
    X(HUD_SIDE_BG, "hud_side_bg")                                     \
    X(INPUT_BG, "input_bg")                                           \
    X(INPUT_BG_ON, "input_bg_on")                                     \
    /* play screen top menu buttons */                                \
    X(BTN_RETRY_PRESSED, "btn_retry_pressed")                         \
    X(BTN_PAUSE_PRESSED, "btn_pause_pressed")                         \
    X(BTN_SKIP_PRESSED, "btn_skip_pressed")                           \
    X(BTN_RETRY, "btn_retry")                                         \
    X(BTN_PAUSE, "btn_pause")                                         \
    X(BTN_SKIP, "btn_skip")                                           \
    /* heat meter */                                                  \
    X(HEATMETER_COLOR, "heatmeter_color")                             \
    X(HEATMETER_EMPTY_STAR, "heatmeter_empty_star")                   \
    X(HEATMETER_FULL_STAR, "heatmeter_full_star")                     \
    X(HEATMETER_INDICATOR, "heatmeter_indicator")                     \
    X(HEATMETER_BG, "heatmeter_bg")                                   \
    /* power-up icons, large then small */                            \
    X(POWERUP_FREEZE, "Freeze")                                       \
    X(POWERUP_TIME, "Time")                                           \
    X(POWERUP_UNDO, "Undo")                                           \
    X(POWERUP_CROSS, "4way")                                          \
    X(POWERUP_FREEZE_SMALL, "Freeze_Small")                           \
    X(POWERUP_TIME_SMALL, "Time_Small")                               \
    X(POWERUP_UNDO_SMALL, "Undo_Small")                               \
    X(POWERUP_CROSS_SMALL, "4way_Small")                              \
    /* pipe effects: selection, lock chain */                         \
    X(SELECT_TILE_EFFECT_4, "selecttileeffect4")                      \
    X(SELECT_TILE_EFFECT_2, "selecttileeffect2")                      \
    X(SELECT_TILE_ANIM, "selectanim")                                 \
    X(LOCK_CHAIN_ANIM, "chain")                                       \
    /* fish character */                                              \
    X(BUSTER_ANIM, "buster0")                                         \
    X(BUSTER_FRAME, "busterframe")                                    \
    /* end screen */                                                  \
    X(END_SCREEN_STAR_ANIM, "staranim")                               \
    X(GOD_RAYS, "SUN2")                                               \
    X(END_SCREEN_SPOT, "Spot")                                        \
    X(END_SCREEN_FAIL_SHADOW, "obj_sadoverlay")                       \
    X(END_SCREEN_HIGH_SCORE, "high_score")                            \
    /* play screen */                                                 \
    X(WAVE_ANIM, "wave")                                              \
    /* power-up buttons */                                            \
    X(POWERUP_NODE, "powernode")                                      \
    X(POWERUP_NODE_ON, "powernodeon")                                 \
    X(POWERUP_PLUS, "powerup_plus")                                   \
    /* power-up effects */                                            \
    X(TIME_FREEZE, "timefreeze")                                      \
    X(STEAM_ANIM, "steam0")                                           \
    X(GOLD_ANIM, "gold")                                              \
    X(STREAK, "streak")                                               \
    /* map level pipe */                                              \
    X(PIPE_LEVEL_BASE, "pipelevelbase")                               \
    X(PIPE_LEVEL_LEFT_ANIM_PREFIX, "pl-l")                            \
    X(PIPE_LEVEL_RIGHT_ANIM_PREFIX, "pl-r")                           \
    X(LEVEL_SELECT_STAR_1, "levelselectstar1")                        \
    X(LEVEL_SELECT_STAR_2, "levelselectstar2")                        \
    X(LEVEL_SELECT_STAR_3, "levelselectstar3")                        \
    X(LEVEL_LOCK, "char_lock")                                        \
    X(FISH_INDICATOR, "fish_indicator")                               \
    X(FISH_INDICATOR_TEXT, "fish_indicator_text")                     \
    X(PERFECT_FLAG, "perfect_label")                                  \
    /* popups */                                                      \
    X(POPUP_BG, "popup_bg_1")                                         \
    X(POPUP_STAR_BASE, "popup-star-base")                             \
    X(POPUP_STAR, "popup-star")                                       \
    X(POPUP_FACEBOOK, "Facebook")                                     \
    X(POPUP_FACEBOOK_BK, "Facebook-BK")                               \
    X(PORTRAIT_FRAME, "portrait_frame")                               \
    X(PORTRAIT_DEFAULT, "portrait_default")                           \
    X(POPUP_COIN_BG, "popup_coin_bg")                                 \
    X(POPUP_BUTTON_BG, "popup_button_bg1")                            \
    X(POPUP_BUTTON_CLOSE, "popup_button_close")                       \
    X(POPUP_STORE_SPECIAL, "popup_store_special")                     \
    X(PLAYER_BG, "player_bg")                                         \
    /* coins */                                                       \
    X(COIN_FRONT, "obj_coin_front")                                   \
    X(COIN_SMALL, "Coin-small")                                       \
    /* prize wheel */                                                 \
    X(WHEEL_OF_FORTUNE, "wheel_of_fortune")                           \
    X(WHEEL_OF_FORTUNE_TICKER, "wheel_of_fortune_ticker")             \
    X(WHEEL_OF_FORTUNE_FLASH_CENTER, "wheel_of_fortune_flash_center") \
    X(WHEEL_OF_FORTUNE_FLASH_FRAME, "wheel_of_fortune_flash_frame")   \
    X(COIN_PACKAGE_3, "coin_package_3")                               \
    X(COIN_PACKAGE_5, "coin_package_5")                               \
    X(WHEEL_OF_FORTUNE_NULL, "wheel_of_fortune_null")                 \
    /* world gate */                                                  \
    X(WORLD_GATE_GLASS, "sb_glass")                                   \
    X(WORLD_GATE_GLOW_BOTTOM, "sb_glowbottom")                        \
    X(WORLD_GATE_GLOW_TOP, "sb_glowtop")                              \
    X(WORLD_GATE_POINTER, "sb_pointer")                               \
    X(WORLD_GATE_SHINE, "sb_shine")                                   \
    X(WORLD_GATE_POINTER_TEXT, "sb_pointer_text")                     \
    /* coin pipe; its prize clips rest on frame 9 */                  \
    X(COIN_PIPE_BASE, "coinedemptybase")                              \
    X(COIN_PIPE_BASE_RED, "coinedemptybasered")                       \
    X(COIN_PIPE_BASE_CYAN, "coinedemptybasecyan")                     \
    X(COIN_PIPE_UP_ANIM_PREFIX, "co_u")                               \
    X(COIN_PIPE_COIN_ANIM, "coin_anim")                               \
    X(COIN_PIPE_QUESTION_MARK_ANIM, "qmark_anim")                     \
    X(COIN_PIPE_DIRT, "obj_coin_dirt")                                \
    /* sound and music switches */                                    \
    X(SOUND_ON, "Sound-on")                                           \
    X(SOUND_OFF, "Sound-off")                                         \
    X(MUSIC_ON, "Music-on")                                           \
    X(MUSIC_OFF, "Music-off")                                         \
    /* star particles */                                              \
    X(BURST_STAR, "burst-star")                                       \
    /* title logo: four word images, each with a shadow */            \
    X(LOGO_WORD_2, "logo_word2")                                      \
    X(LOGO_WORD_2_SHADOW, "logo_word2_shadow")                        \
    X(LOGO_WORD_3, "logo_word3")                                      \
    X(LOGO_WORD_3_SHADOW, "logo_word3_shadow")                        \
    X(LOGO_WORD_4, "logo_word4")                                      \
    X(LOGO_WORD_4_SHADOW, "logo_word4_shadow")                        \
    X(LOGO_TOLVANE, "logo_tolvane")                                   \
    X(LOGO_TOLVANE_SHADOW, "logo_tolvane_shadow")                     \
    /* world map world separators */                                  \
    X(WORLD_SPLIT_EMPTY, "worldsplitempty")                           \
    X(WORLD_SPLIT_FULL, "worldsplitfull")                             \
    /* icons of the icon buttons, and the video offer */              \
    X(STORE_BUTTON_VIDEO, "store_button_video")                       \
    X(MORE_GAME_ICON, "moregame_icon")                                \
    X(BACK_ICON, "back_icon")                                         \
    X(NEXT_ICON, "next_icon")                                         \
    X(HOME_ICON, "home_icon")                                         \
    X(RETRY_ICON, "retry_icon")                                       \
    X(LEVELS_ICON, "levels_icon")                                     \
    X(LEADERBOARDS_ICON, "leaderboards_icon")                         \
    X(TWITTER_ICON, "twitter_icon")                                   \
    X(FACEBOOK_ICON, "facebook_icon")                                 \
    X(SETTINGS_ICON, "Settings")                                      \
    /* power-up warning of the play screen menus */                   \
    X(USE_POWERUP_WARNING, "Warning")                                 \
    X(USE_POWERUP_WARNING_TEXT, "Waring-Text")                        \
    X(USE_POWERUP_WARNING_TEXT_BASE, "Waring-Text-Base")              \
    /* play screen fish tank and finish */                            \
    X(BUSTER_TANK_SHINE, "bustertankshine")                           \
    X(BUSTER_TANK_FLASH, "bustertankflash")                           \
    X(FISH_NODE_LONG, "fish_node_long")                               \
    X(BUSTER_DEAD, "busterdead")                                      \
    X(GAME_SUCCESS_TEXT, "game_success_text")                         \
    X(GAME_FAIL_TEXT, "game_fail_text")                               \
    X(LEVEL_START_GO, "level_start_go")                               \
    X(BUBBLE, "bubble")                                               \
    X(PERFECT, "perfect")                                             \
    /* main menu intro */                                             \
    X(INTRO_PANORAMA, "QLM_intro")                                    \
    X(INTRO_SKIP, "intro_skip")                                       \
    /* kept in the table, asked for by no view */                     \
    X(PLAY_BUTTON, "play_btn")                                        \
    X(HUD_BOTTOM_PIPE, "hud_bottom_pipe")                             \
    X(DOCK, "Dock")                                                   \
    X(BTN_HOME, "btn_home")                                           \
    X(BTN_HOME_PRESSED, "btn_home_pressed")                           \
    X(BTN_NEXT, "btn_next")                                           \
    X(BTN_NEXT_PRESSED, "btn_next_pressed")                           \
    X(BTN_RESTART_END_SCREEN, "btn_restart_es")                       \
    X(BTN_RESTART_END_SCREEN_PRESSED, "btn_restart_es_pressed")       \
    X(BTN_BACK, "btn_back")                                           \
    X(BTN_BACK_PRESSED, "btn_back_pressed")                           \
    X(PORTRAIT, "Portrait")                                           \
    X(POPUP_BUTTON_BG_2, "popup_button_bg2")                          \
    X(POPUP_PORTRAIT_BASE, "popup_portrait_base")                     \
    X(POPUP_PORTRAIT_DEFAULT, "popup_portrait_default")               \
    X(POPUP_PORTRAIT_FRAME, "popup_portrait_frame")                   \
    X(COIN_RUSTY, "coinrusty")

class AssetList {
  public:
#define QM_ASSET_CONSTANT(id, value) static inline const std::string id = value;
    QM_ASSET_NAMES(QM_ASSET_CONSTANT)
#undef QM_ASSET_CONSTANT

    // Texture name (or sequence prefix) -> the asset store holding it. Empty until the first
    // AssetList is made at start-up; not changed afterwards.
    static inline std::map<std::string, std::string> assetTextureZoneMap;

    // One constant of the table.
    struct Constant {
        const char* id;
        const std::string* name;
        bool isSequence() const;
    };

    // Fills `assetTextureZoneMap`: every name lives in the permanent store.
    AssetList();

    // Every constant in table order (two names have two constants each).
    static const std::vector<Constant>& constants();
    // Empties the zone map again, as at launch (tests start from a fresh launch).
    static void resetForLaunch() {
        assetTextureZoneMap.clear();
    }
};

}  // namespace qm
