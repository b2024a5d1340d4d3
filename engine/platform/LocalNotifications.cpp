#include "engine/platform/LocalNotifications.h"

#include <algorithm>

namespace engine {

void LocalNotifications::Schedule(const LocalNotification& notification) {
    ++calls_;
    Cancel(notification.id);  // one per id, the newest wins
    scheduled_.push_back(notification);
}

void LocalNotifications::Cancel(int id) {
    std::erase_if(scheduled_, [id](const LocalNotification& n) { return n.id == id; });
}

}  // namespace engine
