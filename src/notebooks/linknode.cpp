/*
 * Serializes a link payload as seven texts and one integer, with type written between dir and
 * accessDate; read takes the fields in that same sequence.
 */
#include "notebooks/linknode.h"

#include "notebooks/payloadio.h"

void LinkNode::write(PayloadWriter &out) const
{
    out.text(name);
    out.text(url);
    out.text(hotKey);
    out.text(params);
    out.text(dir);
    out.integer(type);
    out.text(accessDate);
    out.text(note);
}

void LinkNode::read(PayloadReader &in)
{
    name = in.text();
    url = in.text();
    hotKey = in.text();
    params = in.text();
    dir = in.text();
    type = in.integer();
    accessDate = in.text();
    note = in.text();
}
