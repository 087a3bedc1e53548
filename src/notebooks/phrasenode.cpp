/*
 * Writes and reads a phrase node's five fields in one fixed order, so read() must mirror write()
 * field for field.
 */
#include "notebooks/phrasenode.h"

#include "notebooks/payloadio.h"

void PhraseNode::write(PayloadWriter &out) const
{
    out.text(name);
    out.text(phrase);
    out.text(hotKey);
    out.integer(type);
    out.text(note);
}

void PhraseNode::read(PayloadReader &in)
{
    name = in.text();
    phrase = in.text();
    hotKey = in.text();
    type = in.integer();
    note = in.text();
}
