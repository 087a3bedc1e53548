/*
 * Serializes a goal payload as three texts followed by the integers type, state, prio; read
 * consumes them in that same sequence.
 */
#include "notebooks/goalnode.h"

#include "notebooks/payloadio.h"

void GoalNode::write(PayloadWriter &out) const
{
    out.text(name);
    out.text(description);
    out.text(note);
    out.integer(type);
    out.integer(state);
    out.integer(prio);
}

void GoalNode::read(PayloadReader &in)
{
    name = in.text();
    description = in.text();
    note = in.text();
    type = in.integer();
    state = in.integer();
    prio = in.integer();
}
