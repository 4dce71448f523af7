#pragma once

// Everything a match screen, the simulator or a test needs from the rules.

#include "engine/MatchCaption.h"
#include "engine/MatchEvents.h"
#include "engine/MatchLoading.h"
#include "engine/MatchResult.h"
#include "engine/MatchSource.h"
#include "engine/MatchState.h"
#include "engine/PinsAndHolds.h"
#include "engine/Rng.h"
#include "engine/Tags.h"
#include "engine/TurnLoop.h"
