#pragma once

#include <QString>

#include <functional>
#include <optional>

class Prompter;

// The one guard of every step and command: runs work; an error it raises (a VexError, or
// any std::exception) is shown through prompter and ends that work only. Returns whether the
// work ran to its end. Event handlers call it, so nothing throws out of a Qt virtual.
bool runGuarded(Prompter &prompter, const std::function<void()> &work);
// The same guard for callers that tell the error their own way: the error's text, or
// nothing when the work ran to its end.
std::optional<QString> guardedError(const std::function<void()> &work);
