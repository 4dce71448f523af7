#pragma once

// Everything a match screen, the simulator or a test needs from the rules.

#include "match/engine/MatchCaption.h"
#include "match/engine/MatchEvents.h"
#include "match/engine/MatchLoading.h"
#include "match/engine/MatchResult.h"
#include "match/engine/MatchSource.h"
#include "match/engine/MatchState.h"
#include "match/engine/PinsAndHolds.h"
#include "match/engine/Rng.h"
#include "match/engine/Tags.h"
#include "match/engine/TurnLoop.h"
