// Indices into the audio manager's three sound lists, so callers never spell a bare number.
#pragma once

namespace mw {

enum UiSound : int { kUiPageChange = 0, kUiButton = 1, kUiError = 2, kUiSoundCount };

enum GameSound : int {
    kGameLevelUp = 0,
    kGameSkillSelect,
    kGameCountdownReady,
    kGameCountdownStart,
    kGameOver,
    kGameLifeLost,
    kGameDamagePickup,
    kGameLifePickup,
    kGameLaserWarning,
    kGameLaserFire,
    kGameLaserBlock,
    kGameOverheat,
    kGameBlackhole,
    kGameFreeze,
    kGameFreezeShatter,
    kGameComboBonus,
    kGameNewRecord,
    kGamePromotion,
    kGameSoundCount
};

enum StoneSound : int {
    kStoneBeamHit = 0,
    kStoneCriticalHit,
    kStoneCoreBreak,
    kStoneExplode,
    kStoneBigBang,
    kStoneShockwave,
    kStoneCoin,
    kStoneJewel,
    kStoneSoundCount
};

}  // namespace mw
