#include "shell/ui/habilitacao_afv.h"

#include "framework/ui/window_opener.h"
#include "shell/ui/placeholders.h"

namespace tarvo::shell {

bool VerificaHabilitacaoAfv()
{
    const QString wizard = QStringLiteral("TfrmHabAFV");
    registerPlaceholderWindows({wizard});
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.centralizada = true;
    ui::windowOpener().open(wizard, modo);
    return false;
}

} // namespace tarvo::shell
