/*
 * Opens the configured query address in the system browser, with the access key ready to paste.
 * Show gets the address from EnderecoConsulta on each call and either explains what to configure
 * or passes it on.
 */
#include "framework/ui/frm_web_browser_nfe.h"

#include "framework/core/app_home.h"
#include "framework/core/messages.h"
#include "framework/db/kelm_ini.h"
#include "framework/ui/frm_ajuda.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace tarvo {

QString TfrmWebBrowserNFe::Caption()
{
    return QStringLiteral("::Consulta NFe SEFAZ::");
}

QString TfrmWebBrowserNFe::EnderecoConsulta()
{
    const db::KelmIni ini = db::KelmIni::load(homePath(QStringLiteral("KELM.INI")));
    return ini.readString(QStringLiteral("NFE"), QStringLiteral("URL_CONSULTA_NFE"), QString())
        .trimmed();
}

bool TfrmWebBrowserNFe::Show() const
{
    const QString endereco = EnderecoConsulta();
    const QUrl url(endereco, QUrl::StrictMode);
    if (endereco.isEmpty() || !url.isValid() || url.scheme().toLower() != QLatin1String("https") ||
        url.host().isEmpty()) {
        MensagemSistema(QStringLiteral("O endereço de consulta da NF-e não está configurado: "
                                       "informe um endereço https em URL_CONSULTA_NFE da seção "
                                       "[NFE] do KELM.INI."),
                        QStringLiteral("I"));
        return false;
    }
    // Copied before the browser opens, so the key is there when the page appears; it replaces
    // whatever the clipboard held.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(ChaveAcesso);
    return AbreLinkExterno(url.toString());
}

} // namespace tarvo
