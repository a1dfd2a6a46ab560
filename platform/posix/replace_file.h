#pragma once

#include <string>
#include <string_view>

#include "platform/posix/in_place_write.h"

namespace platform::posix {

// ReplaceFile of file_store.h, with the calls its rewrite in place makes.
bool ReplaceFile(const std::string& path, std::string_view bytes, const InPlaceCalls& inPlace);

}  // namespace platform::posix
