// The steps of the shown saved path by the box they leave, so that a line
// asks in constant time whether it is a step of that path (the box it ends
// on directly follows the box it starts from somewhere on the path). The
// path's boxes are written from many places between paints, so the index
// never outlives one: the drawing side makes one on the stack around its
// passes over the diagram, the path list answers from it while it stands,
// and it is built on the first question of that paint.
#pragma once
#include <cstddef>
#include <unordered_map>

class BOX;
class PATH_LIST;
class PATH_RECORD;

class PATH_STEP_INDEX {
public:
    // Indexes the list's shown path, if any, until the index goes.
    explicit PATH_STEP_INDEX(PATH_LIST &paths);
    ~PATH_STEP_INDEX();
    PATH_STEP_INDEX(const PATH_STEP_INDEX &) = delete;
    PATH_STEP_INDEX &operator=(const PATH_STEP_INDEX &) = delete;

    // The same answer as PATH_RECORD::IsNextStep on the indexed path.
    bool IsNextStep(const BOX *a, const BOX *b) const;
    const PATH_RECORD *Path() const { return path; }

private:
    PATH_LIST &paths;
    const PATH_STEP_INDEX *previous;
    const PATH_RECORD *path;
    mutable bool built = false;
    mutable std::unordered_multimap<const BOX *, const BOX *> steps; // from box to the box after it
};
