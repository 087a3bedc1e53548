#pragma once

#include "notebooks/nodepayload.h"

#include <array>

// The seven notebook trees of the main window, in the order they are loaded and saved.
enum class TreeId : int { Goal, Goal2, Goal3, Links, Contacts, Calendar, Phrases };

// What distinguishes one of the seven trees from the others.
struct TreeSpec
{
    TreeId id;
    const char *objectName;   // the tree widget's objectName
    const char *fileName;     // its TreeFile in the program folder
    NotebookKind kind;
    bool headerShown;
    bool gridLines;           // all but the contacts tree
    bool rightButtonOpens;    // right button opens the properties of the first selected node
    bool doubleClickOpensLink; // the links tree opens a link instead of the properties
    bool doubleClickToggles;  // double-click also expands or collapses a node with children
    bool insertAddsTopLevel;  // Insert without a focused node adds a last top-level node
    int dropGroup;            // trees of one non-zero group take each other's dragged nodes

    static constexpr int Count = 7;
    static const std::array<TreeSpec, Count> &all();
    static const TreeSpec &of(TreeId id);
};
