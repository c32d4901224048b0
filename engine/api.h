#pragma once

// Everything a game needs from the engine: the API record, its components and the value
// types and helpers it works with.

#include "engine/app/engine.h"
#include "engine/core/area.h"
#include "engine/core/body.h"
#include "engine/core/easings.h"
#include "engine/core/fixed.h"
#include "engine/core/math_util.h"
#include "engine/core/quad.h"
#include "engine/core/stay.h"
#include "engine/core/timer.h"
#include "engine/core/z.h"
#include "engine/media/components/anchor.h"
#include "engine/media/components/color.h"
#include "engine/media/components/opacity.h"
#include "engine/media/components/outline.h"
#include "engine/media/components/pos.h"
#include "engine/media/components/rect.h"
#include "engine/media/components/rotate.h"
#include "engine/media/components/scale.h"
#include "engine/media/sprite/sprite.h"
#include "engine/media/text/text_comp.h"
// Further loaders: JSON documents, sprite atlases, bitmap fonts, nine-slice drawing.
#include "engine/media/assets/json_asset.h"
#include "engine/media/assets/sprite_atlas.h"
#include "engine/media/sprite/slice9.h"
#include "engine/media/text/bitmap_font.h"
