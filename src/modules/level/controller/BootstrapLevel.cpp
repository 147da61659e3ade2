#include "modules/level/controller/BootstrapLevel.h"

#include "modules/level/controller/commands/ActivateDeactivatePauseCMD.h"
#include "modules/level/controller/commands/BoardLeftCMD.h"
#include "modules/level/controller/commands/CheckForPipeRewardCMD.h"
#include "modules/level/controller/commands/CopyLevelCMD.h"
#include "modules/level/controller/commands/CreateWorldCMD.h"
#include "modules/level/controller/commands/DeleteLevelCMD.h"
#include "modules/level/controller/commands/HurryUpStartCMD.h"
#include "modules/level/controller/commands/InitializeLevelCMD.h"
#include "modules/level/controller/commands/InsertNewLevelCMD.h"
#include "modules/level/controller/commands/LevelFinishedCMD.h"
#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/controller/commands/PasteLevelCMD.h"
#include "modules/level/controller/commands/RushModeActivatedCMD.h"
#include "modules/level/controller/commands/SaveLevelCMD.h"
#include "modules/level/controller/commands/SaveLevelSelectCMD.h"
#include "modules/level/controller/commands/ShowSolutionPathCMD.h"
#include "modules/level/controller/commands/SkipLevelCMD.h"
#include "modules/level/controller/commands/StartTimerCMD.h"
#include "modules/level/controller/commands/SwapLevelsCMD.h"
#include "modules/level/controller/commands/UnlockNextLevelCMD.h"
#include "modules/level/controller/commands/UnlockWorldCMD.h"
#include "modules/level/controller/commands/UpdateLevelDataCMD.h"
#include "modules/level/controller/commands/UpdatePipeStatusCMD.h"
#include "modules/level/controller/commands/UpdateTimeCMD.h"
#include "modules/level/controller/events/DataEvent.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/HurryUpEvent.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "modules/level/controller/events/WorldEvent.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "platform/framework/CommandMap.h"

namespace qm {

void BootstrapLevel::execute() {
    plat::CommandMap& map = context().commandMap();
    map.mapEvent<ParseWorldDataCMD>(DataEvent::PARSE_WORLD_DATA);
    map.mapEvent<CreateWorldCMD>(WorldEvent::CREATE_WORLD);
    map.mapEvent<SaveLevelCMD>(WorldEvent::SAVE_LEVEL);
    map.mapEvent<SaveLevelSelectCMD>(WorldEvent::SAVE_LEVEL_SELECT);
    map.mapEvent<DeleteLevelCMD>(WorldEvent::DELETE_LEVEL);
    map.mapEvent<InsertNewLevelCMD>(WorldEvent::INSERT_NEW_LEVEL);
    map.mapEvent<CopyLevelCMD>(WorldEvent::COPY_LEVEL);
    map.mapEvent<PasteLevelCMD>(WorldEvent::PASTE_LEVEL);
    map.mapEvent<SwapLevelsCMD>(WorldEvent::SWAP_LEVELS);
    map.mapEvent<UnlockNextLevelCMD>(WorldEvent::UNLOCK_NEXT_LEVEL);
    map.mapEvent<InitializeLevelCMD>(GameEngineEvent::LEVEL_INITIALIZED);
    map.mapEvent<UpdateLevelDataCMD>(GameEngineEvent::UPDATE_LEVEL_DATA);
    map.mapEvent<ShowSolutionPathCMD>(GameEngineEvent::SHOW_SOLUTION_PATH);
    map.mapEvent<UpdatePipeStatusCMD>(PipeEvent::PIPE_STARTED_TO_FILL);
    map.mapEvent<UpdatePipeStatusCMD>(PipeEvent::PIPE_FILLED);
    map.mapEvent<StartTimerCMD>(GameEngineTimerEvent::START_TIMER);
    map.mapEvent<UpdateTimeCMD>(GameEngineTimerEvent::UPDATE_TIME);
    map.mapEvent<LevelFinishedCMD>(GameEngineEvent::LEVEL_COMPLETED);
    map.mapEvent<LevelFinishedCMD>(GameEngineEvent::LEVEL_QUIT);
    map.mapEvent<BoardLeftCMD>(ScreenChangeEvent::CHANGE_SCREEN);
    map.mapEvent<RushModeActivatedCMD>(GameEngineEvent::RUSH_MODE_ACTIVATED);
    map.mapEvent<HurryUpStartCMD>(HurryUpEvent::START);
    map.mapEvent<ActivateDeactivatePauseCMD>(PauseEvent::TRIGGER);
    map.mapEvent<CheckForPipeRewardCMD>(GameEngineEvent::CHECK_FOR_PIPE_REWARD);
    map.mapEvent<UnlockWorldCMD>(UnlockWorldEvent::UNLOCK);
    map.mapEvent<SkipLevelCMD>(GameEngineEvent::SKIP_LEVEL);
}

}  // namespace qm
