// The short glows where an alien arrives at night and where one leaves at daybreak. Drawn
// additively by the draw controller's glow pass; each Draw both draws and advances the fade.
#pragma once

#include "game/presentation/lights.h"

// Portal flare on the room edge: widens, grows a little and fades out.
struct obj_spawn_effect : par_gloweffect {
    NA_OBJECT(obj_spawn_effect)
    void step() override; // removes the faded effect
    void draw() override;
};

// Beam over a departing alien: starts at double size, narrows and fades out.
struct obj_despawn_effect : par_gloweffect {
    NA_OBJECT(obj_despawn_effect)
    void create() override;
    void step() override; // removes the faded effect
    void draw() override;
};

// Below this alpha an effect is invisible and removed (about 56 frames after creation).
inline constexpr double kEffectGoneAlpha = 0.01;
