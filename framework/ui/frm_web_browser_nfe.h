#pragma once

// The tax authority's NF-e query page for an access key ("::Consulta NFe SEFAZ::"). There is no
// embedded browser: the configured https address ([NFE] URL_CONSULTA_NFE of KELM.INI) opens in
// the system browser, with the key on the clipboard for the page's key field. Without an
// address the clerk is told where to set one.

#include <QString>

namespace tarvo {

class TfrmWebBrowserNFe {
public:
    static QString Caption();
    // The address configured, trimmed; empty when none.
    static QString EnderecoConsulta();

    QString ChaveAcesso;

    // True when the page was handed to the browser.
    bool Show() const;
};

} // namespace tarvo
