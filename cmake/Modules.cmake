# The module graph. The engine never depends on a game target; a game folder
# depends only on the folders below it.

hf_module(engine_core engine/core glm::glm spdlog::spdlog nlohmann_json::nlohmann_json)
hf_module(engine_assets engine/assets engine_core)
hf_module(engine_input engine/input engine_core SDL2::SDL2)
hf_module(engine_render engine/render engine_assets SDL2::SDL2 SDL2_image::SDL2_image)
hf_module(engine_physics engine/physics engine_assets box2d::box2d)
hf_module(engine_navigation engine/navigation engine_physics ${RECAST_LIB} ${DETOUR_LIB} ${DETOUR_CROWD_LIB})
target_include_directories(engine_navigation PUBLIC ${RECAST_INCLUDE})
hf_module(engine_ui engine/ui engine_render engine_input SDL2_ttf::SDL2_ttf)
hf_module(engine_audio engine/audio engine_assets SDL2_mixer::SDL2_mixer SDL2::SDL2)
hf_module(engine_platform engine/platform engine_render engine_ui engine_audio engine_input SQLite::SQLite3 SDL2::SDL2)

hf_module(game_foundation game/foundation engine_ui engine_assets)
hf_module(game_config game/config game_foundation)
hf_module(game_progress game/progress game_config engine_platform)
hf_module(game_services game/services game_config engine_audio engine_platform)
hf_module(game_shell game/shell game_progress game_services)
hf_module(game_ui_run game/ui/run game_progress game_services)
# The run's folders call each other (the hero hits enemies and picks up
# collectables; the run director builds the hero), so the two targets link
# both ways; static libraries allow that cycle.
hf_module(game_arena game/arena game_ui_run game_shell engine_physics engine_navigation)
hf_module(game_hero game/hero game_arena)
hf_module(game_weapons game/weapons game_arena)
target_link_libraries(game_arena PUBLIC game_hero game_weapons)
# The run interface's heads-up parts and pointers find the arena and the hero
# in the scene by themselves, so it links back to the run's folders too.
target_link_libraries(game_ui_run PUBLIC game_arena)
