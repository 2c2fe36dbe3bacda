#pragma once
// Tags of a sound file (ID3, Vorbis comments or WAV INFO); a field is absent
// when the file does not give it.
#include <optional>
#include <string>

namespace stagekit::media {

class ID3Info {
public:
    std::optional<std::string> songName;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    std::optional<std::string> comment;
    std::optional<std::string> genre;
    std::optional<std::string> track;
    std::optional<std::string> year;
};

}  // namespace stagekit::media
