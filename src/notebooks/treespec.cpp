/*
 * Holds the fixed settings of the seven notebook trees in one table, built on first use, and looks
 * an entry up by its tree id.
 */
#include "notebooks/treespec.h"

const std::array<TreeSpec, TreeSpec::Count> &TreeSpec::all()
{
    // The three goal trees form drop group 1: goals can be dragged between the tabs.
    static const std::array<TreeSpec, Count> specs = {{
        {TreeId::Goal, "GoalTree", "goals.dat", NotebookKind::Goal, true, true, true, false, false, false, 1},
        {TreeId::Goal2, "Goal2Tree", "goals2.dat", NotebookKind::Goal, true, true, false, false, false, false, 1},
        {TreeId::Goal3, "Goal3Tree", "goals3.dat", NotebookKind::Goal, true, true, false, false, false, false, 1},
        {TreeId::Links, "LinksTree", "bookmarks.go", NotebookKind::Link, true, true, true, true, true, true, 0},
        {TreeId::Contacts, "ContactsTree", "contacts.co", NotebookKind::Contact, true, false, true, false, true, false, 0},
        {TreeId::Calendar, "CalendarTree", "calendar.clnd", NotebookKind::Calendar, true, true, true, false, true, true, 0},
        {TreeId::Phrases, "PhrasesTree", "phrases.phr", NotebookKind::Phrase, false, true, true, false, true, true, 0},
    }};
    return specs;
}

const TreeSpec &TreeSpec::of(TreeId id)
{
    // The table lists the trees in TreeId's order, so the enum's value is the entry's index; a new
    // TreeId needs its entry at the same position in the table.
    return all()[size_t(id)];
}
