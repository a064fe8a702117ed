# The module graph, one line per module: hf_module(target folder what-it-links).
# A module links only modules above it in this file, so every link points
# down: the engine never depends on a game target, and a game folder includes
# only the folders below it (a wrong-way include fails to build, since the
# target does not see the other's headers' code). A new module goes below
# everything it links and is added to the `game` module at the end.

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
if(HORDEFALL_DEVELOPMENT_BUILD)
  target_compile_definitions(game_foundation PRIVATE HF_DEVELOPMENT_BUILD=1)
endif()
hf_module(game_config game/config game_foundation)
hf_module(game_progress game/progress game_config engine_platform)
hf_module(game_services game/services game_config engine_audio engine_platform)
hf_module(game_shell game/shell game_progress game_services)
hf_module(game_ui_run game/ui/run game_progress game_services)
# The run: what the fighters share, then the weapons, the hero who carries
# them, and the arena whose run director builds the hero.
hf_module(game_combat game/combat game_progress engine_physics)
hf_module(game_weapons game/weapons game_combat game_services)
hf_module(game_hero game/hero game_weapons game_services)
hf_module(game_arena game/arena game_hero game_ui_run game_shell engine_navigation)

# The menus and stores between runs: above the saved progress, the
# configuration and the services, below the executable.
hf_module(game_ui_menu game/ui/menu game_shell game_progress game_services)

# The whole game: the one registration of every module's types
# (RegisterGameTypes). Every game module is listed here.
hf_module(game game
  game_foundation game_config game_progress game_services game_shell game_ui_run
  game_combat game_weapons game_hero game_arena game_ui_menu)
