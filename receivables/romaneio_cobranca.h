#pragma once

// The receipt of a collection route, shared by the single receipt (event) window and the batch
// receipt window: the spread of the difference between paid and due over the receipt rows, the
// checks before a batch is saved, taking a title into a batch, and the saves, each in one
// transaction: a single receipt with its route item, a batch with the occurrence of its items.
// Also the route items the composition adds and the occurrence register's codes.

#include "receivables/servicos_romaneio.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::receivables {

class TdmRomaCob;

// Spreads the difference between the payment lines and the receipt rows' document values over
// the "LIQ.TOT" rows, in cents, the remainder on the last of them, as interest (paid more) or
// discount (paid less); a partial row takes what it pays and has neither. Every row gets the
// latest payment date and is posted, so that its ValorPago follows the post rule.
void Calc_Vlr_Pago_Roma_Lote(TdmRomaCob &dm);

// The received total: the sum of Valor_Pago over the payment lines.
double TotalRecebido(TdmRomaCob &dm);

// Checks 1 and 2 on the payment line being typed: the message, or an empty text.
QString ConfereLinhaPagamento(double valor, const QVariant &codFpg, const QDate &dataPagto);
// Check 3: every line has its movement and payment date. The message, or an empty text.
QString ConferePagamentosLote(const QList<PagamentoRecebimento> &pagamentos);
// The partial rows' balances (the batch window's check). The message, or an empty text.
QString ValidaTiposLiquidacao(const QList<RecebimentoParcela> &recebimentos);

// Whether the route already holds the title instalment.
bool ItemNoRomaneioCobranca(db::Database &db, int company, int romId, const TituloRomaneio &t);
// Inserts the route item (kind "0"; the note upper case, only when typed), inside the caller's
// transaction when one is open.
void InsereItemRomaneioCobranca(db::Database &db, int company, int romId,
                                const TituloRomaneio &t, const QString &obs = QString());
// The composition's "Adicionar" in include mode: refuses a title already in the route ("Não é
// permitido duplicar o pedido", kind "I") and otherwise inserts it.
bool AdicionaItemRomaneioCobranca(db::Database &db, int company, int romId,
                                  const TituloRomaneio &t, const QString &obs);

// The composition's alter mode: the item's note (an empty text when none) and kind "0".
void AlteraItemRomaneioCobranca(db::Database &db, int company, int romId,
                                const TituloRomaneio &t, const QString &obs);
// The title as the composition shows it: its operation, customer, district, city and itinerary,
// or the consumer's name of the order when it has no customer.
struct TituloComposicao {
    bool encontrado = false;
    QString operacao;
    int codCli = 0;
    QString nomeFantasia;
    QString razaoSocial;
    QString bairro;
    QString cidade;
    QString itinerario;
    QString nomeConsumidor;
};
TituloComposicao ConsultaTituloComposicao(db::Database &db, int company, const TituloRomaneio &t);
// The note of the title in the route (number and series); empty when it is not there.
QString ConsultarObsItem(db::Database &db, int company, int romId, const TituloRomaneio &t);

// A single receipt (event) being saved.
struct EventoCobranca {
    int romId = 0;
    bool inclusao = false;          // the title is not yet an item of the route
    bool paginaRecebimento = false; // saved from the receipt page
    TituloRomaneio titulo;
    QVariant codOrm;     // the occurrence, null for none
    QString complemento; // upper case
    QString obs;         // the departure note of a new item
    double valorDocto = 0;
    int ultimaParcela = 0; // the title's highest instalment
};
enum class ResultadoEvento {
    Recusado,       // a message told why; nothing written
    Duplicado,      // include mode: the title is already in the route; nothing written
    Gravado,        // the item and the receipt (or its removal) written
    LoteInalterado, // a batch-received title: only its occurrence written
};
// Saves the event in one transaction: the route item (new, or its occurrence), then the
// receipt of the instalment from the module's rows: with payment lines the spread batch is
// written, without them the instalment's single receipt is removed; the receipt of a title
// received in a batch is left as it is. Empties the module's in-memory tables after a save.
// Throws tarvo::Error, with nothing written, on a failure.
ResultadoEvento GravaEventoCobranca(TdmRomaCob &dm, const EventoCobranca &e);

// The batch of the instalment's receipt in the route (0 when it has none) and the number of
// receipt rows of that batch.
struct LoteTitulo {
    int lote = 0;
    int linhas = 0;
};
LoteTitulo ConsultaLoteTitulo(db::Database &db, int company, int romId, const TituloRomaneio &t);

// The batch window takes a title of the route: a title received alone is refused ("Este Titulo
// está relacionado em lote único."), a title already in the batch or of another batch while
// the batch holds rows too ("Não é permitido inserir um título já inserido no recebimento!",
// kind "E"); the title of an existing batch brings the whole batch with its payments; otherwise
// a new "LIQ.TOT" row. Returns false on a refusal.
bool TomaTituloLote(TdmRomaCob &dm, int company, int romId, const TituloRomaneio &t,
                    bool razaoSocial = false);

// The route item of the title instalment as vw_ERP_Roma_Cobranca shows it.
struct TituloCobranca {
    bool encontrado = false;
    QString razaoSocial;
    QString nomeFantasia;
    QString tipo; // "Receber"
    double valor = 0;
    QString obs;
    QDate emissao;
    QVariant codOrm; // the item's occurrence and complement
    QString complemento;
};
TituloCobranca ConsultaTituloCobranca(db::Database &db, int company, int romId,
                                      const TituloRomaneio &t);
// Whether the receivable instalment is settled (DT_PAGTO set).
bool ParcelaLiquidada(db::Database &db, int company, const TituloRomaneio &t);
// The single receipt window's load of an instalment's receipt: its receipt row in the route and
// the payment lines of its batch. Returns false when it had none.
bool CarregaRecebimentoParcela(TdmRomaCob &dm, int company, int romId, const TituloRomaneio &t);
// The user's TIPO_EXIBICAO: 1 shows customers by legal name, anything else by trade name.
int TipoExibicaoUsuario(db::Database &db, int company, int user);

// Removes a title from the batch at once: its receipt row and its item's occurrence.
void ExcluiTituloLote(db::Database &db, int company, int romId, const RecebimentoParcela &r);

// Saves a batch in one transaction: its rows and payments under the batch number, rows of an
// earlier save of the batch no longer in it removed, and the occurrence and complement written
// into every item of the batch. Throws tarvo::Error with nothing written; the batch window adds
// "Erro ao Gravar o recebimento em Lote. Mensagem Original : ". Returns the batch.
int GravaRecebimentoLoteCobranca(TdmRomaCob &dm, int romId, const QVariant &codOrm,
                                 const QString &complemento);

// The code the next occurrence will get (shown while it is typed): the highest code of any
// company plus one, 1 for the first.
int MaxCodOcoRoma(db::Database &db);
// Posts the occurrence register's pending row (adoqryRomaCobOcorr): a blank description is
// refused ("Informe a Descrição", kind "I") and the row stays pending; a new row gets its code
// from the shared code counter. Returns false on a refusal.
bool GravaOcorrenciaRomaneio(TdmRomaCob &dm);

} // namespace tarvo::receivables
