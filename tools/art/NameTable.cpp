#include "NameTable.h"

namespace art {

namespace {

RequiredName single(const char* name) {
    return {name};
}
RequiredName tile(const char* name) {
    return {name, false, 0, 120, 120};
}
RequiredName fill(const char* prefix) {
    return {prefix, true, 2, 120, 120};
}
RequiredName seq(const char* prefix, int minFrames) {
    return {prefix, true, minFrames};
}
RequiredName sliced(const char* name, int minWidth, int minHeight) {
    return {name, false, 0, 0, 0, minWidth, minHeight};
}

std::vector<RequiredName> build() {
    return {
        // T-cross
        tile("tbase"),
        tile("tbasered"),
        tile("tbasecyan"),
        fill("t-l"),
        fill("t-r"),
        fill("t-d"),
        // four-way
        tile("4watbase"),
        tile("4watbasered"),
        tile("4watbasecyan"),
        fill("4w-l"),
        fill("4w-r"),
        fill("4w-d"),
        fill("4w-u"),
        // L
        tile("lbase"),
        tile("lbasered"),
        tile("lbasecyan"),
        fill("l-l"),
        fill("l-d"),
        // double L
        tile("doublelbase"),
        tile("doublelbasered1"),
        tile("doublelbasered2"),
        tile("doublelbasered3"),
        tile("doublelbasecyan1"),
        tile("doublelbasecyan2"),
        tile("doublelbasecyan3"),
        fill("dl-l"),
        fill("dl-d"),
        fill("dl-r"),
        fill("dl-u"),
        // straight (its clips also serve the double straight)
        tile("straightbase"),
        tile("straightbasered"),
        tile("straightbasecyan"),
        fill("s-u"),
        fill("s-d"),
        // double straight
        tile("straightbackbase"),
        tile("straightbackbasered1"),
        tile("straightbackbasered2"),
        tile("straightbackbasered3"),
        tile("straightbackbasecyan1"),
        tile("straightbackbasecyan2"),
        tile("straightbackbasecyan3"),
        fill("sb-l"),
        fill("sb-r"),
        // dead end, start, finish
        tile("deadendbase"),
        tile("deadendbasered"),
        tile("deadendbasecyan"),
        fill("de-r"),
        tile("startbase"),
        tile("startbasered"),
        tile("startbasecyan"),
        fill("st-g"),
        single("pipe_start_valve_bg"),
        tile("finishbase"),
        tile("finishbasered"),
        tile("finishbasecyan"),
        fill("f-g"),
        // world board tiles, backgrounds and overlays
        single("world1tile"),
        single("world2tile"),
        single("world3tile"),
        single("world1bg"),
        single("world2bg"),
        single("world3bg"),
        single("Vignette"),
        single("Ice"),
        // level design editor
        single("save"),
        single("delete"),
        single("load"),
        single("buttonContainer"),
        single("left_switch"),
        single("right_switch"),
        single("levelEditorClose"),
        // buttons
        single("Button_bg"),
        single("button_bg_1"),
        single("button_bg_2"),
        single("blueButton"),
        // play screen menus
        single("hud_bottom_bg"),
        single("hud_bottom_fan_bg"),
        single("hud_bottom_fan_rotor"),
        single("pipe_node"),
        single("hud_top_bg"),
        single("hud_side_bg"),
        sliced("input_bg", 114, 1),
        sliced("input_bg_on", 114, 1),
        // top menu buttons
        single("btn_retry_pressed"),
        single("btn_pause_pressed"),
        single("btn_skip_pressed"),
        single("btn_retry"),
        single("btn_pause"),
        single("btn_skip"),
        // heat meter
        single("heatmeter_color"),
        single("heatmeter_empty_star"),
        single("heatmeter_full_star"),
        single("heatmeter_indicator"),
        single("heatmeter_bg"),
        // power-up icons
        single("Freeze"),
        single("Time"),
        single("Undo"),
        single("4way"),
        single("Freeze_Small"),
        single("Time_Small"),
        single("Undo_Small"),
        single("4way_Small"),
        // piece effects
        tile("selecttileeffect4"),
        tile("selecttileeffect2"),
        seq("selectanim", 2),
        seq("chain", 2),
        // fish character: idle 0-59, happy 60-85, amazed 87-109, unhappy 111-130, sad 131-153, angry 158-173
        seq("buster0", 174),
        single("busterframe"),
        // end screen
        seq("staranim", 2),
        single("SUN2"),
        single("Spot"),
        single("obj_sadoverlay"),
        single("high_score"),
        // play screen
        seq("wave", 2),
        // power-up buttons
        single("powernode"),
        single("powernodeon"),
        single("powerup_plus"),
        // power-up effects
        single("timefreeze"),
        seq("steam0", 2),
        seq("gold", 2),
        single("streak"),
        // map level pipe
        tile("pipelevelbase"),
        fill("pl-l"),
        fill("pl-r"),
        single("levelselectstar1"),
        single("levelselectstar2"),
        single("levelselectstar3"),
        single("char_lock"),
        single("fish_indicator"),
        single("fish_indicator_text"),
        single("perfect_label"),
        // popups
        sliced("popup_bg_1", 119, 106),
        single("popup-star-base"),
        single("popup-star"),
        single("Facebook"),
        single("Facebook-BK"),
        sliced("portrait_frame", 56, 56),
        single("portrait_default"),
        single("popup_coin_bg"),
        single("popup_button_bg1"),
        single("popup_button_close"),
        single("popup_store_special"),
        sliced("player_bg", 26, 71),
        // coins
        single("obj_coin_front"),
        single("Coin-small"),
        // prize wheel
        single("wheel_of_fortune"),
        single("wheel_of_fortune_ticker"),
        single("wheel_of_fortune_flash_center"),
        single("wheel_of_fortune_flash_frame"),
        single("coin_package_3"),
        single("coin_package_5"),
        single("wheel_of_fortune_null"),
        // world gate
        {"sb_glass", false, 0, 120, 0, 0, 120},
        single("sb_glowbottom"),
        single("sb_glowtop"),
        single("sb_pointer"),
        single("sb_shine"),
        single("sb_pointer_text"),
        // coin pipe; its prize clips rest on frame 9
        tile("coinedemptybase"),
        tile("coinedemptybasered"),
        tile("coinedemptybasecyan"),
        fill("co_u"),
        seq("coin_anim", 10),
        seq("qmark_anim", 10),
        single("obj_coin_dirt"),
        // sound and music switches
        single("Sound-on"),
        single("Sound-off"),
        single("Music-on"),
        single("Music-off"),
        // star particles
        single("burst-star"),
        // title logo
        single("logo_word2"),
        single("logo_word2_shadow"),
        single("logo_word3"),
        single("logo_word3_shadow"),
        single("logo_word4"),
        single("logo_word4_shadow"),
        single("logo_tolvane"),
        single("logo_tolvane_shadow"),
        // world map separators
        single("worldsplitempty"),
        single("worldsplitfull"),
        // icons
        single("store_button_video"),
        single("moregame_icon"),
        single("back_icon"),
        single("next_icon"),
        single("home_icon"),
        single("retry_icon"),
        single("levels_icon"),
        single("leaderboards_icon"),
        single("twitter_icon"),
        single("facebook_icon"),
        single("Settings"),
        // power-up warning
        single("Warning"),
        single("Waring-Text"),
        single("Waring-Text-Base"),
        // play screen fish tank and finish
        single("bustertankshine"),
        single("bustertankflash"),
        single("fish_node_long"),
        single("busterdead"),
        single("game_success_text"),
        single("game_fail_text"),
        single("level_start_go"),
        single("bubble"),
        single("perfect"),
        // main menu intro
        single(kIntroName),
        single("intro_skip"),
        // in the table, asked for by no view
        single("play_btn"),
        single("hud_bottom_pipe"),
        single("Dock"),
        single("btn_home"),
        single("btn_home_pressed"),
        single("btn_next"),
        single("btn_next_pressed"),
        single("btn_restart_es"),
        single("btn_restart_es_pressed"),
        single("btn_back"),
        single("btn_back_pressed"),
        single("Portrait"),
        single("popup_button_bg2"),
        single("popup_portrait_base"),
        single("popup_portrait_default"),
        single("popup_portrait_frame"),
        single("coinrusty"),
    };
}

}  // namespace

const std::vector<RequiredName>& requiredNames() {
    static const std::vector<RequiredName> names = build();
    return names;
}

}  // namespace art
