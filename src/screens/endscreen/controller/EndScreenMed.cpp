#include "screens/endscreen/controller/EndScreenMed.h"

#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "modules/level/model/ScoreModel.h"
#include "modules/level/model/WorldModel.h"
#include "modules/particle/controller/events/ParticleEvent.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/user/controller/events/UserEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/ValueEvent.h"
#include "platform/tween/TweenEngine.h"
#include "screens/endscreen/controller/EndGameResult.h"
#include "screens/endscreen/view/EndScreenVC.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/transitions/ScreenTransition.h"

namespace qm {

UserModel& EndScreenMed::userModel() {
    return inject<UserModel>();
}

void EndScreenMed::onRegister() {
    addViewListener(EndScreenVC::NEXT_CLICKED, &EndScreenMed::onNextClicked);
    addViewListener(EndScreenVC::LEVEL_SELECT_CLICKED, &EndScreenMed::onLevelSelectClicked);
    addViewListener(EndScreenVC::MENU_CLICKED, &EndScreenMed::onMenuClicked);
    addViewListener(EndScreenVC::RESTART_CLICKED, &EndScreenMed::onRestartClicked);
    addViewListener(EndScreenVC::FACEBOOK_CLICK, &EndScreenMed::onFacebookClick);
    addViewListener(EndScreenVC::TWITTER_CLICK, &EndScreenMed::onTwitterClick);
    addViewListener(EndScreenVC::NEW_HIGH_SCORE, &EndScreenMed::onNewHighScore);

    view().addContent(inject<IAssetModel>());
    const EndGameParamVO& p = *view().params();
    const bool next = inject<WorldModel>().isThereNextLevel(p.worldId, p.levelId);
    view().addButtons(next);
    writeResult(next);
}

void EndScreenMed::writeResult(bool next) {
    const EndGameParamVO& p = *view().params();
    if (!p.resultWritten)
        EndGameResult::write(context(), p, static_cast<int>(inject<ScoreModel>().getScore()), next);
    scheduleStarBursts();
    UserEvent submit(UserEvent::ATTEMPT_SEND_HIGH_SCORE);
    dispatch(submit);
}

void EndScreenMed::scheduleStarBursts() {
    const int stars = view().params()->starCount;
    const plat::MovieClipPtr* clips[] = {&view().firstStar(), &view().secondStar(), &view().thirdStar()};
    for (int i = 0; i < 3 && i < stars; ++i) {
        // Taken now: the bursts come 0.4 s after each star starts turning.
        const int x = static_cast<int>((*clips[i])->x()) - 5;
        const int y = static_cast<int>((*clips[i])->y()) - 5;
        plat::TweenEngine::main().delayedCall(
            1.1 + 0.3 * i,
            [this, x, y] {
                ParticleEvent burst(ParticleEvent::ADD_STAR, x, y, 20);
                dispatch(burst);
            },
            this, this);
    }
}

void EndScreenMed::cancelStarBursts() {
    plat::TweenEngine::main().killDelayedCallsTo(this);
}

void EndScreenMed::onRemove() {
    cancelStarBursts();
}

void EndScreenMed::changeScreen(const std::string& screenName, std::any parameter) {
    cancelStarBursts();
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, screenName, ScreenTransition::CROSS_FADE,
                             std::move(parameter));
    dispatch(change);
}

void EndScreenMed::onNextClicked(plat::Event&) {
    changeScreen(ScreenList::LEVEL_SELECT_SCREEN);
}

void EndScreenMed::onLevelSelectClicked(plat::Event&) {
    changeScreen(ScreenList::LEVEL_SELECT_SCREEN);
}

void EndScreenMed::onMenuClicked(plat::Event&) {
    changeScreen(ScreenList::MAIN_MENU);
}

void EndScreenMed::onRestartClicked(plat::Event&) {
    auto again = std::make_shared<PlayScreenParamVO>();
    again->worldId = view().params()->worldId;
    again->levelId = view().params()->levelId;
    changeScreen(ScreenList::PLAY_SCREEN, again);
}

WallPostDataVO EndScreenMed::wallPostFor(int highScore) {
    WallPostDataVO post;
    post.title = CorvexConfig::FACEBOOK_POST_TITLE;
    post.caption = "Can you beat me ?";
    post.info = "I bet you can't beat my highscore. My score : " + std::to_string(highScore);
    post.navigateUrlLink = CorvexConfig::facebookClickLink();
    post.imageLink = CorvexConfig::FACEBOOK_IMAGE_LINK;
    return post;
}

std::string EndScreenMed::tweetFor(int highScore) {
    return "Can you beat me? I bet you can't, my score is " + std::to_string(highScore) + ". " +
           CorvexConfig::facebookClickLink();
}

void EndScreenMed::onFacebookClick(plat::Event&) {
    const EndGameParamVO& p = *view().params();
    APIManager::instance().social().autoLoginAndWallPost(
        wallPostFor(userModel().getHighScore(p.worldId, p.levelId)));
}

void EndScreenMed::onTwitterClick(plat::Event&) {
    const EndGameParamVO& p = *view().params();
    APIManager::instance().social().postTweet(tweetFor(userModel().getHighScore(p.worldId, p.levelId)));
}

void EndScreenMed::onNewHighScore(plat::ValueEvent<int>& e) {
    const EndGameParamVO& p = *view().params();
    userModel().setHighScore(p.worldId, p.levelId, e.data());  // no save: the result is on file
}

}  // namespace qm
