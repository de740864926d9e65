#pragma once
// A modal question with two answers, drawn over everything, as the phone's
// own dialog would be.

#include <functional>
#include <string>

namespace Nuvra::Platform::Services {

class NativeDialog {
public:
    virtual ~NativeDialog() = default;
    /// The labels of the next dialogs: the accepting answer, the refusing one, and the close button.
    virtual void SetLabels(std::string decide, std::string cancel, std::string close) = 0;
    /// Shows `message`; `done(true)` when the player accepts, `done(false)` when they
    /// refuse or close it. Called once, on the main thread, in a later frame.
    virtual void ShowSelectDialog(std::string message, std::function<void(bool accepted)> done) = 0;
    virtual bool IsShowing() const = 0;
};

}  // namespace Nuvra::Platform::Services
