/*
 * Serializes a calendar payload field by field; read must take the fields in exactly the order
 * write puts them, or every later field shifts.
 */
#include "notebooks/calendarnode.h"

#include "notebooks/payloadio.h"

void CalendarNode::write(PayloadWriter &out) const
{
    out.text(event);
    out.text(eventDate);
    out.text(eventTime);
    out.integer(type);
    out.integer(reserved1);
    out.integer(reserved2);
    out.byte(weekdays);
    out.text(note);
}

void CalendarNode::read(PayloadReader &in)
{
    event = in.text();
    eventDate = in.text();
    eventTime = in.text();
    type = in.integer();
    reserved1 = in.integer();
    reserved2 = in.integer();
    weekdays = in.byte();
    note = in.text();
}
