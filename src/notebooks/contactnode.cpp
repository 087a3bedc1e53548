/*
 * Writes and reads a contact payload through the payload stream in one fixed sequence: the type
 * number first, then fifteen texts, each read call consuming exactly one field.
 */
#include "notebooks/contactnode.h"

#include "notebooks/payloadio.h"

void ContactNode::write(PayloadWriter &out) const
{
    out.integer(type);
    out.text(official);
    out.text(name);
    out.text(middleName);
    out.text(lastName);
    out.text(nickName);
    out.text(address);
    out.text(phone1);
    out.text(phone2);
    out.text(eMail);
    out.text(webPage);
    // The stream position of HotKey differs from the struct's declaration order; read takes it at
    // this same step, so both lists must change together.
    out.text(hotKey);
    out.text(birthday);
    out.text(nameDay);
    out.text(specialDay);
    out.text(note);
}

void ContactNode::read(PayloadReader &in)
{
    type = in.integer();
    official = in.text();
    name = in.text();
    middleName = in.text();
    lastName = in.text();
    nickName = in.text();
    address = in.text();
    phone1 = in.text();
    phone2 = in.text();
    eMail = in.text();
    webPage = in.text();
    hotKey = in.text();
    birthday = in.text();
    nameDay = in.text();
    specialDay = in.text();
    note = in.text();
}
