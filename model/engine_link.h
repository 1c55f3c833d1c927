// What the diagram asks of its analysis engine, which the analysis layer
// above it builds and hangs into the model when it is first needed: the
// saved paths check themselves against the engine's lines, and the model
// tells it when its boxes go.
#pragma once
#include <cstdint>

class BOX;

class EngineLink {
public:
    virtual ~EngineLink() = default;

    // Whether the engine holds a node table (the document is in analysis
    // mode).
    virtual bool HasNodes() const = 0;
    // 1 when the engine knows a usable line from the one box to the other;
    // 0 when either is missing.
    virtual int IsLineBetween(const BOX *from, const BOX *to) = 0;
    // Drops the node table (the model is being emptied).
    virtual void DeleteNodes() = 0;
    // A box of that number is being deleted: the start and end boxes the
    // engine keeps as numbers follow the renumbering.
    virtual void OnBoxDeleted(uint32_t boxNumber) = 0;
};
