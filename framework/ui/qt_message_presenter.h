#pragma once

#include "framework/core/messages.h"

namespace tarvo {

// Draws the message service's boxes as Qt message boxes. The program installs one at start.
class QtMessagePresenter final : public MessagePresenter {
public:
    MessageButton present(const MessageRequest &request) override;
};

} // namespace tarvo
