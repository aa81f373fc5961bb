#pragma once

#include "framework/core/messages.h"

namespace tarvo {

// Draws the message service's boxes as Qt message boxes and its input boxes as Qt input
// dialogs. The program installs one at start.
class QtMessagePresenter final : public MessagePresenter {
public:
    MessageButton present(const MessageRequest &request) override;
    std::optional<QString> ask(const InputRequest &request) override;
};

} // namespace tarvo
