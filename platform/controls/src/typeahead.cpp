#include "controls/typeahead.h"

#include <algorithm>

namespace tavctl {

TypeAhead::Key TypeAhead::Add(wchar_t ch) {
    const DWORD now = (DWORD)GetMessageTime();
    if (now - last_ > 2 * GetDoubleClickTime()) typed_.clear();
    last_ = now;
    typed_.push_back(ch);
    // The same letter again steps through the items it starts; more letters narrow the search.
    const bool same = std::all_of(typed_.begin(), typed_.end(), [&](wchar_t c) { return c == typed_[0]; });
    if (same) return Key{typed_.substr(0, 1), true};
    return Key{typed_, false};
}

}  // namespace tavctl
