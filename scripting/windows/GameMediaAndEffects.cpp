#include "scripting/windows/GameMediaAndEffects.h"

#include "player/windows/GameServices.h"

namespace scripting {

namespace {
player::NullMedia nullMedia;
player::NullEffects nullEffects;
} // namespace

GameMediaAndEffects::GameMediaAndEffects(player::Game& game, platform::MediaPlayerFactory soundPlayers,
                                         platform::MediaPlayerFactory videoPlayers)
    : media_(new GameMedia(game, std::move(soundPlayers), std::move(videoPlayers)))
    , effects_(std::make_unique<GameEffects>(game))
{
    media_->InitializeMediaPlayers();
    effects_->InitTransitionsList();
    InitSoundActionsList();
    GameMedia* media = media_.data();
    effects_->transitions().setFadeSoundChannels([media](double progress) {
        media->FadeSoundChannels(progress);
    });
    installedMedia_ = media;
    player::GameServices().media = media;
    player::GameServices().effects = effects_.get();
}

GameMediaAndEffects::~GameMediaAndEffects()
{
    if (player::GameServices().media == installedMedia_)
        player::GameServices().media = &nullMedia;
    if (player::GameServices().effects == effects_.get())
        player::GameServices().effects = &nullEffects;
}

} // namespace scripting
