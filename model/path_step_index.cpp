#include "path_step_index.h"
#include "path_list.h"
#include "path_record.h"

PATH_STEP_INDEX::PATH_STEP_INDEX(PATH_LIST &list) : paths(list), previous(list.stepIndex), path(list.Shown())
{
    list.stepIndex = this;
}

PATH_STEP_INDEX::~PATH_STEP_INDEX()
{
    paths.stepIndex = previous;
}

bool PATH_STEP_INDEX::IsNextStep(const BOX *a, const BOX *b) const
{
    if (!path)
        return false;
    const std::vector<BOX *> &boxes = path->boxes;
    if (!built) {
        firstAt.reserve(boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i)
            firstAt.try_emplace(boxes[i], i); // a later occurrence keeps the first
        built = true;
    }
    const auto found = firstAt.find(a);
    return found != firstAt.end() && found->second + 1 < boxes.size() && boxes[found->second + 1] == b;
}
