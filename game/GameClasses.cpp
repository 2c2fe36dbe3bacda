// The registration list of the game: every registration step of its units
// (runtime/Registration.h), each named once. A unit that registers classes or
// enumerations by name adds its step here; the registration test
// (tests/registry/RegistrationTest.cpp) names every class a list misses.
#include "runtime/Registration.h"

#define GAME_REGISTRATIONS(X)         \
    X(game_GameAssets)                \
    X(game_Main)                      \
    X(game_Preloader)                 \
    X(game_menus_AbstractMenuState)   \
    X(game_menus_GameOverSubState)    \
    X(game_menus_InitialSubState)     \
    X(game_menus_ScoreSubState)       \
    X(game_menus_SubmitScoreSubState) \
    X(game_menus_TitleText)           \
    X(game_menus_WinSubState)         \
    X(game_play_Cloud)                \
    X(game_play_Halo)                 \
    X(game_play_PlayState)            \
    X(game_play_PowerMeter)           \
    X(game_play_PowerPickup)          \
    X(game_play_Velora)               \
    X(game_play_enemy_BossBullet)     \
    X(game_play_enemy_BossEnemy)      \
    X(game_play_enemy_DoubleEnemy)    \
    X(game_play_enemy_Enemy)          \
    X(game_play_enemy_QuadEnemy)      \
    X(game_play_enemy_SingleEnemy)    \
    X(game_play_enemy_Spawner)        \
    X(game_play_enemy_TripleEnemy)

RUNTIME_REGISTRATION_LIST(game, GAME_REGISTRATIONS)
