#pragma once

// The portfolio of an escritural remittance or capture as the centre loads it: the portfolio
// row of the company, bank and portfolio with its bank layout type and the issuing branch's CNPJ
// and name, and its additional entries. And the set-up of the program's own boleto engine from
// it, which the capture runs before reading a return.

#include "collection/engine/ry_boleto_tipos.h"
#include "collection/opcoes_carteira.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}
namespace tarvo::collection::engine {
class TRyBoleto;
}

namespace tarvo::receivables {

struct CarteiraEscritural {
    // From the first branch row (the branches of a remittance share one CNPJ).
    int codDiv = 0;
    QString cnpj;
    QString razaoSocial;
    // The bank layout type (CB_ACBR_TIPO_COBRANCA): its bank digit and its name.
    int digBanco = 0;
    QString tipoCobranca;
    QString tipoImpressao;
    QString codBan;
    QString codCedente;
    QString agencia;
    QString digitoAgencia;
    QString digitoConta;
    QString contaCorrente;
    QString tipoDocCob;
    QString layoutArqRem;
    QString pdrFormatNossoNumeroBol;
    qint64 nossoNumero = 0;
    QString codCar;
    double vlrMulta = 0;
    int seqRemessa = 0;
    QString textoInstCaixa;
    QString dirArqLogotipo;
    QString carteira;
    QString codigoTransmissao;
    QString caracTitulo;
    QString tipoCarteira;
    QString convenio;
    QString modalidade;
    QString aceite;
    int diasProtesto = 0;
    int diasBaixaDevol = 0;
    QString outDadConf1;
    QString outDadConf2;
    QString outDadConf3;
    QString paramBolNf;
    QString beneficiarioFidc;
    QString enderecoFidc;
    QString numeroFidc;
    QString bairroFidc;
    QString cidadeFidc;
    QString ufFidc;
    QString fidc;
    QString cnpjFidc;
    // The portfolio's CB_CONFIG_ADIC entries.
    collection::OpcoesCarteira opcoes;
};

// The portfolio for a remittance: bank and portfolio codes are the first three characters of the
// combo texts; when the portfolio has a collection branch (COD_FIL_COBRANCA above 0) the
// assignor comes from that branch instead of the checked ones. Nothing when the company has no
// such portfolio or none of the branches exists.
std::optional<CarteiraEscritural> CarregaCarteiraRemessa(db::Database &db, int empresa,
                                                         const QString &bancoTexto,
                                                         const QString &carteiraTexto,
                                                         const QList<int> &filiais);
// The same for exactly one branch, without the collection-branch rule (the return entries).
std::optional<CarteiraEscritural> CarregaCarteiraFilial(db::Database &db, int empresa,
                                                        const QString &bancoTexto,
                                                        const QString &carteiraTexto, int filial);

// The bank printed on the boleto: "AddNomeBancoBo=" and "AddBancoBo=" of the entries ("Nenhum
// Nome Definido", 0 and 0 without them).
struct ValoresImpressaoBanco {
    QString nome;
    int numero = 0;
    int digito = 0;
};
ValoresImpressaoBanco LeValoresImpressao(const collection::OpcoesCarteira &opcoes);

// The engine's layout of the portfolio's LAYOUT_ARQ_REM: "CNAB400", "FEBRABAN240" or "SIGCB240",
// "CNAB444"; nothing for any other ("CBR641" has no layout in the engine).
std::optional<collection::engine::TRyLayoutRemessa> LayoutRemessaRy(const QString &layout);

// Chooses the bank layout by the type's name, then sets the bank number and digit from COD_BAN
// (the layout object replaced by the type would discard them), the printed bank for the layouts
// that print another bank's (FIDC), and the assignor. `caminhoArquivo` (the return or remittance
// file) gives the engine's file name and folder. The engine is a fresh one or one whose earlier
// run left nothing to keep.
void ConfigurarRyBoleto(collection::engine::TRyBoleto &motor, const CarteiraEscritural &c,
                        const QString &ufEmpresa, const QString &caminhoArquivo);

// Sets the printed bank on the engine's current layout when that layout prints another bank's
// (FIDC on Bradesco); other layouts keep their own.
void AplicaValoresImpressao(collection::engine::TRyBoleto &motor, const ValoresImpressaoBanco &v);

// The company's state (TEMPRESA.UF).
QString UfEmpresa(db::Database &db, int empresa);

} // namespace tarvo::receivables
