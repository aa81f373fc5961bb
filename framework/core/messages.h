#pragma once

// Message and confirmation boxes. Rules libraries report to the user through these calls
// without depending on widgets: the program installs a presenter that draws Qt message
// boxes (framework/ui), tests install a scripted double (framework/testing).

#include <QList>
#include <QString>

#include <optional>

namespace tarvo {

enum class MessageIcon { None, Information, Warning, Error, Question };

// Values are the platform button codes that callers of TRyMessage compare with.
enum class MessageButton { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageRequest {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    QList<MessageButton> buttons;
    MessageButton defaultButton = MessageButton::Ok;
    bool ownedByApplication = true; // false: no owner, topmost and brought to the foreground
};

// An input box: one line of text, or a whole number.
struct InputRequest {
    QString caption;
    QString prompt;
    QString initialText;
    bool integer = false;
    // The entry is shown masked and its text never reaches a log.
    bool password = false;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the box modally and returns the button pressed.
    virtual MessageButton present(const MessageRequest &request) = 0;
    // Shows the input box modally: the text typed, or nothing when cancelled. Presenters that
    // draw no input boxes answer Cancel.
    virtual std::optional<QString> ask(const InputRequest &request);
};

// Installs the presenter used from now on (not owned); nullptr restores the fallback,
// which writes the box to the log and answers with its default button.
void installMessagePresenter(MessagePresenter *presenter);
MessagePresenter &messagePresenter();

// "I" information, "E" error; any other kind shows nothing at all.
void MensagemSistema(const QString &message, const QString &kind);

// Yes/No; default "N" makes No the default button. True only for Yes.
bool ConfirmacaoSistema(const QString &message, const QString &defaultAnswer = QString());

// Input box starting from `initialText`: the text typed (as typed), nothing on Cancel.
// A masked one-line entry (a password); nothing when cancelled.
std::optional<QString> PerguntaSenha(const QString &caption, const QString &prompt);
std::optional<QString> PerguntaTexto(const QString &caption, const QString &prompt,
                                     const QString &initialText = QString());
// Whole-number input box: the number typed, nothing on Cancel.
std::optional<int> PerguntaInteiro(const QString &caption, const QString &prompt, int initial);

// While alive, the MensagemSistema boxes of this thread are kept instead of shown, and shown
// in their order when it ends: a rule's transaction declares it before the transaction, so a
// clerk reading a refusal never keeps rows locked. Questions are not kept (the caller asks
// them before the transaction). Nested scopes hand their boxes to the outer one.
class MensagensAdiadas {
public:
    MensagensAdiadas();
    ~MensagensAdiadas();
    MensagensAdiadas(const MensagensAdiadas &) = delete;
    MensagensAdiadas &operator=(const MensagensAdiadas &) = delete;

    void guarda(const MessageRequest &request) { guardadas_.append(request); }
    // Shows what was kept so far (the scope goes on keeping).
    void mostra();

private:
    MensagensAdiadas *anterior_;
    QList<MessageRequest> guardadas_;
};

class TRyMessage {
public:
    TRyMessage() = delete;

    // kind: 0 warning, 1 error, 2 information, 3 question, other information.
    // buttons: 0 OK, 1 OK/Cancel, 2 Yes/No, 3 Yes/No/Cancel, other OK.
    // defaultButton: 2 Cancel, 4 No, anything else the first button.
    static int ShowMessageBox(const QString &message, int kind, int buttons, int defaultButton,
                              const QString &caption = QString());
    static void ShowError(const QString &message, const QString &caption = QString());
    static void ShowInformation(const QString &message, const QString &caption = QString());
    static bool Confirm(const QString &message, bool defaultYes = true,
                        const QString &caption = QString());

    // The request ShowMessageBox builds, for presenters and tests.
    static MessageRequest BuildRequest(const QString &message, int kind, int buttons,
                                       int defaultButton, const QString &caption);
};

} // namespace tarvo
