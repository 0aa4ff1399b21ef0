#include "scripting/windows/GameEffects.h"

#include "scripting/TransitionsModule.h"

namespace scripting {

GameEffects::GameEffects(Game& game) : transitions_(game), water_(new GameRipplingWater(game))
{
    transitions_.setRipplingWaterPicture(water_->PicRipplingWater);
}

void GameEffects::InitTransitionsList()
{
    scripting::InitTransitionsList();
}

bool GameEffects::RenderingTransition() const
{
    return TransitionsModule().RenderingTransition;
}

void GameEffects::StopRipplingWater()
{
    water_->StopRipplingWater();
}

void GameEffects::EffectsDisabledChanged(bool disabled)
{
    water_->EffectsDisabledChanged(disabled);
}

} // namespace scripting
