// Type-ahead search shared by the lists and trees: what the user typed
// lately, on the message clock.
#pragma once

#include "user/user.h"

#include <string>

namespace tavctl {

class TypeAhead {
public:
    // What to look for after a typed character.
    struct Key {
        std::wstring text;  // the prefix items should start with
        bool next;          // start after the current item (a new search, or
                            // the same letter again stepping on); otherwise
                            // the current item may stay
    };
    // Adds a character typed now (GetMessageTime). A pause longer than twice
    // the double-click time starts a new search.
    Key Add(wchar_t ch);
    // What was typed since the search began.
    const std::wstring& Text() const { return typed_; }
    void Clear() { typed_.clear(); }

private:
    std::wstring typed_;
    DWORD last_ = 0;
};

}  // namespace tavctl
