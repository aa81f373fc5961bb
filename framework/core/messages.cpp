#include "framework/core/messages.h"

#include <QLoggingCategory>

#include <atomic>
#include <utility>

namespace tarvo {

namespace {

Q_LOGGING_CATEGORY(lcMessages, "tarvo.messages")

class LogPresenter final : public MessagePresenter {
public:
    MessageButton present(const MessageRequest &request) override
    {
        qCWarning(lcMessages).noquote() << request.caption << ":" << request.text;
        return request.defaultButton;
    }
};

LogPresenter fallbackPresenter;
// Read by every thread that shows a message; installed while they may run.
std::atomic<MessagePresenter *> currentPresenter{nullptr};

const QString captionAviso = QStringLiteral("Aviso do Sistema");

thread_local MensagensAdiadas *adiamento = nullptr;

} // namespace

std::optional<QString> MessagePresenter::ask(const InputRequest &request)
{
    qCWarning(lcMessages).noquote() << request.caption << ":" << request.prompt << "(cancelado)";
    return std::nullopt;
}

void installMessagePresenter(MessagePresenter *presenter) { currentPresenter = presenter; }

MessagePresenter &messagePresenter()
{
    MessagePresenter *presenter = currentPresenter.load();
    return presenter ? *presenter : fallbackPresenter;
}

MensagensAdiadas::MensagensAdiadas() : anterior_(adiamento) { adiamento = this; }

MensagensAdiadas::~MensagensAdiadas()
{
    adiamento = anterior_;
    if (!anterior_) {
        mostra();
        return;
    }
    for (const MessageRequest &request : std::as_const(guardadas_))
        anterior_->guarda(request);
}

void MensagensAdiadas::mostra()
{
    const QList<MessageRequest> guardadas = std::exchange(guardadas_, {});
    for (const MessageRequest &request : guardadas)
        messagePresenter().present(request);
}

void MensagemSistema(const QString &message, const QString &kind)
{
    MessageIcon icon;
    if (kind == QLatin1String("I"))
        icon = MessageIcon::Information;
    else if (kind == QLatin1String("E"))
        icon = MessageIcon::Error;
    else
        return;
    MessageRequest request;
    request.caption = captionAviso;
    request.text = message;
    request.icon = icon;
    request.buttons = {MessageButton::Ok};
    request.defaultButton = MessageButton::Ok;
    if (adiamento)
        adiamento->guarda(request);
    else
        messagePresenter().present(request);
}

bool ConfirmacaoSistema(const QString &message, const QString &defaultAnswer)
{
    MessageRequest request;
    request.caption = QStringLiteral("Confirmação do Sistema");
    request.text = message;
    request.icon = MessageIcon::Question;
    request.buttons = {MessageButton::Yes, MessageButton::No};
    request.defaultButton =
        defaultAnswer == QLatin1String("N") ? MessageButton::No : MessageButton::Yes;
    return messagePresenter().present(request) == MessageButton::Yes;
}

std::optional<QString> PerguntaSenha(const QString &caption, const QString &prompt)
{
    InputRequest request;
    request.caption = caption;
    request.prompt = prompt;
    request.password = true;
    return messagePresenter().ask(request);
}

std::optional<QString> PerguntaTexto(const QString &caption, const QString &prompt,
                                     const QString &initialText)
{
    InputRequest request;
    request.caption = caption;
    request.prompt = prompt;
    request.initialText = initialText;
    return messagePresenter().ask(request);
}

std::optional<int> PerguntaInteiro(const QString &caption, const QString &prompt, int initial)
{
    InputRequest request;
    request.caption = caption;
    request.prompt = prompt;
    request.initialText = QString::number(initial);
    request.integer = true;
    const std::optional<QString> answer = messagePresenter().ask(request);
    if (!answer)
        return std::nullopt;
    bool ok = false;
    const int value = answer->trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

MessageRequest TRyMessage::BuildRequest(const QString &message, int kind, int buttons,
                                        int defaultButton, const QString &caption)
{
    MessageRequest request;
    request.caption = caption.trimmed().isEmpty() ? captionAviso : caption.trimmed();
    request.text = message;
    request.ownedByApplication = false;
    switch (kind) {
    case 0: request.icon = MessageIcon::Warning; break;
    case 1: request.icon = MessageIcon::Error; break;
    case 3: request.icon = MessageIcon::Question; break;
    default: request.icon = MessageIcon::Information; break;
    }
    switch (buttons) {
    case 1: request.buttons = {MessageButton::Ok, MessageButton::Cancel}; break;
    case 2: request.buttons = {MessageButton::Yes, MessageButton::No}; break;
    case 3:
        request.buttons = {MessageButton::Yes, MessageButton::No, MessageButton::Cancel};
        break;
    default: request.buttons = {MessageButton::Ok}; break;
    }
    request.defaultButton = request.buttons.first();
    if (defaultButton == 2 && request.buttons.contains(MessageButton::Cancel))
        request.defaultButton = MessageButton::Cancel;
    else if (defaultButton == 4 && request.buttons.contains(MessageButton::No))
        request.defaultButton = MessageButton::No;
    return request;
}

int TRyMessage::ShowMessageBox(const QString &message, int kind, int buttons, int defaultButton,
                               const QString &caption)
{
    return static_cast<int>(
        messagePresenter().present(BuildRequest(message, kind, buttons, defaultButton, caption)));
}

void TRyMessage::ShowError(const QString &message, const QString &caption)
{
    ShowMessageBox(message, 1, 0, 0, caption);
}

void TRyMessage::ShowInformation(const QString &message, const QString &caption)
{
    ShowMessageBox(message, 2, 0, 0, caption);
}

bool TRyMessage::Confirm(const QString &message, bool defaultYes, const QString &caption)
{
    return ShowMessageBox(message, 3, 2, defaultYes ? 3 : 4, caption)
           == static_cast<int>(MessageButton::Yes);
}

} // namespace tarvo
