#pragma once

// The settlement capture of collection without registration: the program reads the CNAB 400
// return of five banks itself (237, 341, 353, 001 and 399 with portfolio "CNR"), checks each
// detail against the company's boleto, writes the return data into it and settles the boleto's
// instalments through SP_ERP_BAIXARTITULOCR with what the file says was paid: a payment above
// the instalments, interest and discount books the excess as interest, and one below the
// instalments follows the underpayment rule of the other captures (refused without the
// customer's commercial contract or one of the portfolio's settlement codes) or settles in part,
// the balance carried to a new instalment; the memo names the excess and the balance.
//
// The file is read whole and strictly first: a header that is not this bank's return (or, for
// bank 341, of another assignor; for bank 237, of another company code), a file without trailer
// (for bank 237, one whose count and sum of settlements are not the file's), records out of their sequence, a
// record of another length, a non-digit in a number or a date that is none stops the capture
// with its line before anything is posted and the file keeps its name; an assignor that is not
// the portfolio's ends it the same way. Then each boleto is posted under a savepoint of its own
// (its update and all its settlements): a boleto whose settlement fails is left untouched and
// the others, before and after it, are settled. The file takes its new name after the last
// boleto. A boleto already settled is refused, so a file captured twice posts nothing the
// second time.

#include "collection/motor_boleto.h"
#include "framework/report/page_model.h"
#include "receivables/baixa_receber.h"
#include "collection/captura_retorno.h"
#include "receivables/retorno_caixa.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// Throws the rights message when the user may not capture.
void ExigeDireitoCapturaLiquidacoes(db::Database &db, int empresa, int usuario);

struct ArquivoLiquidacao {
    // The detail records as the engines' titles: the boleto in nossoNumero, money in reais,
    // the record's line, assignor, collecting bank and branch and the liquidation fields.
    QList<collection::TituloRetornoMotor> titulos;
    // "ERRO : Código do Cedente diferente do permitido, captura finalizada" (or the bank 353
    // account line) when a record's assignor is not the portfolio's; nothing is posted then.
    QString erroCedente;
};

// Reads the whole file for bank `banco` and portfolio `carteira` (its code), comparing the
// assignor with `codCedente` (bank 353: `contaCorrente`). Throws tarvo::Error naming the line
// of a record that cannot be read and of what makes the file not whole: no header of this bank
// first, no trailer last, a record whose sequence number (395-400) is not its line.
ArquivoLiquidacao LeArquivoLiquidacao(const QByteArray &conteudo, const QString &banco,
                                      const QString &carteira, const QString &codCedente,
                                      const QString &contaCorrente);

struct PedidoCapturaLiquidacao {
    UsuarioBaixa usuario; // company and APELIDO
    int codUsuario = 0;   // for the rights
    QString banco;        // the bank edit
    QString carteira;     // the portfolio item ("109-SIMPLES")
    QString arquivo;      // the file name inside the portfolio's DIRRETORNO
    QString formaPagto;   // the payment form item ("001-DINHEIRO")
};

struct ResultadoCapturaLiquidacao {
    QStringList linhas; // the result memo
    int boletos = 0;
    double pago = 0, juros = 0, desconto = 0; // instalment values settled (a partial one: what it took)
    QList<TituloBaixadoCR> titulos; // cds_TitulosBaixadosCR, for the report
    QString arquivoRenomeado;       // the captured file's new path, empty when not renamed
};

// Runs the capture. Throws the rights message, "Arquivo não encontrado para captura !", a read
// fault with its line before anything is posted, or the failure of a boleto's or the new
// name's commit.
// A portfolio that does not exist gives an empty result.
ResultadoCapturaLiquidacao CapturaLiquidacoes(db::Database &db, const PedidoCapturaLiquidacao &p);

struct ContextoCapturaRetorno;

// The one capture's settlement of a title of this road (BaixaRetorno::Parcelas): the boleto's
// checks, the file's return data written into it and its instalments settled with what the
// file paid. False, with its "ERRO : " line, when what it wrote is to be taken back.
bool BaixaParcelasRetorno(db::Database &db, const ContextoCapturaRetorno &contexto,
                          const collection::TituloRetornoMotor &titulo, ResultadoCaptura &r);

// The conference report (TfrmRelCapLiqBol) of a capture, landscape.
report::Document ImprimeConferenciaLiquidacoes(const ResultadoCapturaLiquidacao &r,
                                               const QDateTime &emissao);

} // namespace tarvo::receivables
