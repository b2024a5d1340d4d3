#pragma once

namespace engine {
class VideoPlayer;
}

namespace game {

// Sends a video's sound through the music group of the audio service: the
// music volume of the settings applies (no music, no video sound) and, like
// every source, it pauses with the game. The source sits on a child of the
// player's object. Without the service the video plays silent.
void RouteVideoSound(engine::VideoPlayer& player);

}  // namespace game
