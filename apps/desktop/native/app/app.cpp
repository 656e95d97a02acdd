#include "app/app.hpp"

#include <algorithm>

namespace ostrel::desktop {

bool has_autostart_argument(const std::vector<std::string>& args) {
    return std::ranges::find(args, kAutostartArgument) != args.end();
}

}  // namespace ostrel::desktop
