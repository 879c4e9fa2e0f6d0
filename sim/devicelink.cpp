#include "sim/devicelink.h"

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace valdrix::sim {

DeviceLink::DeviceLink(std::string path, std::string target)
    : path_(std::move(path)), target_(std::move(target)) {
    if (path_.empty()) {
        return;
    }
    struct stat status {};
    if (::lstat(path_.c_str(), &status) == 0) {
        if (!S_ISLNK(status.st_mode)) {
            throw std::runtime_error(path_ + " exists and is not a symbolic link");
        }
        ::unlink(path_.c_str());
    }
    if (::symlink(target_.c_str(), path_.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "symlink " + path_);
    }
}

DeviceLink::~DeviceLink() {
    if (!path_.empty() && pointsToTarget()) {
        ::unlink(path_.c_str());
    }
}

bool DeviceLink::pointsToTarget() const {
    std::string text(4096, '\0');
    const ssize_t length = ::readlink(path_.c_str(), text.data(), text.size());
    return length > 0 && text.substr(0, static_cast<std::size_t>(length)) == target_;
}

} // namespace valdrix::sim
