// The portfolio wizard's homologation pages: test boletos, remittance, e-mail and return, made
// for the portfolio saved on the FIDC page and led from one to the next.

#include "collection/ui/frm_assistente_config_carteira_cobranca.h"

#include "collection/ui/assistente_carteira_homologacao.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

void TfrmAssistenteConfigCarteiraCobranca::ligaHomologacao()
{
    using D = Direction;
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->hide();
    // one status line, shown under whichever homologation page is current
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        const bool homologacao = id >= pagBoletosHomologacao && id <= pagRetorno;
        if (homologacao)
            step(id)->layout()->addWidget(lblStatus);
        lblStatus->setVisible(homologacao);
    });
    for (int id : {pagBoletosHomologacao, pagRemessa, pagEmail, pagRetorno})
        setEnterHook(id, [this, id](D) {
            montaHomologacao();
            if (id == pagBoletosHomologacao)
                paginaBoletos->entra();
            else if (id == pagRemessa)
                paginaRemessa->entra(dadosHomologacao());
            else if (id == pagEmail)
                paginaEmail->entra(dadosHomologacao());
            else
                paginaRetorno->entra(dadosHomologacao());
        });
    setLeaveHook(pagBoletosHomologacao, [this](D d) {
        if (d == D::Next)
            return !paginaBoletos || paginaBoletos->podeAvancar();
        // Back to the configuration pages: the saved portfolio can be changed and saved again.
        if (d == D::Back) {
            if (estado_ == Estado::Gravado)
                estado_ = Estado::Edicao;
            if (paginaBoletos)
                paginaBoletos->sai();
        }
        return true;
    });
}

// The pages of the portfolio saved last; a portfolio saved under another key gets new ones.
void TfrmAssistenteConfigCarteiraCobranca::montaHomologacao()
{
    const ChaveCarteira chave = original_ ? *original_ : carteira_.chave();
    const CarteiraTeste carteira{chave.empresa, chave.banco, chave.carteira};
    if (paginaBoletos) {
        const CarteiraTeste &atual = paginaBoletos->boletos().Carteira();
        if (atual.empresa == carteira.empresa && atual.banco == carteira.banco &&
            atual.carteira == carteira.carteira)
            return;
        for (QWidget *p : std::initializer_list<QWidget *>{paginaBoletos, paginaRemessa,
                                                            paginaEmail, paginaRetorno})
            delete p;
    }
    const auto poe = [this](int id, QWidget *pagina) {
        step(id)->layout()->addWidget(pagina);
        pagina->show(); // made after the wizard was shown
        if (lblStatus->parentWidget() == step(id))
            step(id)->layout()->addWidget(lblStatus); // stays under the page
        return pagina;
    };
    paginaBoletos = new PaginaBoletosHomologacao(db_, carteira);
    paginaRemessa = new PaginaRemessaHomologacao(db_, carteira);
    paginaEmail = new PaginaEmailHomologacao(db_, carteira);
    paginaRetorno = new PaginaRetornoHomologacao(db_, carteira);
    poe(pagBoletosHomologacao, paginaBoletos);
    poe(pagRemessa, paginaRemessa);
    poe(pagEmail, paginaEmail);
    poe(pagRetorno, paginaRetorno);
    connect(paginaBoletos, &PaginaBoletosHomologacao::mensagemStatus, lblStatus, &QLabel::setText);
    connect(paginaEmail, &PaginaEmailHomologacao::mensagemStatus, lblStatus, &QLabel::setText);
    // the collection centre closed: on to the next page, once the entering is over
    connect(
        paginaRemessa, &PaginaJanelasHomologacao::concluida, this,
        [this] {
            if (currentId() == pagRemessa)
                goTo(pagEmail, false);
        },
        Qt::QueuedConnection);
    connect(
        paginaRetorno, &PaginaJanelasHomologacao::concluida, this,
        [this] {
            if (currentId() == pagRetorno)
                goTo(pagFim, false);
        },
        Qt::QueuedConnection);
}

DadosHomologacao TfrmAssistenteConfigCarteiraCobranca::dadosHomologacao() const
{
    DadosHomologacao d = paginaBoletos->dados();
    d.nomeBanco = dblkcbbBanco->currentText();
    return d;
}

} // namespace tarvo::receivables
