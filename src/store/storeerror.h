#pragma once

#include "common/vexerror.h"

// An error raised by the task store or the SQL engine beneath it. It ends the command that
// met it; the frame shows its text in a message box and nothing is retried.
class StoreError : public VexError
{
public:
    using VexError::VexError;
};
