#pragma once

// The second copy of an issued boleto: reprinted on screen, or written as its e-mail file by the
// reprint (reimp_boleto.h) and mailed to the customer through TRyEmail::SendEmail. Nothing is
// written to the database; the mail passwords are opened only for the send.

#include "framework/core/ry_email.h"

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

class Tdm_crp;

// The sender's mail settings: the user's (TUSUARIOS EMAIL_*), or, when host, address or password
// is empty, all five of NFE_PARAMETROS for the title's branch (below 1: the NF-e default branch,
// NFE_STATUS.COD_DIV_PADRAO). The password as stored.
struct ConfiguracaoEmailSegundaVia {
    QString host, endereco, senhaGuardada, criptografia;
    int porta = 0;
    bool daNFe = false; // read from NFE_PARAMETROS
    bool completa() const
    {
        return !host.trimmed().isEmpty() && !endereco.trimmed().isEmpty() &&
               !senhaGuardada.trimmed().isEmpty();
    }
};
ConfiguracaoEmailSegundaVia LeConfiguracaoEmailSegundaVia(db::Database &db, int empresa,
                                                          int usuario, int filial);

// "Caro Cliente, segue em anexo boleto em formato .HTML," ("COBREBEM") or ".PDF,", then
// "Obrigado.".
QString MensagemSegundaVia(const QString &tipoImpressao);

struct PedidoSegundaVia {
    int empresa = 0, usuario = 0;
    int filial = 0; // the title's branch
    bool email = false;
    QString destinatarios, assunto, mensagem;
    QString nomeCliente; // as the titles window shows it
    EmailOptions opcoes;
};

struct ResultadoSegundaVia {
    bool enviado = false;
    QString status; // the status bar's first panel
    QString arquivo;
};

// "Gerar 2ª Via" for the boleto of the reprint dataset `boleto` (prc_ReImpBolBolID, opened):
// on screen, or the file and the mail with every message of the send.
ResultadoSegundaVia GeraSegundaVia(collection::TdmCobranca &dm, Tdm_crp &crp, db::Dataset &filiais,
                                   db::Dataset &boleto, const PedidoSegundaVia &pedido);

// What the escritural collection details show of an instalment's boleto: its bank and wallet,
// the registration, return and liquidation data (dates as "dd/MM/yyyy").
struct DetalhesCobrancaEscritural {
    QString banco, carteira;
    QString dtCmpCar, ocoReg, motivoOcoReg, dtOcoReg, dtGerArqRem;
    QString ocoRet, motivoOcoRet, dtOcoRet;
    QString dtCredito, banCob, agenciaCob;
};
DetalhesCobrancaEscritural LeDetalhesCobrancaEscritural(db::Database &db, int empresa, int codDiv,
                                                        int titulo, const QString &tipo,
                                                        const QString &serie, int parcela);

} // namespace tarvo::receivables
