/*
 * Makes game ids, 34 characters long with their prefix.
 */
#include "online/plexo/PlexoUtility.h"

#include "foundation/core/RandomChoice.h"

std::string PlexoUtility::GenerateGameId() {
    return "Game" + Core::RandomString(30);
}
