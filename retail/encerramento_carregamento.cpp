/*
 * Closes a van load after its trip: the goods counted on return go back to the distribution centre
 * by documents, and what stays in the vehicle opens the next load. EncerrarCarregamento runs three
 * transactions in a fixed order, moving the load from "T" to "R" (orders and stock entry), to "P"
 * (return invoice) and to "F" (next load and closing stamp). Each one claims the load again and
 * skips documents already recorded, so a failed closing can be run again from the last commit. The
 * remaining functions keep the count of type 'R' rows that feeds those documents; they change it
 * only while the load is "T", and compare it with the loaded 'E' rows and the quantities sold.
 */
#include "retail/encerramento_carregamento.h"

#include "framework/app/job_runner.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "retail/efetivacao_carregamento.h"
#include "retail/reserva_carregamento.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <functional>

#include <cmath>
#include <exception>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// The company's closing parameters plus the van branch and its carrier. It is read again at each
// claim, so every transaction works with the values current at that moment.
struct DadosEncerramento {
    int filialCD = 0;
    int filialPE = 0;
    int cliente = 0;
    int fornecedor = 0;
    int tipoMovto = 0;
    int tratamentoFiscal = 0;
    QString cfop;
    int transportadora = 0;
};

// A failure already worded for the clerk, with the progress lines to mark. It does not derive from
// std::exception, so handlers of that type let it pass and it needs catch clauses of its own.
struct FalhaPasso {
    QList<int> passos;
    QString texto;
};

// Leaves the running step by exception; a transaction open at that point is destroyed uncommitted
// while the stack unwinds.
[[noreturn]] void falha(int passo, const QString &texto)
{
    throw FalhaPasso{{passo}, texto};
}

QString comOriginal(const QString &texto, const std::exception &e)
{
    return texto + u"\rMsg.Original: "_s + db::originalMessage(e);
}

// Runs a step and gives a database failure the step's own text and progress lines. A step may
// contain calls that already fail with their own FalhaPasso: that one goes through unchanged, so
// the innermost text wins.
template <class Step> auto passoProprio(QList<int> passos, const QString &texto, Step &&step)
{
    try {
        return step();
    } catch (const FalhaPasso &) {
        throw;
    } catch (const std::exception &e) {
        // A transient conflict must reach db::runWithRetries as it was thrown. Turned into a
        // FalhaPasso it would end the closing instead of starting the transaction again.
        if (db::isTransientConflict(e))
            throw;
        throw FalhaPasso{std::move(passos), comOriginal(texto, e)};
    }
}

// Quantities are kept to three decimals, so half of the last one is the tolerance: 10.0004 equals
// 10, while 10.001 does not.
bool igual(double a, double b) { return std::abs(a - b) < 0.0005; }

DadosEncerramento leDados(db::Database &db, int empresa, int filialPE)
{
    DadosEncerramento d;
    d.filialPE = filialPE;
    QSqlQuery p = db.exec(u"SELECT COD_DIV_CD, CLIENTE_RET, FORNECEDOR_RET, TIPO_MOVTO_RET, "
                          "TRAT_FISCAL_NFE_RET, CFOP_ENTRADA_RET FROM PE_PARAMETROS "
                          "WHERE COD_EMP = ?"_s,
                          {empresa});
    if (!p.next())
        falha(0, u"Parâmetros da Pronta Entrega não cadastrados para a empresa!"_s);
    d.filialCD = p.value(0).toInt();
    d.cliente = p.value(1).toInt();
    d.fornecedor = p.value(2).toInt();
    d.tipoMovto = p.value(3).toInt();
    d.tratamentoFiscal = p.value(4).toInt();
    d.cfop = p.value(5).toString().trimmed();
    // A NULL column reads as 0 or as empty text, so this one test covers both unset and zero
    // codes. The carrier, read afterwards, is not required and may stay 0.
    if (d.filialCD < 1 || d.cliente < 1 || d.fornecedor < 1 || d.tipoMovto < 1 ||
        d.tratamentoFiscal < 1 || d.cfop.isEmpty())
        falha(0, u"Parâmetros da Pronta Entrega incompletos! Verifique os parâmetros de "
                 "encerramento."_s);
    d.transportadora = db.scalar(u"SELECT COD_TRANSP FROM PE_VEICULOS_EMBARQUE WHERE COD_EMP = ? "
                                 "AND COD_DIV = ?"_s,
                                 {empresa, filialPE})
                           .toInt();
    return d;
}

// The closing's counted rows as the order and the entry take them: the whole count.
QList<ProdutoCarregamento> produtosConferidos(db::Database &db, int idCarregto)
{
    QList<ProdutoCarregamento> out;
    for (const ProdutoRetorno &r : PRC_ERP_PE_CONS_PRODUTOS_NFE_RETORNO(db, idCarregto)) {
        ProdutoCarregamento p;
        p.COD_PROD = r.COD_PROD;
        p.UNID = r.UNID;
        // QTD_CONF covers both the goods put in stock and those left in the vehicle: with 10
        // counted, 6 of them in the vehicle, the documents carry 10. The 6 leave again through the
        // next load.
        p.QTD = r.QTD_CONF;
        p.VR_VENDA = r.VR_VENDA;
        p.VR_COMPRA = r.VR_COMPRA;
        out << p;
    }
    return out;
}

// One run of the closing. It keeps references to the database, the request and the job control, so
// all three must outlive it; the result builds up in r_ as the transactions commit.
class Encerramento {
public:
    Encerramento(db::Database &db, const EncerramentoCarregamento &e, jobs::JobControl &c)
        : db_(db), e_(e), c_(c)
    {
    }
    ResultadoEncerramento executa();

private:
    void log(const QString &linha) { c_.addLogLine(linha); }
    void ok(const QString &linha)
    {
        log(linha);
        log(QString());
    }
    // Starts a progress line. The cancel is asked first, so a cancelled run stops before the
    // step's work and its log line. The number is an index into PassosEncerramentoCarregamento and
    // must match the control's position.
    void inicia(int passo)
    {
        c_.checkCancel();
        const QStringList passos = PassosEncerramentoCarregamento();
        c_.setStatus(passos.value(passo));
        log(passos.value(passo) + u"..."_s);
    }
    // Must be called with no transaction open, or the load's locks would be held for the whole
    // pause.
    void pausa(int segundos)
    {
        if (e_.pausa)
            e_.pausa(segundos);
    }
    QString reserva(int passo, const QStringList &aceitos);
    DocumentosCarregamento leDocumentos(int passo);
    void cabecalho();
    void pedidoEEntrada();
    void pedido(DocumentosCarregamento &d, const QList<ProdutoCarregamento> &produtos);
    void entrada(DocumentosCarregamento &d, const QList<ProdutoCarregamento> &produtos);
    void notaFiscal();
    void novoCarregamento();

    db::Database &db_;
    const EncerramentoCarregamento &e_;
    jobs::JobControl &c_;
    // Filled by reserva; the steps may use it only after the claim of their own transaction.
    DadosEncerramento dados_;
    // The server's date, taken once per run, so that the orders, the entry and the invoice agree
    // even if the run passes midnight.
    QDate data_;
    ResultadoEncerramento r_;
    // Counts the attempts of the first transaction only, to log that it starts again.
    int tentativa_ = 0;
};

// Claims the load for the transaction the caller has open and loads dados_ for the branch found.
// It returns the status the load had, which the caller uses to decide whether to move it forward;
// a status outside aceitos ends the step with the refusal's text.
QString Encerramento::reserva(int passo, const QStringList &aceitos)
{
    const CarregamentoReservado reservado =
        ReservaCarregamento(db_, e_.empresa, e_.idCarregto, aceitos);
    if (!reservado)
        falha(passo, reservado.recusa);
    dados_ = leDados(db_, e_.empresa, reservado.filial);
    return reservado.status;
}

// Writes the load's number, branch and date at the top of the log. Nothing depends on it: if the
// load is not found the line has blanks, and the refusal comes from the claim.
void Encerramento::cabecalho()
{
    QSqlQuery q = db_.exec(u"SELECT C.DATA, C.COD_DIV_PE, D.RAZAO_SOCIAL FROM PE_CARREGAMENTO C "
                           "LEFT JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV = "
                           "C.COD_DIV_PE WHERE C.ID_CARREGTO = ? AND C.COD_EMP = ?"_s,
                           {e_.idCarregto, e_.empresa});
    QString filial;
    QString dia;
    if (q.next()) {
        // The zeros are a fixed prefix, not padding to a width: branch 3 is logged as "003" and
        // branch 12 as "0012".
        filial = u"00"_s + q.value(1).toString() + u" - "_s + q.value(2).toString().trimmed();
        dia = q.value(0).toDateTime().date().toString(u"dd/MM/yyyy"_s);
    }
    log(u"Carregamento nº %1, filial %2, data %3"_s.arg(e_.idCarregto).arg(filial, dia));
}

// Reads the documents earlier runs have committed for this load. A code of 0, from a missing row
// or a NULL column, means not generated yet, and the steps decide by it whether to create or skip.
DocumentosCarregamento Encerramento::leDocumentos(int passo)
{
    return passoProprio(
        {passo}, u"ERRO ao pesquisar tabela de documentos do encerramento!"_s, [&] {
            DocumentosCarregamento d;
            QSqlQuery q = db_.exec(u"SELECT COD_PED, COD_DIV_PED, COD_LANC_MOVIM, "
                                   "COD_DIV_LANC_MOVIM, COD_PED_NF FROM PE_CARREGTO_DOCTOS "
                                   "WHERE COD_EMP = ? AND ID_CARREGTO = ? AND TIPO_ER = 'R'"_s,
                                   {e_.empresa, e_.idCarregto});
            if (q.next()) {
                d.COD_PED = q.value(0).toInt();
                d.COD_DIV_PED = q.value(1).toInt();
                d.COD_LANC_MOVIM = q.value(2).toInt();
                d.COD_DIV_LANC_MOVIM = q.value(3).toInt();
                d.COD_PED_NF = q.value(4).toInt();
            }
            return d;
        });
}

// Creates the van branch's sales order and, from the same count, the order the return invoice will
// be made from. Both codes are put in d, which pedidoEEntrada saves.
void Encerramento::pedido(DocumentosCarregamento &d, const QList<ProdutoCarregamento> &produtos)
{
    inicia(1);
    // A rerun finds the code saved by the earlier commit. Creating the order again would move the
    // same goods twice.
    if (d.COD_PED != 0) {
        ok(u"Pedido de venda já gerado anteriormente: %1"_s.arg(d.COD_PED));
    } else if (produtos.isEmpty()) {
        ok(u"OK! Não há produtos para criação do pedido de venda!"_s);
    } else {
        // Both orders share this header: the van branch sells to the return customer on the run's
        // date.
        const PedidoProntaEntrega p{.empresa = e_.empresa,
                                    .filial = dados_.filialPE,
                                    .cliente = dados_.cliente,
                                    .tipoMovto = dados_.tipoMovto,
                                    .data = data_,
                                    .tipo = QString::fromLatin1(kTipoEncerramento),
                                    .usuario = e_.usuario};
        QString erro;
        if (!GeraPedidoVendaProntaEntrega(db_, p, produtos, d, erro))
            falha(1, erro);
        ok(u"OK! Pedido de venda gerado: %1"_s.arg(d.COD_PED));
        // The return order takes the ProdutoRetorno rows themselves, so they are read again here;
        // the load is claimed and its count can no longer change under this transaction.
        const QList<ProdutoRetorno> retorno = passoProprio(
            {1}, u"ERRO ao pesquisar produtos para geração de NF-e de retorno!"_s,
            [&] { return PRC_ERP_PE_CONS_PRODUTOS_NFE_RETORNO(db_, e_.idCarregto); });
        if (!GeraPedidoNFeRetornoProntaEntrega(db_, p, retorno, d, erro))
            falha(1, erro);
        ok(u"OK! Pedido de venda (NF-e Retorno) gerado: %1"_s.arg(d.COD_PED_NF));
    }
    c_.advance();
}

void Encerramento::entrada(DocumentosCarregamento &d, const QList<ProdutoCarregamento> &produtos)
{
    inicia(2);
    if (d.COD_LANC_MOVIM != 0) {
        ok(u"Lançamento de entrada já gerado anteriormente: %1"_s.arg(d.COD_LANC_MOVIM));
    } else if (produtos.isEmpty()) {
        ok(u"OK! Não há produtos para criação do lançamento de entrada!"_s);
    } else {
        QString erro;
        if (!GeraLancamentoEntradaProntaEntrega(db_,
                                                {.empresa = e_.empresa,
                                                 .filial = dados_.filialCD,
                                                 .fornecedor = dados_.fornecedor,
                                                 .documento = e_.idCarregto,
                                                 .data = data_,
                                                 .cfop = dados_.cfop,
                                                 .tipo = QString::fromLatin1(kTipoEncerramento),
                                                 .usuario = e_.usuario},
                                                produtos, d, erro))
            falha(2, erro);
        ok(u"OK! Lançamento de entrada gerado: %1"_s.arg(d.COD_LANC_MOVIM));
    }
}

// Steps 0 to 2: the claim, the order and return order, the entry, status "R".
void Encerramento::pedidoEEntrada()
{
    db::runWithRetries(db_, [&] {
        // The whole block runs again after a conflict, so everything it sets must be set from the
        // start on each attempt.
        if (++tentativa_ > 1)
            log(u"Outro usuário alterava os mesmos registros: o encerramento recomeça."_s);
        c_.setMaximum(6);
        c_.advance(-c_.position());
        db::Transaction tx(db_);
        c_.setStatus(PassosEncerramentoCarregamento().value(0));
        log(u"Iniciando..."_s);
        // "R" and "P" are accepted besides "T" so that an interrupted closing can be resumed; the
        // saved codes then make the steps below skip their work.
        const QString status = reserva(0, {u"T"_s, u"R"_s, u"P"_s});
        DocumentosCarregamento d = leDocumentos(0);
        ok(u"OK!"_s);
        c_.advance();
        const QList<ProdutoCarregamento> produtos =
            passoProprio({1}, u"ERRO ao pesquisar produtos conferidos do encerramento!"_s, [&] {
                return produtosConferidos(db_, e_.idCarregto);
            });
        // Both branches' stock rows of every product, in code order, before any movement.
        QList<int> codigos;
        for (const ProdutoCarregamento &p : produtos)
            codigos << p.COD_PROD;
        // Closings that share products take these locks in the same order and so wait for one
        // another instead of deadlocking. Locking inside pedido and entrada, product by product,
        // would lose that order.
        stock::lockStockRows(db_, e_.empresa, codigos);
        pedido(d, produtos);
        entrada(d, produtos);
        passoProprio({1, 2}, u"ERRO ao atualizar dados do pedido e lançamento de entrada no "
                             "carregamento!"_s,
                     [&] {
                         // Only a load in transit moves to "R". A resumed one may already be in
                         // "P", and must not go back.
                         if (status == u"T"_s)
                             db_.exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'R' WHERE "
                                      "ID_CARREGTO = ? AND COD_EMP = ?"_s,
                                      {e_.idCarregto, e_.empresa});
                         // With nothing counted there is no order and no row to save, yet the load
                         // still goes to "R". The invoice step then reads zeros and reports that
                         // there are no products.
                         if (d.COD_PED < 1)
                             return;
                         // Removing the old row before the insert keeps a single 'R' row per load.
                         // On a rerun the codes read by leDocumentos are written back unchanged.
                         db_.exec(u"DELETE FROM PE_CARREGTO_DOCTOS WHERE COD_EMP = ? AND "
                                  "ID_CARREGTO = ? AND TIPO_ER = 'R'"_s,
                                  {e_.empresa, e_.idCarregto});
                         db_.exec(u"INSERT INTO PE_CARREGTO_DOCTOS (COD_EMP, ID_CARREGTO, "
                                  "TIPO_ER, COD_PED, COD_DIV_PED, COD_LANC_MOVIM, "
                                  "COD_DIV_LANC_MOVIM, COD_PED_NF) VALUES (?, ?, 'R', ?, ?, ?, "
                                  "?, ?)"_s,
                                  {e_.empresa, e_.idCarregto, d.COD_PED, d.COD_DIV_PED,
                                   d.COD_LANC_MOVIM, d.COD_DIV_LANC_MOVIM, d.COD_PED_NF});
                     });
        passoProprio({1, 2, 3},
                     u"ERRO ao realizar commit da transação no banco de dados (efetivar "
                     "operação-PEDIDO E LANÇAMENTO DE ENTRADA)!"_s,
                     [&] { tx.commit(); });
        // Copied only after the commit: an attempt that was rolled back must not leave the codes
        // of documents that do not exist.
        r_.codPed = d.COD_PED;
        r_.codPedNF = d.COD_PED_NF;
        r_.codLancMovim = d.COD_LANC_MOVIM;
    });
    c_.advance();
}

// Step 3: the return invoice, its link and status "P", together.
void Encerramento::notaFiscal()
{
    db::runWithRetries(db_, [&] {
        // The invoice routine's own boxes (a failed address row) wait until it has ended.
        MensagensAdiadas adiadas;
        // Declared after adiadas and therefore destroyed before it: the transaction has already
        // ended when the held messages are released.
        db::Transaction tx(db_);
        inicia(3);
        // "T" is not accepted here, because the invoice needs the return order committed by the
        // first transaction.
        const QString status = reserva(3, {u"R"_s, u"P"_s});
        const DocumentosCarregamento d = leDocumentos(3);
        // The invoice link is the proof that this step was done; MAX gives NULL, read as 0, when
        // the load has none.
        const int existente =
            passoProprio({3}, u"ERRO ao pesquisar tabela para NFe do carregamento!"_s, [&] {
                return db_
                    .scalar(u"SELECT MAX(COD_LANC) FROM PE_CARREGTO_NFE WHERE COD_EMP = ? AND "
                            "ID_CARREGTO = ? AND TIPO_ER = 'R'"_s,
                            {e_.empresa, e_.idCarregto})
                    .toInt();
            });
        // The outcome is kept and logged after the commit, so an attempt that is rolled back does
        // not report an invoice.
        QString linha;
        int lanc = existente;
        if (existente != 0) {
            linha = u"Lançamento para nota fiscal já gerado anteriormente: %1"_s.arg(existente);
        } else if (d.COD_PED_NF < 1) {
            // The return order is created only when something was counted, so 0 here means there
            // is nothing to invoice. The load still goes on to "P".
            linha = u"OK! Não há produtos para criação do lançamento para nota fiscal!"_s;
        } else {
            QString erro;
            // The invoice is issued under the distribution centre although the order belongs to
            // the van branch, hence the two branch fields.
            if (!GeraNFeProntaEntrega(db_,
                                      {.empresa = e_.empresa,
                                       .filialNF = dados_.filialCD,
                                       .filialPedido = dados_.filialPE,
                                       .pedido = d.COD_PED_NF,
                                       .cliente = dados_.cliente,
                                       .transportadora = dados_.transportadora,
                                       .idCarregto = e_.idCarregto,
                                       .tratamentoFiscal = dados_.tratamentoFiscal,
                                       .data = data_,
                                       .tipo = QString::fromLatin1(kTipoEncerramento),
                                       .usuario = e_.usuario.nome},
                                      lanc, erro))
                falha(3, erro);
            linha = u"OK! Lançamento para nota fiscal gerado: %1"_s.arg(lanc);
        }
        // A load already in "P" keeps its status; the step ran only to confirm its invoice and
        // fill the result.
        if (status == u"R"_s)
            passoProprio({3}, u"ERRO ao atualizar situação do carregamento!"_s, [&] {
                db_.exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'P' WHERE ID_CARREGTO = ? AND "
                         "COD_EMP = ?"_s,
                         {e_.idCarregto, e_.empresa});
            });
        tx.commit();
        r_.codLancNF = lanc;
        ok(linha);
    });
    c_.advance();
}

// Steps 4 and 5: the next load, the closing user and stamp, status "F", together.
void Encerramento::novoCarregamento()
{
    inicia(4);
    // Whether anything stays in the vehicle decides if a next load, and so a date for it, is
    // needed at all.
    const bool veiculo = passoProprio(
        {4}, u"ERRO ao pesquisar produtos conferidos do encerramento!"_s, [&] {
            return db_
                       .scalar(u"SELECT COUNT(*) FROM PE_CARREGTO_CONF_PRODUTOS WHERE "
                               "ID_CARREGTO = ? AND TIPO_ER = 'R' AND QTD_VEICULO > 0"_s,
                               {e_.idCarregto})
                       .toInt() > 0;
        });
    std::optional<QDate> data;
    // The date is asked before the transaction opens, so a clerk who takes long to answer holds no
    // locks.
    if (veiculo) {
        if (e_.dataNovoCarregamento)
            data = e_.dataNovoCarregamento();
        // No date, or an invalid one, stops the closing here. The load stays in "P" and a later
        // run asks again, without repeating the documents.
        if (!data || !data->isValid())
            falha(4, u"Data do novo carregamento não informada!"_s);
    }
    QString linha;
    db::runWithRetries(db_, [&] {
        db::Transaction tx(db_);
        // Accepting only "P" means a load already closed as "F" is refused and cannot create a
        // second successor.
        reserva(4, {u"P"_s});
        passoProprio({4}, u"ERRO ao gerar novo carregamento!"_s, [&] {
            db_.exec(u"UPDATE PE_CARREGAMENTO SET USUARIO_ENC = ? WHERE ID_CARREGTO = ? AND "
                     "COD_EMP = ?"_s,
                     {e_.usuario.nome, e_.idCarregto, e_.empresa});
            // Cleared on each attempt, since a previous one may have set a number that was rolled
            // back with it.
            r_.idCarregtoNovo = 0;
            if (veiculo)
                r_.idCarregtoNovo = PRC_ERP_PE_GERA_NOVO_CARREGAMENTO(db_, e_.idCarregto, *data);
        });
        // Two different cases without a next load: nothing was in the vehicle when the step began,
        // or the routine itself found no such rows.
        if (!veiculo)
            linha = u"OK! Não há produtos conferidos para criação de novo carregamento!"_s;
        else if (r_.idCarregtoNovo < 1)
            linha = u"OK! Não há produtos no veículo para criação de novo carregamento."_s;
        else
            linha = u"OK! Novo carregamento gerado: %1"_s.arg(r_.idCarregtoNovo);
        passoProprio({5}, u"ERRO ao encerrar o carregamento!"_s, [&] {
            db_.exec(u"UPDATE PE_CARREGAMENTO SET DATAHORA_ENC = ?, STATUS = 'F' WHERE "
                     "ID_CARREGTO = ? AND COD_EMP = ?"_s,
                     {db_.serverDateTime(), e_.idCarregto, e_.empresa});
        });
        // The new load, the stamp and the status are lost together if this fails, so both lines
        // are marked.
        passoProprio({4, 5}, u"ERRO ao efetivar novo carregamento no banco de dados!"_s,
                     [&] { tx.commit(); });
    });
    ok(linha);
    c_.advance();
    inicia(5);
    log(QString());
    log(u"OK! Carregamento encerrado!"_s);
    c_.advance();
}

// Runs the transactions in order and turns each failure it catches into the result. Codes of
// transactions already committed stay in r_ even when a later one fails, so the caller can see how
// far the closing went.
ResultadoEncerramento Encerramento::executa()
{
    try {
        pausa(1);
        data_ = db_.serverDateTime().date();
        cabecalho();
        pedidoEEntrada();
        pausa(2);
        notaFiscal();
        pausa(2);
        novoCarregamento();
        r_.concluido = true;
    } catch (const FalhaPasso &f) {
        r_.passosFalhos = f.passos;
        r_.erro = f.texto;
    } catch (const jobs::JobCancelled &) {
        r_.cancelado = true;
        // The position is the line that was running: a cancel answered when the entry starts finds
        // 2, since pedido has just advanced to it.
        r_.passosFalhos = {c_.position()};
        r_.erro = u"Operação cancelada pelo usuário."_s;
    } catch (const std::exception &e) {
        // An error no step has worded carries no line numbers, so the control's position tells
        // where it happened.
        r_.passosFalhos = {c_.position()};
        r_.erro = db::originalMessage(e);
    }
    if (!r_.concluido) {
        log(QString());
        log(u"ATENÇÃO! Ocorreram erros durante o processo do Encerramento!"_s);
        log(r_.erro);
        r_.mensagem = e_.usuario.nome +
                      u", ATENÇÃO! Ocorreram erros durante o processo do Encerramento. Salve "
                      "esta mensagem e o log de encerramento e entre em contato com o suporte "
                      "técnico!\rMsg.Original: "_s +
                      r_.erro;
    }
    return r_;
}

} // namespace

// The order matters: the indices are the numbers given to inicia and falha and the control's
// positions. A new line changes those numbers and the maximum of 6 set in pedidoEEntrada.
QStringList PassosEncerramentoCarregamento()
{
    return {u"Iniciando"_s,
            u"Criando pedido de venda da filial Pronta Entrega para a CD"_s,
            u"Incluindo lançamento de entrada na filial CD"_s,
            u"Gerando NFe de retorno"_s,
            u"Verificando produtos para próximo carregamento"_s,
            u"Encerrando"_s};
}

ResultadoEncerramento EncerrarCarregamento(db::Database &db, const EncerramentoCarregamento &e,
                                           jobs::JobControl &control)
{
    return Encerramento(db, e, control).executa();
}

// Adds up what the load's trip has sold, per product. Delivery documents of type 'NF' lead to
// orders by invoice number, series and branch, those of type 'PD' by order number and branch. Only
// orders in situation 'F' and items not cancelled count; a product without sales is absent from
// the result.
QHash<int, double> QuantidadesVendidasCarregamento(db::Database &db, int empresa,
                                                   int idCarregto)
{
    // The same paths as the product rows' QTD_VENDIDA, grouped: the load's documents first and
    // the orders and items reached by their keys (CROSS JOIN keeps that order on SQLite).
    QSqlQuery q = db.exec(
        u"WITH DOCS AS MATERIALIZED (SELECT L.COD_EMP, L.COD_FIL, L.COD_PED, L.SERIE, "
        "L.TIPO_DOCTO FROM PE_CARREGTO_ROMANEIO R CROSS JOIN LG_ROMANEIO_ITENS L "
        "WHERE R.COD_EMP = ? AND R.ID_CARREGTO = ? AND L.COD_EMP = R.COD_EMP AND "
        "L.ROMID = R.COD_ROM), "
        "PEDIDOS AS MATERIALIZED (SELECT P.COD_EMP, P.COD_PED FROM DOCS D CROSS JOIN "
        "PV_PEDIDO P WHERE D.TIPO_DOCTO = 'NF' AND P.COD_EMP = D.COD_EMP AND "
        "P.NF = D.COD_PED AND P.SERIE = D.SERIE AND P.COD_FIL_NF = D.COD_FIL AND "
        "P.SITUACAO = 'F' "
        "UNION ALL SELECT P.COD_EMP, P.COD_PED FROM DOCS D CROSS JOIN PV_PEDIDO P "
        "WHERE D.TIPO_DOCTO = 'PD' AND P.COD_EMP = D.COD_EMP AND P.COD_PED = D.COD_PED AND "
        "P.COD_DIV = D.COD_FIL AND P.SITUACAO = 'F') "
        "SELECT I.COD_PROD, SUM(I.QTD) FROM PEDIDOS O CROSS JOIN PV_PED_ITEM I "
        "WHERE I.COD_EMP = O.COD_EMP AND I.COD_PED = O.COD_PED AND I.CANCELADO = 'N' "
        "GROUP BY I.COD_PROD"_s,
        {empresa, idCarregto});
    QHash<int, double> vendidos;
    while (q.next())
        vendidos.insert(q.value(0).toInt(), ArredondaValor(q.value(1).toDouble(), 3));
    return vendidos;
}

// The counted products with their prices, in product order; rows with a count of 0 are left out.
// An unknown load gives an empty list. Both the orders and the entry are built from this one
// query, so they agree on products and quantities.
QList<ProdutoRetorno> PRC_ERP_PE_CONS_PRODUTOS_NFE_RETORNO(db::Database &db, int PID_CARREGTO)
{
    QSqlQuery c = db.exec(u"SELECT C.COD_EMP, P.COD_DIV_CD FROM PE_CARREGAMENTO C LEFT JOIN "
                          "PE_PARAMETROS P ON P.COD_EMP = C.COD_EMP WHERE C.ID_CARREGTO = ?"_s,
                          {PID_CARREGTO});
    if (!c.next())
        return {};
    const int empresa = c.value(0).toInt();
    const int filialCD = c.value(1).toInt();
    const bool custoFilial =
        db.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s).toString().trimmed() == u"S"_s;
    QSqlQuery q = db.exec(
        u"SELECT C.COD_PROD, COALESCE(C.UNID, P.UNID), C.QTD, P.VR_VENDA, P.VR_COMPRA, "
        "F.VR_COMPRA FROM PE_CARREGTO_CONF_PRODUTOS C "
        "LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = ? AND P.COD_PROD = C.COD_PROD "
        "LEFT JOIN CE_PRODUTOS_FILIAL F ON F.COD_EMP = P.COD_EMP AND F.COD_PROD = P.COD_PROD "
        "AND F.COD_FIL = ? WHERE C.ID_CARREGTO = ? AND C.TIPO_ER = 'R' AND C.QTD > 0 "
        "ORDER BY C.COD_PROD"_s,
        {empresa, filialCD, PID_CARREGTO});
    QList<ProdutoRetorno> out;
    while (q.next()) {
        ProdutoRetorno r;
        r.COD_PROD = q.value(0).toInt();
        r.UNID = q.value(1).toString().trimmed();
        r.QTD_CONF = q.value(2).toDouble();
        r.VR_VENDA = q.value(3).toDouble();
        // The branch's cost is used only when the setting is on and the branch has one. With a
        // product cost of 10.00 and a branch cost of 9.50 the result is 9.50 under "S"; with the
        // setting off, or a NULL branch cost, it is 10.00.
        r.VR_COMPRA = custoFilial && !q.isNull(5) ? q.value(5).toDouble() : q.value(4).toDouble();
        out << r;
    }
    return out;
}

// Opens the next load from the goods left in the vehicle and returns its number, or 0 when there
// is none to open. Calling it again for the same load returns the number already created.
int PRC_ERP_PE_GERA_NOVO_CARREGAMENTO(db::Database &db, int PID_CARREGTO, const QDate &PDATA)
{
    db::Transaction tx(db);
    // The lock on the closing load makes a second call wait, so the search below sees a successor
    // created by the first.
    QSqlQuery c = db::lockRows(db,
                               u"SELECT COD_EMP, COD_DIV_PE FROM PE_CARREGAMENTO WHERE "
                               "ID_CARREGTO = ?"_s,
                               {PID_CARREGTO});
    if (!c.next())
        return 0;
    const int empresa = c.value(0).toInt();
    const int filial = c.value(1).toInt();
    const int existente = db.scalar(u"SELECT MIN(ID_CARREGTO) FROM PE_CARREGAMENTO WHERE "
                                    "ID_CARREGTO_ORIGINAL = ? AND COD_EMP = ?"_s,
                                    {PID_CARREGTO, empresa})
                              .toInt();
    if (existente > 0) {
        tx.commit();
        return existente;
    }
    if (db.scalar(u"SELECT COUNT(*) FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = ? AND "
                  "TIPO_ER = 'R' AND QTD_VEICULO > 0"_s,
                  {PID_CARREGTO})
            .toInt() == 0) {
        tx.commit();
        return 0;
    }
    const int novo = app::ProximoCodigo(db, u"ID_CARREGTO"_s, u"PE_CARREGAMENTO"_s);
    // The new load belongs to the same branch, starts in status 'E' at midnight of the given date
    // and points back to its origin; that link is what the search above relies on.
    db.exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, DATA, STATUS, "
            "ID_CARREGTO_ORIGINAL, DATAHORA_CAD) VALUES (?, ?, ?, ?, 'E', ?, ?)"_s,
            {novo, empresa, filial, QDateTime(PDATA, QTime(0, 0)), PID_CARREGTO,
             db.serverDateTime()});
    // The quantity left in the vehicle becomes the loaded one: 10 counted with 6 in the vehicle
    // and 4 in stock gives an 'E' row of 6, with QTD_ORIGEM also 6.
    db.exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, UNID, QTD, "
            "QTD_ORIGEM, USUARIO) SELECT ?, COD_PROD, 'E', UNID, QTD_VEICULO, QTD_VEICULO, "
            "USUARIO FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = ? AND TIPO_ER = 'R' AND "
            "QTD_VEICULO > 0"_s,
            {novo, PID_CARREGTO});
    tx.commit();
    return novo;
}

namespace {

// Once the closing's first documents are written (status "R" or "P") they were made from the
// count: it stays as it is, or the rerun would write an invoice and a next load that differ.
QString contagemFechada(db::Database &db, int idCarregto)
{
    // The status is read under a row lock held until the caller's transaction ends, so it cannot
    // change between this test and the change to the count. An empty text means the count may be
    // changed.
    QSqlQuery q = db::lockRows(db, u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s,
                               {idCarregto});
    // A load that does not exist gives an empty status and gets the "not in transit" refusal.
    const QString status = q.next() ? q.value(0).toString().trimmed() : QString();
    if (status == u"T"_s)
        return {};
    if (status == u"R"_s || status == u"P"_s)
        return u"Carregamento nº %1 já está em encerramento! Impossível alterar a "
               "conferência!"_s.arg(idCarregto);
    return u"Carregamento nº %1 não está em trânsito! Impossível alterar a conferência!"_s.arg(
        idCarregto);
}

// One change of the count in a transaction of its own, refused on a load not in transit.
QString alteraContagem(db::Database &db, int idCarregto, const std::function<void()> &altera)
{
    // Set again on every attempt, because the status may have changed while a conflict was being
    // retried.
    QString recusa;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        recusa = contagemFechada(db, idCarregto);
        if (!recusa.isEmpty())
            return;
        // May run more than once when conflicts occur, so altera should do nothing beyond its
        // database statements.
        altera();
        tx.commit();
    });
    return recusa;
}

} // namespace

// Adds qtd to what is already counted of the product, creating the 'R' row on the first count. It
// has its own transaction instead of using alteraContagem because it can also refuse after reading
// the quantities. An empty return means the count was saved.
QString AdicionaConferenciaEncerramento(db::Database &db, int idCarregto, int produto,
                                        const QString &unid, double qtd, const QString &usuario)
{
    QString recusa;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        recusa = contagemFechada(db, idCarregto);
        if (!recusa.isEmpty())
            return;
        // Only products with an 'E' row in this load can be counted; its quantity is the ceiling
        // for the count.
        QSqlQuery e = db::lockRows(db,
                                   u"SELECT QTD FROM PE_CARREGTO_CONF_PRODUTOS WHERE "
                                   "ID_CARREGTO = ? AND COD_PROD = ? AND TIPO_ER = 'E'"_s,
                                   {idCarregto, produto});
        if (!e.next()) {
            recusa = u"Produto não faz parte do carregamento %1! Não é possível realizar sua "
                     "conferência."_s.arg(idCarregto);
            return;
        }
        const double carregado = e.value(0).toDouble();
        QSqlQuery r = db.exec(u"SELECT QTD FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = ? "
                              "AND COD_PROD = ? AND TIPO_ER = 'R'"_s,
                              {idCarregto, produto});
        const bool existe = r.next();
        const double contado = existe ? r.value(0).toDouble() : 0;
        // With 10 loaded and 8 counted, adding 2 gives 10 and passes, adding 3 gives 11 and is
        // refused; the 0.0005 absorbs binary residue. The ceiling is not applied to the first
        // count of a product whose loaded quantity is 0.
        if ((existe || carregado > 0) && contado + qtd > carregado + 0.0005) {
            recusa = u"Quantidade conferida ultrapassa a quantidade carregada!"_s;
            return;
        }
        // New goods are put down to the vehicle, raising QTD and QTD_VEICULO equally, so the split
        // between vehicle and stock still adds up. The divergence reason is erased because it
        // explained the previous count. An existing row keeps its unit.
        if (existe)
            db.exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD = QTD + ?, QTD_VEICULO = "
                    "COALESCE(QTD_VEICULO, 0) + ?, USUARIO = ?, MOTIVO_DIVERGENCIA = NULL WHERE "
                    "ID_CARREGTO = ? AND COD_PROD = ? AND TIPO_ER = 'R'"_s,
                    {qtd, qtd, usuario, idCarregto, produto});
        else
            db.exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, "
                    "UNID, QTD, QTD_VEICULO, QTD_ESTOQUE, USUARIO) VALUES (?, ?, 'R', ?, ?, ?, 0, "
                    "?)"_s,
                    {idCarregto, produto, unid, qtd, qtd, usuario});
        tx.commit();
    });
    return recusa;
}

// What should come back is the loaded less the sold: with 10 loaded and 4 sold, a count of 6
// agrees and a count of 5 diverges.
bool ConferenciaEncerramento::divergente() const
{
    return !igual(QTD, QTD_CARREGTO - QTD_VENDIDA);
}

// The split must cover the whole count: 6 counted as 4 in the vehicle and 2 in stock agrees, 4 and
// 1 does not.
bool ConferenciaEncerramento::somaConfere() const
{
    return igual(QTD, QTD_VEICULO + QTD_ESTOQUE);
}

// Compares the count with the load, starting from the loaded products so that those nobody counted
// also appear. Counted products go to linhas with their figures, for the caller to test with
// divergente and somaConfere. It reads without locking or changing anything.
VerificacaoEncerramento VerificaConferenciaEncerramento(db::Database &db, int empresa,
                                                        int idCarregto)
{
    VerificacaoEncerramento v;
    const QHash<int, double> vendidos = QuantidadesVendidasCarregamento(db, empresa, idCarregto);
    QSqlQuery q = db.exec(
        u"SELECT E.COD_PROD, P.DESCRICAO, E.QTD, R.QTD, R.QTD_ESTOQUE, R.QTD_VEICULO, "
        "R.MOTIVO_DIVERGENCIA, R.COD_PROD FROM PE_CARREGTO_CONF_PRODUTOS E "
        "LEFT JOIN PE_CARREGTO_CONF_PRODUTOS R ON R.ID_CARREGTO = E.ID_CARREGTO AND "
        "R.COD_PROD = E.COD_PROD AND R.TIPO_ER = 'R' "
        "LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = ? AND P.COD_PROD = E.COD_PROD "
        "WHERE E.ID_CARREGTO = ? AND E.TIPO_ER = 'E' ORDER BY E.COD_PROD"_s,
        {empresa, idCarregto});
    while (q.next()) {
        ConferenciaEncerramento c;
        c.COD_PROD = q.value(0).toInt();
        c.DESCRICAO = q.value(1).toString().trimmed();
        c.QTD_CARREGTO = q.value(2).toDouble();
        c.QTD_VENDIDA = vendidos.value(c.COD_PROD);
        // R.COD_PROD tells whether a count row exists at all, which a NULL quantity would not.
        // Without one, a product loaded with 10 and sold 10 has nothing to count and is skipped;
        // sold 7, it is listed as not counted.
        if (q.isNull(7)) {
            if (!igual(c.QTD_CARREGTO, c.QTD_VENDIDA))
                v.naoConferidos << u"%1 - %2"_s.arg(c.COD_PROD).arg(c.DESCRICAO);
            continue;
        }
        c.QTD = q.value(3).toDouble();
        c.QTD_ESTOQUE = q.value(4).toDouble();
        c.QTD_VEICULO = q.value(5).toDouble();
        c.MOTIVO_DIVERGENCIA = q.value(6).toString().trimmed();
        v.linhas << c;
    }
    return v;
}

// Replaces one side of the split, stock or vehicle, with qtd; it does not add. Neither QTD nor the
// other side follows, so somaConfere can be false until both sides are written. A product without
// a count row is left alone and no refusal is returned.
QString GravaQuantidadeEncerramento(db::Database &db, int idCarregto, int produto, bool estoque,
                                    double qtd)
{
    return alteraContagem(db, idCarregto, [&] {
        if (estoque)
            db.exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD_ESTOQUE = ? WHERE ID_CARREGTO = ? "
                    "AND COD_PROD = ? AND TIPO_ER = 'R'"_s,
                    {qtd, idCarregto, produto});
        else
            db.exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD_VEICULO = ? WHERE ID_CARREGTO = ? "
                    "AND COD_PROD = ? AND TIPO_ER = 'R'"_s,
                    {qtd, idCarregto, produto});
    });
}

QString GravaMotivoDivergencia(db::Database &db, int idCarregto, int produto,
                               const QString &motivo)
{
    // The column holds 100 characters: a longer reason is refused, never cut.
    if (motivo.trimmed().size() > 100)
        return u"Motivo da divergência com mais de 100 caracteres (MOTIVO_DIVERGENCIA)!"_s;
    // The text is stored trimmed, the same form whose length was tested.
    return alteraContagem(db, idCarregto, [&] {
        db.exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET MOTIVO_DIVERGENCIA = ? WHERE ID_CARREGTO = "
                "? AND COD_PROD = ? AND TIPO_ER = 'R'"_s,
                {motivo.trimmed(), idCarregto, produto});
    });
}

// Deletes the product's whole count, its split and reason included.
// VerificaConferenciaEncerramento then lists it as not counted again, unless everything loaded was
// sold.
QString RemoveConferenciaEncerramento(db::Database &db, int idCarregto, int produto)
{
    return alteraContagem(db, idCarregto, [&] {
        db.exec(u"DELETE FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = ? AND COD_PROD = ? "
                "AND TIPO_ER = 'R'"_s,
                {idCarregto, produto});
    });
}

// Puts the whole count in the vehicle: 10 counted as 4 in the vehicle and 6 in stock become 10 and
// 0, and the next load will carry all 10.
QString TudoNoVeiculoEncerramento(db::Database &db, int idCarregto, int produto)
{
    return alteraContagem(db, idCarregto, [&] {
        db.exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD_VEICULO = QTD, QTD_ESTOQUE = 0 WHERE "
                "ID_CARREGTO = ? AND COD_PROD = ? AND TIPO_ER = 'R'"_s,
                {idCarregto, produto});
    });
}

// Tells whether the user may use the routine. If the rights cannot be read the answer is no, with
// the reason in erro, so a caller can tell a failed query from a plain refusal; no std::exception
// escapes.
AcessoRomaneio AcessoRecebimentoRomaneio(db::Database &db, int empresa, int usuario)
{
    AcessoRomaneio a;
    try {
        a.permitido = app::UsuarioTemRotina(db, empresa, usuario, {u"LOGÍSTICA"_s, 2, 2});
    } catch (const std::exception &e) {
        a.permitido = false;
        a.erro = comOriginal(u"ERRO ao pesquisar acessos do usuário!"_s, e);
    }
    return a;
}

} // namespace tarvo::retail
