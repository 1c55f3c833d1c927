/*
 * Registers itself with the path list while it lives and turns the shown path's consecutive boxes
 * into a lookup on the first question. Nested indexes must end in reverse order of creation, since
 * the destructor puts back the one it replaced.
 */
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
    if (!built) {
        const std::vector<BOX *> &boxes = path->boxes;
        steps.reserve(boxes.size());
        // A, B, A, C gives A two entries, B and C, hence the multimap.
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i - 1] && boxes[i])
                steps.emplace(boxes[i - 1], boxes[i]);
        built = true;
    }
    if (!a || !b)
        return false;
    const auto [first, last] = steps.equal_range(a);
    for (auto step = first; step != last; ++step)
        if (step->second == b)
            return true;
    return false;
}
