#pragma once

// The sales-force enabling wizard ":: Habilitação Força de Vendas ::": welcome, download,
// registration and end. The handheld client is part of the program, so the download page has
// nothing to fetch and the registration page only asks the handheld service's status; nothing
// is downloaded or run.

#include "framework/ui/wizard.h"

#include <functional>

class QLabel;
class QProgressBar;

namespace tarvo::salesforce {

class TfrmHabAFV : public ui::Wizard {
    Q_OBJECT
public:
    // The download page is offered when the check failed on a missing or older library.
    explicit TfrmHabAFV(QWidget *parent = nullptr, bool downloadEnabled = true);
    static QString Caption(); // ":: Habilitação Força de Vendas ::"
    static QString TextoDownload(); // "Biblioteca AFV integrada ao sistema: …"

    // The handheld service's status answer (ConsultaStatusWebServicePda); installed by the
    // program, an exception's text is the answer's failure.
    static std::function<QString()> ConsultaStatus;

    int jwwpBemVindo = -1;
    int jwipDownConfigPctDll = -1;
    int jwipRegBiblioAFV = -1;
    int jwipFinaliza = -1;
    QLabel *lblMsgStatus = nullptr;
    QProgressBar *pgbDownConfig = nullptr;
    QPushButton *btnExecuta = nullptr;
    QLabel *lblMsgStatusReg = nullptr;
    QProgressBar *pgbRegBiblio = nullptr;
    QPushButton *btnExecReg = nullptr;
    QLabel *lblMsgFinal = nullptr;
    QPushButton *btnFechar = nullptr;

    void btnExecutaClick();
    void btnExecRegClick();

private:
    QWidget *paginaBemVindo();
    QWidget *paginaDownload();
    QWidget *paginaRegistro();
    QWidget *paginaFim();
    void statusRegistro(const QString &texto, int posicao);
    void falhaRegistro(const QString &falha);
};

} // namespace tarvo::salesforce
