// Stage-authored behaviour on particular notes, in one include: note events,
// events timed by a second chart text, and the mapping of chart notes to
// lanes and note objects. Each type lives in the header named after it.
#pragma once
#include "songs/DataEventHandler.h"
#include "songs/DelayUtils.h"
#include "songs/EventHandler.h"
#include "songs/EventItem.h"
#include "songs/NoteEventItem.h"
#include "songs/NoteMappingData.h"
#include "songs/NoteMappingItem.h"
#include "songs/NoteMappingPrefab.h"
#include "songs/NoteThemeData.h"
