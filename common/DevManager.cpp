/*
 * Supplies the one shared DevManager, built on the first getInstance() call.
 */
#include "common/DevManager.h"

DevManager& DevManager::getInstance() {
    static DevManager instance;
    return instance;
}
