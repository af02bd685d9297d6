// Data between the program and other X programs, shared by the clipboard
// (x11_clipboard.cpp) and drag and drop (x11_dnd.cpp): the X targets each
// clipboard format travels as, the conversions both ways, and fetching a
// selection's data.
#pragma once

#include "platform/display/src/x11_internal.h"

#include <string>
#include <vector>

namespace tx11 {

// How a format travels.
enum class Carry {
    Text,     // CF_UNICODETEXT as UTF-8 (or Latin-1 for STRING)
    Html,     // the "HTML Format" block as its HTML document
    Png,      // CF_DIB as a PNG file
    Files,    // CF_HDROP as a list of file URIs
    Private,  // a registered format's bytes as they are, under a target of its name
};

struct Offer {
    Atom target;
    UINT format;
    Carry carry;
};

struct TransferAtoms {
    Atom textPlainUtf8, textPlain, textHtml, imagePng, uriList;
};
// Once per connection, before the rest is used.
void InternTransferAtoms(Conn& c);
const TransferAtoms& TransferAtomsOf(Conn& c);

// The targets under which data of `formats` is offered, the usual ones
// first; TARGETS itself is not among them.
std::vector<Offer> OffersFor(Conn& c, const std::vector<UINT>& formats);
// The offer of a target asked for (false: none).
bool FindOffer(const std::vector<Offer>& offers, Atom target, Offer* out);
// The bytes sent for an offer, made from the bytes of its format's data
// (for Png: a device-independent bitmap block); false when they cannot be
// made.
bool Export(Conn& c, const Offer& offer, const std::string& data, std::string* bytes, Atom* type);

// The formats the program takes from what another program offers, each
// with the target to ask for (the best one where several carry a format).
std::vector<Offer> FormatsFrom(Conn& c, const std::vector<Atom>& targets);
// The data of an offer's format made of the bytes another program sent
// (a moveable block), null when they are unusable.
HGLOBAL Import(Conn& c, const Offer& offer, const std::string& bytes, Atom type);

// The bytes of a block (empty when it has none).
std::string BlockBytes(HGLOBAL block);

// What an owner did with a request: gave data, refused it, never answered,
// or sent more than is taken.
enum class Fetched { Data, Refused, Silent, TooLarge };
// The selection's data converted to `target` onto the bridge window,
// incrementally when large.
Fetched FetchSelection(Conn& c, Atom selection, Atom target, Time time, std::string* bytes, Atom* type);
// The targets the selection's owner offers (false when it names none).
bool FetchTargets(Conn& c, Atom selection, Time time, std::vector<Atom>* targets);
// Puts the bytes on a requestor's property when one request carries them.
bool PutProperty(Conn& c, ::Window requestor, Atom property, Atom type, const std::string& bytes);

// ---------------------------------------------------------------- drag and drop (x11_dnd.cpp)
void StartDnd(Conn& c);
void StopDnd(Conn& c);
// Marks a window of ours as a drop target for other programs.
void MakeDropAware(Conn& c, ::Window xwin);
// The protocol's client messages and the requests for a drag's data; true
// when the event was one.
bool HandleDndEvent(Conn& c, XEvent& ev);

}  // namespace tx11
