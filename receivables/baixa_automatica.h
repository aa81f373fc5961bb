#pragma once

// The automatic settlement of a delivery load or a collection route that came back: what the
// window reads of the trip (header, titles, financial sheet, payments, integration lines), its
// checks (movement date, boletos, payment dates) and the settlement itself, which writes in one
// transaction the settlement writer's records, the trip's situation '3', the cash movements of
// the integration lines and their "BXA" codes. The trip is claimed by updating its situation from
// '2' to '3' in that transaction: a second workstation settling the same trip finds no row to
// change and is refused, whatever it read when it loaded the trip.

#include "receivables/baixa_receber.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

enum class Viagem { Carga, Cobranca };

// "0" delivery load, "1" collection route (ROMORIG).
QString OrigemViagem(Viagem v);

struct CabecalhoViagem {
    bool encontrado = false; // the trip exists and has receipt rows
    QString situacao;
    QDate data;
    QString veiculo, motorista, itinerario; // load
    QString vendedor;                       // route
    int qtdTitulos = 0;
    double valorTotal = 0; // unpaid instalments received on the trip
};

CabecalhoViagem ConsultaRomaLote(db::Database &db, int company, Viagem v, int romId);

// A title of the trip, with its receipt row and its boleto.
struct TituloViagem {
    int codFil = 0;
    int titulo = 0;
    int parcela = 0;
    QString tipo;
    QString serie;
    QDate dtVecto;
    double vrPar = 0;
    QDate dtPagto; // of the instalment: settled when valid
    int codCli = 0;
    QString nomeFantasia;
    int lote = 0;
    double juros = 0, desconto = 0, valorPago = 0;
    QDate dataPagto; // of the receipt row
    QString tipoLiq;
    QVariant vrSaldo;
    QDate dtVenctoTransp;
    QVariant parcTransp;
    int bolId = 0;
    QString bolFlag, ocoReg, seuNumero;
};

// The trip's titles ordered by receipt batch: the unpaid ones, or all with `todas`.
QList<TituloViagem> ConsultaRomaLoteTitulo(db::Database &db, int company, Viagem v, int romId,
                                           bool todas = false);
// The settled instalments of the trip's titles (the list "Títulos Baixados do Romaneio").
QList<TituloViagem> TitulosBaixadosViagem(db::Database &db, int company, Viagem v, int romId);

// The working-set rows of the titles (ValorPago as received, interest and discount as read).
QList<ParcelaBaixa> ParcelasDaViagem(const QList<TituloViagem> &titulos);

struct LinhaFichaFinanceira {
    int codFpg = 0;
    QString descricao;
    QDate dataPagto; // cheques only
    double total = 0;
    int qtd = 0;
};
QList<LinhaFichaFinanceira> ConsultaRomaLoteFichaFinanc(db::Database &db, int company, Viagem v,
                                                        int romId);
// Every payment of the trip's batches, in batch order.
QList<PagamentoBaixa> PagamentosViagem(db::Database &db, int company, Viagem v, int romId);

enum class ModoIntegracao { TipoDocto = 0, FormaPagamento = 1, TipoFpgData = 2 };

struct LinhaIntegracao {
    QString tipo; // the label
    double valor = 0;
    int qtd = 0;
    int codPort = 0;  // chosen by the user
    QString codConta; // chosen by the user
    int codFpg = 0;
    QString tipoDocto; // mode 0 the type; mode 2 "NF", "PD", "CH" or "OUTROS" (loads)
    QDate dataPagto;   // mode 2
};
QList<LinhaIntegracao> LinhasIntegracao(db::Database &db, int company, Viagem v, int romId,
                                        ModoIntegracao modo);

// The first load title with a boleto, as the refusal names it; empty when none.
QString MensagemBoletoCarga(const QList<TituloViagem> &titulos);
// Route titles whose receipt has payments but no payment date: "title-type" joined by ", ".
QString TitulosSemDataPagto(db::Database &db, int company, int romId,
                            const QList<TituloViagem> &titulos);
// Whether a title that had a boleto at loading still carries one.
bool ExistemBoletosVinculados(db::Database &db, int company, const QList<TituloViagem> &titulos);

// The movement-date rule: a date before the server's today is refused while the receivables
// parameter or the user's LIBERA_DTMOV_BXAUT is 'N'. A null date passes here.
bool DataMovtoPermitida(db::Database &db, int company, int user, const QDate &data);

// The right of the automatic settlement ("Contas a Receber", its menu row).
bool TemDireitoBaixaAutomatica(db::Database &db, int company, int user);
inline constexpr int kMenuBaixaAutomatica = 1;
inline constexpr int kItemBaixaAutomatica = 8;
// The title settlement by hand and its cancellation right, in the same menu.
inline constexpr int kItemBaixaManual = 1;
inline constexpr int kItemCancelaBaixa = 7;

struct BaixaViagemPedido {
    Viagem viagem = Viagem::Carga;
    int romId = 0;
    QDate dataMovto;
    ModoIntegracao modo = ModoIntegracao::TipoDocto;
    QList<LinhaIntegracao> linhas;
    QList<ParcelaBaixa> parcelas;
};

// Settles the trip (see the top of this file). Raises tarvo::Error with the message to show:
// the writer's, "Romaneio já baixado pelo processo automático" when another workstation settled
// it first, or the cash movement's failure; nothing stays written then.
void BaixaViagem(db::Database &db, const UsuarioBaixa &usuario, const BaixaViagemPedido &p);

// Cancels the route's boletos received in cash, in title order; stops at the first that is
// settled, registered at the bank or fails, raising its message ("Boleto nº…"). Each boleto
// cancelled before the stop stays cancelled (the user asked for each).
void CancelaBoletosRecebidos(db::Database &db, int company, const QString &apelido,
                             const QString &motivo, const QList<TituloViagem> &titulos);

} // namespace tarvo::receivables
